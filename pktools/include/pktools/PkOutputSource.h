#pragma once
// CPkOutputSource: an abstract table of rows from which output is produced (the main
// program's result rows, the multi-column handler's composed columns). Sources are freed
// with Delete() by whoever created them.
#include <pktools/PkString.h>

class CPkOutputSource {
public:
    virtual ~CPkOutputSource() = default;
    virtual int GetNumColumns() = 0;
    virtual long GetNumRows() = 0;
    // Rows and columns count from 0; a position outside the table leaves value unchanged.
    virtual void GetValue(long row, int column, CPkString& value) = 0;
    virtual void GetColumnName(int column, CPkString& name) = 0;
    // The most bytes a value of the column can have; -1 when no length is known.
    virtual int GetDataLength(int column);

    void Delete() { delete this; }
    void SetUseFilters(bool on) { m_bUseFilters = on; }
    bool GetUseFilters() const { return m_bUseFilters; }

protected:
    CPkOutputSource() = default;

private:
    bool m_bUseFilters = false;
};
