#pragma once
// CPkDbCommand: an action statement (UPDATE, INSERT, DELETE) prepared once and run many
// times with new values, as a bulk update does for every record inside one transaction.
// The text is written as the program writes SQL (see CPkDbDatabase), its values declared
// by a "PARAMETERS [p] TEXT, [q] LONG;" prefix and bound by their position in it.
// Engine errors throw CPkDbException* (the catcher deletes it).
#include <pkmfcext/PkDbValue.h>

#include <memory>
#include <string>
#include <vector>

class CPkDbDatabase;
class CPkDbStatement;

class CPkDbCommand {
public:
    // Prepares the statement; throws when the engine refuses it. The database must stay
    // open while the command lives.
    CPkDbCommand(CPkDbDatabase& db, const char* sql);
    ~CPkDbCommand();
    CPkDbCommand(const CPkDbCommand&) = delete;
    CPkDbCommand& operator=(const CPkDbCommand&) = delete;

    int ParameterCount() const { return m_nParameters; }
    // The value of the declared parameter at position i (0-based; others are ignored).
    // Values stay bound for the next run until they are set again; the command keeps
    // its own copy, so a bulk update binds its texts without copying them once more.
    void SetParameter(int i, CPkDbValue value);
    // The same for a bulk update that keeps its values itself: the text (code page 1252)
    // is bound without a copy when it needs no conversion, so it must stay alive and
    // unchanged until Execute() has run.
    void SetTextUncopied(int i, const std::string& text);
    void SetInteger(int i, long long value);
    // Runs the statement with the values set; returns the rows it changed.
    long Execute();

private:
    CPkDbDatabase& m_Db;
    std::unique_ptr<CPkDbStatement> m_pStatement;
    int m_nParameters = 0;
    std::vector<CPkDbValue> m_Values;
    std::vector<std::string> m_Converted; // UTF-8 forms of texts bound uncopied
};
