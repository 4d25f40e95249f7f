/*
 * Keeps a position, a record count taken once and an end flag over a CPkRowSource, so every reader
 * moves through its rows the same way.
 */
#include "PkTableCursor.h"

void CPkTableCursor::Reset(std::unique_ptr<CPkRowSource> rows) {
    m_pRows = std::move(rows);
    m_nCount = -1;
    m_nCurrent = -1;
    m_bAtEnd = false;
}

long CPkTableCursor::RecordCount() {
    if (m_nCount < 0)
        m_nCount = m_pRows ? m_pRows->RecordCount() : 0;
    return m_nCount;
}

bool CPkTableCursor::Next() {
    // After a failed move m_bAtEnd stays set, so Next keeps returning false without asking the
    // rows again.
    return !m_bAtEnd && MoveTo(m_nCurrent + 1);
}

bool CPkTableCursor::Absolute(long row) {
    return row >= 0 && row < RecordCount() && MoveTo(row);
}

bool CPkTableCursor::MoveTo(long row) {
    bool moved = m_pRows && m_pRows->MoveTo(row);
    m_nCurrent = moved ? row : -1;
    m_bAtEnd = !moved;
    return moved;
}

CPkString CPkTableCursor::Text(int col) {
    return m_nCurrent >= 0 ? PkDaoVariantText(m_pRows->Value(col)) : CPkString();
}

bool CPkTableCursor::EmptyRow() {
    for (int i = 0; i < FieldCount(); ++i)
        if (!Text(i).IsEmpty())
            return false;
    return true;
}
