#pragma once
// CPkRowSource: the rows of one table, stored query or statement of a database engine,
// as the database readers walk them: a field list, an exact count and a cursor that moves
// to a row by number. Engine errors throw CPkException* with the engine's text.
#include <pkmfcext/PkDaoVariant.h>

#include <string>

class CPkRowSource {
public:
    virtual ~CPkRowSource() = default;
    virtual int FieldCount() const = 0;
    // Code page 1252; "" outside the fields.
    virtual std::string FieldName(int i) const = 0;
    virtual long RecordCount() = 0;
    // Makes row n (from 0) the current row; false, with no current row, when there is none.
    virtual bool MoveTo(long n) = 0;
    // The current row, -1 without one.
    virtual long Position() const = 0;
    // A field of the current row; empty without a current row or outside the fields.
    virtual CPkDaoVariant Value(int i) = 0;
};
