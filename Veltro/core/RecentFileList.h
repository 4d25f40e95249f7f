#pragma once
// The four most recently used project files, kept in the per-user settings under
// "Recent File List" as "File1" (newest) to "File4".
#include <pktools/PkString.h>

#include <vector>

class CUserSettings;

class CRecentFileList {
public:
    static constexpr int kSize = 4;

    virtual ~CRecentFileList() = default;

    void Load(const CUserSettings& settings);
    void Save(CUserSettings& settings) const;
    // Puts path in front; an equal entry moves there, the oldest drops out.
    void Add(const char* path);
    const std::vector<CPkString>& Files() const { return m_Files; }

private:
    std::vector<CPkString> m_Files;
};
