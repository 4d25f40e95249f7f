/*
 * Adapts a CPkOutputSource to the input-filter interface by walking its rows with the cursor
 * m_nRow and passing column names, counts and values through to the source. Without a source, the
 * row and column counts are 0 and Value gives an empty string.
 */
#include <pktools/PkOutputSourceInputFilter.h>

CPkOutputSourceInputFilter::CPkOutputSourceInputFilter(CPkOutputSource* source) : m_pSource(source) {}

void CPkOutputSourceInputFilter::ColName(int col, CPkString& name) {
    if (m_pSource)
        m_pSource->GetColumnName(col, name);
}

int CPkOutputSourceInputFilter::NumCols() const {
    return m_pSource ? m_pSource->GetNumColumns() : 0;
}

long CPkOutputSourceInputFilter::NumRows() {
    return m_pSource ? m_pSource->GetNumRows() : 0;
}

bool CPkOutputSourceInputFilter::FirstRow() {
    m_nRow = 0;
    return NumRows() > 0;
}

// Moves only when another row follows, so with 5 rows m_nRow stops at 4 and stays there.
bool CPkOutputSourceInputFilter::NextRow() {
    if (m_nRow + 1 >= NumRows())
        return false;
    ++m_nRow;
    return true;
}

bool CPkOutputSourceInputFilter::AbsoluteRow(long row) {
    if (row < 0 || row >= NumRows())
        return false;
    m_nRow = row;
    return true;
}

void CPkOutputSourceInputFilter::Value(int col, CPkString& value) {
    value.Empty();
    if (m_pSource)
        m_pSource->GetValue(m_nRow, col, value);
}
