#pragma once
// CPkOutputSourceInputFilter reads a CPkOutputSource through the reader interface, so a
// table of rows can go wherever an address file reader is expected. The source is not
// owned and must outlive the reader; without a source the reader has no rows.
#include <pktools/PkInputFilter.h>
#include <pktools/PkOutputSource.h>

class CPkOutputSourceInputFilter : public CPkInputFilter {
public:
    explicit CPkOutputSourceInputFilter(CPkOutputSource* source);

    void ColName(int col, CPkString& name) override;
    int NumCols() const override;
    long NumRows() override;
    // False when the source has no rows.
    bool FirstRow() override;
    // False on the last row (the cursor stays there).
    bool NextRow() override;
    bool AbsoluteRow(long row) override;
    // Empty for a position outside the source.
    void Value(int col, CPkString& value) override;

private:
    CPkOutputSource* m_pSource;
    long m_nRow = 0;
};
