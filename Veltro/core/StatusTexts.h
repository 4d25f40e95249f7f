#pragma once
// CStatusTexts: the texts of the service's status codes and the initial status values,
// read from "Stati.txt" in the program directory. Lines (1252 text, "#" comments):
//   A;<code>;<text>   address status (VerStat)          N;<code>;<text>  differentiated (VerStatDiff)
//   E;<code>;<text>   post-office-box status (ErgStat)
//   Z;A|N|I|E;<value>[;<value with post-office box>]   initial and reset values
#include <pktools/PkString.h>

#include <map>

class CStatusTexts {
public:
    virtual ~CStatusTexts() = default;

    // Replaces the three tables by the file's lines (the settings keep their values
    // unless the file sets them). Returns "" on success, else the reason; the tables
    // then keep the lines before the bad one.
    CPkString Read(const char* path);
    // "(<code>) <text>" for type 'A', 'E' or 'N' (any case); "" for another type or an
    // unknown code.
    CPkString Lookup(char type, int code) const;

    int InitialVerStat() const { return m_nInitialVerStat; }
    int InitialVerStatDiff() const { return m_nInitialVerStatDiff; }
    int InitialErgStat() const { return m_nInitialErgStat; }
    int InitialErgStatPostfach() const { return m_nInitialErgStatPostfach; }
    int ResetVerStatDiff() const { return m_nResetVerStatDiff; }
    // The table of a type letter, null for another letter.
    const std::map<int, CPkString>* Table(char type) const;

private:
    CPkString ReadLine(const CPkString& line);
    void ReadSetting(const CPkString& name, const CPkString& value, const CPkString& postfach,
                     bool hasPostfach);
    std::map<int, CPkString>* MutableTable(char type);

    std::map<int, CPkString> m_A;
    std::map<int, CPkString> m_N;
    std::map<int, CPkString> m_E;
    int m_nInitialVerStat = 9;
    int m_nInitialVerStatDiff = 90;
    int m_nInitialErgStat = 0;
    int m_nInitialErgStatPostfach = 1;
    int m_nResetVerStatDiff = 0;
};
