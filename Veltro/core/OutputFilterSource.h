#pragma once
// COutputFilterSource: a table of result rows that the output writing and the result
// view read: besides the plain source it names its columns for screen or file, switches
// between status codes and status texts, tells the record number of the row read last
// and rebuilds itself from the settings.
#include <pktools/PkOutputSource.h>

#include <vector>

class COutputFilterSource : public CPkOutputSource {
public:
    // The display name of the column, or the name for output files with output set;
    // "Error" for a position outside the columns.
    virtual void GetColumnName(int column, CPkString& name, bool output) = 0;
    void GetColumnName(int column, CPkString& name) override { GetColumnName(column, name, false); }
    // Status columns give their codes (false) or "(code) text" (true).
    virtual void SetStatusTextMode(bool on) = 0;
    // The record number ("Nr") of the row read last; 0 before any row was read.
    virtual long GetRecordNumber() const = 0;
    // Reads the settings and runs the query again; true when the columns or a format
    // setting changed.
    virtual bool Rebuild() = 0;
    // True when the row exists. Rows asked for in turn from 0 may be read in one pass
    // without being counted first (the output writing reads them so).
    virtual bool HasRow(long row) { return row >= 0 && row < GetNumRows(); }
    // The number of rows, which a source may count without keeping them.
    virtual long CountRows() { return GetNumRows(); }
    // The length of the longest value of every column, at least 1: one pass over every
    // value.
    virtual std::vector<int> LongestValues();
    // A SELECT whose column "Nr" gives the record numbers of the rows as the last
    // rebuild selected them (run in the same transaction, the rows read); "" when there
    // are none to give.
    virtual CPkString RecordNumbersQuery() const = 0;
    // True when the last rebuild could not run its query (the result is then empty) or
    // a row could not be read since (its values came back empty).
    virtual bool Failed() const = 0;
};
