/*
 * Holds the recent project files newest first and mirrors them into the per-user settings: Load
 * skips empty values, Save deletes the key first so that no higher entry from before survives, and
 * Add keeps each path once and at most kSize entries.
 */
#include "RecentFileList.h"

#include <pkmfcext/UserSettings.h>

#include <algorithm>

namespace {

constexpr const char* kKey = "Recent File List";

CPkString ValueName(int i) {
    CPkString name("File");
    name += i + 1;
    return name;
}

} // namespace

void CRecentFileList::Load(const CUserSettings& settings) {
    m_Files.clear();
    for (int i = 0; i < kSize; ++i) {
        CPkString file = settings.GetString(kKey, ValueName(i));
        if (!file.IsEmpty())
            m_Files.push_back(file);
    }
}

void CRecentFileList::Save(CUserSettings& settings) const {
    settings.DeleteKey(kKey);
    for (size_t i = 0; i < m_Files.size(); ++i)
        settings.SetString(kKey, ValueName(static_cast<int>(i)), m_Files[i]);
}

void CRecentFileList::Add(const char* path) {
    CPkString file(path);
    if (file.IsEmpty())
        return;
    m_Files.erase(std::remove(m_Files.begin(), m_Files.end(), file), m_Files.end());
    m_Files.insert(m_Files.begin(), file);
    if (m_Files.size() > kSize)
        m_Files.resize(kSize);
}
