#pragma once
// CPkTableCursor: the cursor of a database reader over the rows of one table, query or
// statement: its columns, its record count (counted once) and its moves. The readers of
// SQLite, Access and Excel files and of ODBC sources all walk their rows through it.
#include "PkRowSource.h"

#include <pktools/PkString.h>

#include <memory>

class CPkTableCursor {
public:
    // Takes the rows (owned from now on); the cursor stands before the first row.
    void Reset(std::unique_ptr<CPkRowSource> rows);
    void Clear() { Reset(nullptr); }
    bool HasRows() const { return m_pRows != nullptr; }
    int FieldCount() const { return m_pRows ? m_pRows->FieldCount() : 0; }
    std::string FieldName(int i) const { return m_pRows ? m_pRows->FieldName(i) : std::string(); }
    long RecordCount();

    bool First() { return MoveTo(0); }
    // After the end stays at the end until First or Absolute.
    bool Next();
    // False for a negative row or one not below the record count.
    bool Absolute(long row);
    // The text of a field of the current row; empty without one.
    CPkString Text(int col);
    // True when no field of the current row holds a text.
    bool EmptyRow();

private:
    bool MoveTo(long row);

    std::unique_ptr<CPkRowSource> m_pRows;
    long m_nCount = -1;
    long m_nCurrent = -1;
    bool m_bAtEnd = false;
};
