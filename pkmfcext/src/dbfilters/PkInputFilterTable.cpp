/*
 * CPkInputFilterTable forwards row movement and value reads to one CPkTableCursor, which it
 * creates in the constructor and keeps for its lifetime. OpenRows hands the cursor a new row
 * source and caches the field count, the record count and the column names. CloseRows empties the
 * cursor.
 */
#include <pkmfcext/PkInputFilterTable.h>

#include "PkTableCursor.h"

CPkInputFilterTable::CPkInputFilterTable() : m_pCursor(std::make_unique<CPkTableCursor>()) {}

CPkInputFilterTable::~CPkInputFilterTable() = default;

void CPkInputFilterTable::OpenRows(std::unique_ptr<CPkRowSource> rows) {
    m_pCursor->Reset(std::move(rows));
    m_nCols = m_pCursor->FieldCount();
    m_nRecords = m_pCursor->RecordCount();
    LoadColumnNames();
}

void CPkInputFilterTable::CloseRows() {
    m_pCursor->Clear();
}

void CPkInputFilterTable::LoadColumnNames() {
    m_aColNames.SetSize(0);
    for (int i = 0; i < m_pCursor->FieldCount(); ++i)
        AddColName(m_pCursor->FieldName(i).c_str());
}

long CPkInputFilterTable::CalculateRecordCount() {
    // When the cursor has no rows, the count cached by OpenRows or Init is returned.
    return m_pCursor->HasRows() ? m_pCursor->RecordCount() : m_nRecords;
}

bool CPkInputFilterTable::FirstRow() {
    return m_pCursor->First();
}

bool CPkInputFilterTable::NextRow() {
    return m_pCursor->Next();
}

bool CPkInputFilterTable::AbsoluteRow(long row) {
    return m_pCursor->Absolute(row);
}

void CPkInputFilterTable::Value(int col, CPkString& value) {
    value = m_pCursor->Text(col);
}

bool CPkInputFilterTable::EmptyRow() {
    return m_pCursor->EmptyRow();
}
