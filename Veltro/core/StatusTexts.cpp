/*
 * Loads a status text file into three code-to-text tables, one each for the types A, N and E, and
 * takes start values from "Z" lines. Read skips blank lines and "#" lines and stops at the first
 * bad line, returning its error text; an empty result means success. Lookup formats an entry as
 * "(code) text".
 */
#include "StatusTexts.h"

#include "LeadingInt.h"

#include <pktools/PkCp1252.h>
#include <pktools/PkFile.h>

CPkString CStatusTexts::Read(const char* path) {
    CPkFile file;
    if (!file.Open(path, CPkFile::read | CPkFile::text))
        return "Die Datei kann nicht geöffnet werden."_cp;
    // The tables are cleared only after the file has opened, so a missing file keeps the previous
    // texts; the Z values are never reset here.
    m_A.clear();
    m_N.clear();
    m_E.clear();
    CPkString line;
    while (file.ReadString(line)) {
        line.Trim();
        if (line.IsEmpty() || line[0] == '#')
            continue;
        CPkString error = ReadLine(line);
        if (!error.IsEmpty())
            return error;
    }
    return CPkString();
}

CPkString CStatusTexts::ReadLine(const CPkString& line) {
    CPkStringTokenizer parts(line, ';');
    if (parts.NumberOfTokens() < 3)
        return CPkString("Ungültige Zeile: "_cp) + line;
    // The type is the first character of the first part; an empty part gives '\0', which matches
    // no table.
    char type = parts[0].IsEmpty() ? '\0' : parts[0][0];
    if (type == 'Z' || type == 'z') {
        ReadSetting(parts[1], parts[2], parts[3], parts.NumberOfTokens() > 3);
        return CPkString();
    }
    std::map<int, CPkString>* table = MutableTable(type);
    if (!table)
        return CPkString("Ungültiger Statustyp: "_cp) + line;
    // The text is everything behind the second ";", further ";" included.
    int first = line.Find(';');
    // For "A;12;Text; more", first is 1 and second is 4, so the stored text is "Text; more".
    int second = first + 1 + line.Mid(first + 1).Find(';');
    (*table)[LeadingInt(parts[1])] = line.Mid(second + 1);
    return CPkString();
}

void CStatusTexts::ReadSetting(const CPkString& name, const CPkString& value, const CPkString& postfach,
                               bool hasPostfach) {
    // Setting names match without regard to case and unknown names are ignored; the fourth part is
    // used only for E, and only when present.
    if (name.CompareNoCase("A") == 0) {
        m_nInitialVerStat = LeadingInt(value);
    } else if (name.CompareNoCase("N") == 0) {
        m_nInitialVerStatDiff = LeadingInt(value);
    } else if (name.CompareNoCase("I") == 0) {
        m_nResetVerStatDiff = LeadingInt(value);
    } else if (name.CompareNoCase("E") == 0) {
        m_nInitialErgStat = LeadingInt(value);
        if (hasPostfach)
            m_nInitialErgStatPostfach = LeadingInt(postfach);
    }
}

std::map<int, CPkString>* CStatusTexts::MutableTable(char type) {
    return const_cast<std::map<int, CPkString>*>(Table(type));
}

const std::map<int, CPkString>* CStatusTexts::Table(char type) const {
    switch (type) {
    case 'A':
    case 'a':
        return &m_A;
    case 'N':
    case 'n':
        return &m_N;
    case 'E':
    case 'e':
        return &m_E;
    default:
        return nullptr;
    }
}

CPkString CStatusTexts::Lookup(char type, int code) const {
    const std::map<int, CPkString>* table = Table(type);
    if (!table)
        return CPkString();
    auto it = table->find(code);
    if (it == table->end())
        return CPkString();
    CPkString text;
    // Code 12 with the text "Text" gives "(12) Text"; an unknown type or code gives an empty
    // string.
    text.Format("(%d) %s", code, static_cast<const char*>(it->second));
    return text;
}
