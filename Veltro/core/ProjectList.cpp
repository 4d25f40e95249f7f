/*
 * Keeps the list of known projects and saves it in the settings key "Projects" as a count "Number"
 * plus three values per entry named Project<i>_Dir, Project<i>_Name and Project<i>_Id; it also
 * checks project names.
 */
#include "ProjectList.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kKey = "Projects";

CPkString ValueName(int i, const char* part) {
    CPkString name;
    name.Format("Project%d_%s", i, part);
    return name;
}

bool SameProject(const SProjectDesc& desc, const char* directory, const char* name) {
    return desc.m_Directory.CompareNoCase(directory) == 0 && desc.m_Name.CompareNoCase(name) == 0;
}

} // namespace

void CProjectList::Load(const CUserSettings& settings) {
    m_Entries.clear();
    int count = settings.GetInt(kKey, "Number", 0);
    for (int i = 0; i < count; ++i)
        m_Entries.push_back({settings.GetString(kKey, ValueName(i, "Dir")),
                             settings.GetString(kKey, ValueName(i, "Name")),
                             settings.GetString(kKey, ValueName(i, "Id"))});
}

void CProjectList::Store(CUserSettings& settings) const {
    // The key is cleared first, so the values of entries past the new count, left by a longer
    // earlier list, do not remain.
    settings.DeleteKey(kKey);
    settings.SetInt(kKey, "Number", Count());
    for (int i = 0; i < Count(); ++i) {
        settings.SetString(kKey, ValueName(i, "Dir"), m_Entries[i].m_Directory);
        settings.SetString(kKey, ValueName(i, "Name"), m_Entries[i].m_Name);
        settings.SetString(kKey, ValueName(i, "Id"), m_Entries[i].m_Id);
    }
}

bool CProjectList::Add(const SProjectDesc& desc) {
    // Directory and name are compared ignoring case, so an entry differing from a listed one only
    // in case is refused.
    if (Find(desc.m_Directory, desc.m_Name) >= 0)
        return false;
    m_Entries.push_back(desc);
    return true;
}

void CProjectList::Remove(int i) {
    // An index out of range is ignored; Replace does the same.
    if (i >= 0 && i < Count())
        m_Entries.erase(m_Entries.begin() + i);
}

void CProjectList::Replace(int i, const SProjectDesc& desc) {
    if (i >= 0 && i < Count())
        m_Entries[i] = desc;
}

int CProjectList::FindById(const char* id) const {
    for (int i = 0; i < Count(); ++i)
        if (m_Entries[i].m_Id == id)
            return i;
    return -1;
}

int CProjectList::Find(const char* directory, const char* name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameProject(m_Entries[i], directory, name))
            return i;
    return -1;
}

bool IsValidProjectName(const char* name) {
    static const char kUmlauts[] = "\xE4\xC4\xF6\xD6\xFC\xDC\xDF";
    size_t length = std::strlen(name);
    // Length is counted in bytes and must be 1 to 45, so a name of 46 characters is refused.
    if (length == 0 || length > 45)
        return false;
    for (const char* p = name; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        // The c < 0x80 test keeps isalnum to ASCII; any other byte passes only when kUmlauts
        // contains it, so "Projekt-1" passes and "a b" fails on its space.
        bool ascii = c < 0x80 && (std::isalnum(c) || c == '_' || c == '-');
        if (!ascii && !std::strchr(kUmlauts, *p))
            return false;
    }
    return true;
}
