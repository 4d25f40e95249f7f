// CPkConfigFile: the sectioned "key=value" text file.
//
// A line is read as at most 5118 bytes and trailing white space is removed first. Empty
// lines and lines starting with "#" are skipped; "[name]" starts (or continues, compared
// without regard to case) a section; any other line with "=" is key=value, both taken as
// they stand. Entry lines before the first section header have no section and are skipped.
// A NUL byte ends its line.
#include <pktools/PkConfigFile.h>
#include <pktools/PkFile.h>

#include <cstdlib>
#include <cstring>

#include "PkReplaceFile.h"

CPkConfigFile::Section::~Section() {
    for (int i = 0; i < m_Entries.GetSize(); ++i)
        delete m_Entries[i];
}

namespace {

using Section = CPkConfigFile::Section;
using Entry = CPkConfigFile::Section::Entry;

// The entry whose key equals key exactly (noCase: without regard to case), or -1.
int FindEntry(const Section& section, const char* key, bool noCase) {
    for (int i = 0; i < section.m_Entries.GetSize(); ++i) {
        const CPkString& k = section.m_Entries[i]->m_Key;
        if (noCase ? k.CompareNoCase(key) == 0 : k == key)
            return i;
    }
    return -1;
}

void SetEntry(Section& section, const char* key, const char* value) {
    int i = FindEntry(section, key, false);
    if (i >= 0) {
        section.m_Entries[i]->m_Value = value;
        return;
    }
    Entry* entry = new Entry;
    entry->m_Key = key;
    entry->m_Value = value;
    section.m_Entries.Add(entry);
}

// A text file holds no NUL byte; a damaged one is read up to the first NUL of each line,
// so that what is held can always be written back in the same form.
void CutAtNul(CPkString& line) {
    if (static_cast<int>(strlen(line)) < line.GetLength())
        line = CPkString(static_cast<const char*>(line));
}

bool IsSectionHeader(const CPkString& line) {
    return line.GetLength() >= 2 && line[0] == '[' && line[line.GetLength() - 1] == ']';
}

} // namespace

CPkConfigFile::CPkConfigFile(const CPkConfigFile& other) {
    *this = other;
}

CPkConfigFile& CPkConfigFile::operator=(const CPkConfigFile& other) {
    if (this == &other)
        return *this;
    Clear();
    for (int i = 0; i < other.m_Sections.GetSize(); ++i) {
        const Section* from = other.m_Sections[i];
        Section* copy = new Section(from->m_Name);
        m_Sections.Add(copy);
        for (int k = 0; k < from->m_Entries.GetSize(); ++k)
            SetEntry(*copy, from->m_Entries[k]->m_Key, from->m_Entries[k]->m_Value);
    }
    return *this;
}

CPkConfigFile::~CPkConfigFile() {
    Clear();
}

void CPkConfigFile::Clear() {
    for (int i = 0; i < m_Sections.GetSize(); ++i)
        delete m_Sections[i];
    m_Sections.RemoveAll();
}

CPkConfigFile::Section* CPkConfigFile::GetSection(const char* name) {
    for (int i = 0; i < m_Sections.GetSize(); ++i)
        if (m_Sections[i]->m_Name.CompareNoCase(name) == 0)
            return m_Sections[i];
    return nullptr;
}

const CPkConfigFile::Section* CPkConfigFile::GetSectionAt(int i) const {
    return i >= 0 && i < m_Sections.GetSize() ? m_Sections[i] : nullptr;
}

// ---- reading and writing the file -----------------------------------------------------

bool CPkConfigFile::Open(const char* path) {
    CPkFile file;
    if (!file.Open(path, CPkFile::read | CPkFile::text))
        return false;
    Section* current = nullptr;
    CPkString line;
    while (file.ReadString(line, true)) {
        CutAtNul(line);
        line.TrimRight();
        if (line.IsEmpty() || line[0] == '#')
            continue;
        if (IsSectionHeader(line)) {
            CPkString name = line.Mid(1, line.GetLength() - 2);
            current = GetSection(name);
            if (!current)
                m_Sections.Add(current = new Section(name));
            continue;
        }
        int equals = line.Find('=');
        if (equals >= 0 && current)
            SetEntry(*current, line.Left(equals), line.Mid(equals + 1));
    }
    return true;
}

bool CPkConfigFile::Write(const char* path) {
    pk::detail::CPkReplaceFile target(path, CPkFile::text);
    if (!target.IsOpen())
        return false;
    CPkFile& file = target.File();
    for (int i = 0; i < m_Sections.GetSize(); ++i) {
        const Section& section = *m_Sections[i];
        file.WriteLine(CPkString("[") + section.m_Name + "]\n", true);
        for (int k = 0; k < section.m_Entries.GetSize(); ++k) {
            const Entry& entry = *section.m_Entries[k];
            file.WriteLine(entry.m_Key + "=" + entry.m_Value + "\n", true);
        }
        file.WriteLine("\n", true);
    }
    return target.Commit();
}

// ---- values ---------------------------------------------------------------------------

void CPkConfigFile::GetValue(const char* section, const char* key, CPkString& value) {
    Section* s = GetSection(section);
    if (!s)
        return;
    int i = FindEntry(*s, key, true);
    value = i >= 0 ? s->m_Entries[i]->m_Value : CPkString();
}

void CPkConfigFile::GetValue(const char* section, const char* key, int& value) {
    CPkString text;
    GetValue(section, key, text);
    if (!text.IsEmpty())
        value = atoi(text);
}

void CPkConfigFile::SetValue(const char* section, const char* key, const char* value) {
    Section* s = GetSection(section);
    if (!s)
        m_Sections.Add(s = new Section(section));
    SetEntry(*s, key, value);
}

void CPkConfigFile::SetValue(const char* section, const char* key, int value) {
    SetValue(section, key, CPkString(value));
}

void CPkConfigFile::DeleteKey(const char* section, const char* key) {
    Section* s = GetSection(section);
    int i = s ? FindEntry(*s, key, true) : -1;
    if (i < 0)
        return;
    delete s->m_Entries[i];
    s->m_Entries.RemoveAt(i);
}

void CPkConfigFile::DeleteSection(const char* section) {
    for (int i = 0; i < m_Sections.GetSize(); ++i) {
        if (m_Sections[i]->m_Name.CompareNoCase(section) == 0) {
            delete m_Sections[i];
            m_Sections.RemoveAt(i);
            return;
        }
    }
}

// Copying a section onto itself would delete it first; that is left alone.
void CPkConfigFile::CopySection(CPkConfigFile& from, const char* section) {
    if (&from == this)
        return;
    DeleteSection(section);
    const Section* source = from.GetSection(section);
    if (!source)
        return;
    for (int k = 0; k < source->m_Entries.GetSize(); ++k)
        SetValue(section, source->m_Entries[k]->m_Key, source->m_Entries[k]->m_Value);
}
