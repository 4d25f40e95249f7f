#pragma once
// The list of known projects that the project manager shows, kept in the per-user
// settings below the key "Projects", and the rule for project names.
#include <pkmfcext/UserSettings.h>
#include <pktools/PkString.h>

#include <vector>

struct SProjectDesc {
    CPkString m_Directory;
    CPkString m_Name;
    CPkString m_Id;
};

class CProjectList {
public:
    // Replaces the list by the entries of "Projects" ("Number", then "Project%d_Dir",
    // "_Name" and "_Id"; missing values read as "").
    void Load(const CUserSettings& settings);
    // Deletes the key "Projects" and writes the list anew, in list order.
    void Store(CUserSettings& settings) const;

    // Does nothing when an entry of that directory and name (any case) exists;
    // returns whether the entry was added.
    bool Add(const SProjectDesc& desc);
    // Entries outside the list are ignored.
    void Remove(int i);
    void Replace(int i, const SProjectDesc& desc);
    // The first entry with that ID, or that directory and name (any case); -1 for none.
    int FindById(const char* id) const;
    int Find(const char* directory, const char* name) const;

    int Count() const { return static_cast<int>(m_Entries.size()); }
    const SProjectDesc& operator[](int i) const { return m_Entries[i]; }

private:
    std::vector<SProjectDesc> m_Entries;
};

// At most 45 characters, each an ASCII letter or digit, one of ä Ä ö Ö ü Ü ß (code page
// 1252), "_" or "-". An empty name is refused too: it would name no directory.
bool IsValidProjectName(const char* name);
