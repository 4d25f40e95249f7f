#pragma once
// The records of the address file as the order step reads them, over the project's
// input filter. Nothing is owned: the filter stays the document's.
#include "OrderProject.h"

#if __has_include(<pktools/PkInputFilter.h>)
#include <pktools/PkInputFilter.h>

class CInputFilterRecords : public COrderRecords {
public:
    explicit CInputFilterRecords(CPkInputFilter& filter) : m_Filter(filter) {}
    long RecordCount() override { return m_Filter.NumRows(); }
    bool FirstRecord() override { return m_Filter.FirstRow(); }
    bool NextRecord() override { return m_Filter.NextRow(); }
    void Value(int column, CPkString& value) override { m_Filter.Value(column, value); }

private:
    CPkInputFilter& m_Filter;
};
#endif
