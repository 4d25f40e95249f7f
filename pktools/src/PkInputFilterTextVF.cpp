// Fixed-width fields in text lines of any length.
#include <pktools/PkInputFilterText.h>

#include <cstring>

// The delimiter, encloser and escape given to the base only shape how records are read from the
// file. GetFields here cuts each line by column widths and ignores them.
CPkInputFilterTextVF::CPkInputFilterTextVF() : CPkInputFilterTextVar(';', '"', '\\') {
    m_nType = textVarFix;
}

void CPkInputFilterTextVF::NumCols(int n) {
    // The base call comes first, so the declared columns and field slots follow n even when the
    // widths are kept.
    CPkInputFilterTextVar::NumCols(n);
    if (n < 0 || n == m_nWidthCols)
        return;
    m_nWidthCols = n;
    // Every width starts at 0. Until ColLen(col, width) sets them, the columns before the last get
    // empty text and the last column takes the whole line.
    m_aColLen.RemoveAll();
    for (int i = 0; i < n; ++i) {
        int zero = 0;
        m_aColLen.Add(zero);
    }
    SetModified(true);
}

// A column out of range reads as 0, the same as a width never set.
int CPkInputFilterTextVF::ColLen(int col) {
    return col >= 0 && col < m_nWidthCols && col < m_aColLen.GetSize() ? m_aColLen[col] : 0;
}

// Out-of-range columns are ignored, and a width change does not call SetModified.
void CPkInputFilterTextVF::ColLen(int col, int width) {
    if (col >= 0 && col < m_nWidthCols && col < m_aColLen.GetSize())
        m_aColLen[col] = width;
}

int CPkInputFilterTextVF::GetFields() {
    if (m_vecFields.size() < m_nWidthCols)
        m_vecFields.resize(m_nWidthCols);
    m_vecFields.Begin();
    int length = m_strActRow.GetLength();
    // The trimmed fields together are never longer than the line.
    char* out = m_vecFields.Own(length);
    int offset = 0, used = 0;
    for (int i = 0; i < m_nWidthCols; ++i) {
        bool lastColumn = i == m_nWidthCols - 1;
        // A negative width counts as 0.
        int width = ColLen(i) > 0 ? ColLen(i) : 0;
        // Clamping keeps offset at or below the line length, so columns past the end of a short
        // line come out empty. For example, "ab  cd  ef" with widths 4, 4 and three columns gives
        // "ab", "cd" and "ef".
        if (width > length - offset)
            width = length - offset;
        // The last column takes the rest of the line, whatever its width says.
        CPkString field = m_strActRow.Mid(offset, lastColumn ? -1 : width).Trim();
        // The trimmed fields are packed one after another into the owned buffer, and each slot
        // points into it.
        memcpy(out + used, static_cast<const char*>(field), field.GetLength());
        m_vecFields.Set(i, out + used, field.GetLength());
        used += field.GetLength();
        offset += width;
    }
    // Every column is reported, however short the line is.
    m_nRowFields = m_nWidthCols;
    return m_nWidthCols;
}

// Unlike the base, a negative column does not count from the end.
void CPkInputFilterTextVF::Value(int col, CPkString& value) {
    if (col >= 0 && col < m_nWidthCols)
        m_vecFields.Get(col, value);
    else
        value.Empty();
}
