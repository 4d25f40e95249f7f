#pragma once
// CPkInputFilterTable: the common part of the database readers (desktop database files
// and ODBC sources): the rows of the open table, query or statement are walked through
// one cursor, which also gives the columns and the record count. A reader opens its rows
// with OpenRows and closes them with CloseRows; before the first OpenRows and after
// CloseRows the moves return false and values are empty.
#include <pktools/PkInputFilter.h>

#include <memory>

class CPkRowSource;
class CPkTableCursor;

class CPkInputFilterTable : public CPkInputFilterDB {
public:
    ~CPkInputFilterTable() override;
    CPkInputFilterTable(const CPkInputFilterTable&) = delete;
    CPkInputFilterTable& operator=(const CPkInputFilterTable&) = delete;

    bool FirstRow() override;
    bool NextRow() override;
    // False for a negative row and one not below the record count.
    bool AbsoluteRow(long row) override;
    void Value(int col, CPkString& value) override;
    bool EmptyRow() override;
    void LoadColumnNames() override;

protected:
    CPkInputFilterTable();
    long CalculateRecordCount() override;
    // Takes the rows (owned from now on) and reads their columns and record count.
    void OpenRows(std::unique_ptr<CPkRowSource> rows);
    void CloseRows();

private:
    std::unique_ptr<CPkTableCursor> m_pCursor;
};
