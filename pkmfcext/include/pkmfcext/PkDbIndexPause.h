#pragma once
// CPkDbIndexPause: sets the secondary indexes of a table (those that allow equal values)
// aside while a bulk update rewrites most of its rows, and builds them again at the end:
// one sort per index instead of an index update per row. It works only inside a
// transaction that also covers Resume(), so a failure in between rolls the indexes back
// together with the rows. Engine errors throw CPkDbException* (the catcher deletes it).
#include <string>
#include <vector>

class CPkDbDatabase;

class CPkDbIndexPause {
public:
    // secondary: the indexes that allow equal values; all: the unique ones as well, for
    // a table being filled that cannot break them (a row that does makes Resume throw).
    enum which { secondary, all };
    // Drops the table's indexes of that kind; throws outside a transaction.
    CPkDbIndexPause(CPkDbDatabase& db, const char* table, which kind = secondary);
    CPkDbIndexPause(const CPkDbIndexPause&) = delete;
    CPkDbIndexPause& operator=(const CPkDbIndexPause&) = delete;

    // Builds the dropped indexes again, exactly as they were; call it before committing.
    void Resume();

private:
    CPkDbDatabase& m_Db;
    std::vector<std::string> m_Definitions; // UTF-8 statements that made them
};
