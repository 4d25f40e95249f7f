/*
 * Looks up a section of a project file by name, ignoring case and taking the first match, then
 * tests it for a given key or for any entry at all.
 */
#include "ConfigKeys.h"

namespace {

const CPkConfigFile::Section* FindSection(CProjectConfig& config, const char* section) {
    CPkConfigFile& file = config.ConfigFile();
    for (int s = 0; s < file.NumberOfSections(); ++s) {
        const CPkConfigFile::Section* found = file.GetSectionAt(s);
        if (found && found->m_Name.CompareNoCase(section) == 0)
            return found;
    }
    return nullptr;
}

} // namespace

bool HasConfigKey(CProjectConfig& config, const char* section, const char* key) {
    const CPkConfigFile::Section* found = FindSection(config, section);
    // A missing section ends the loop at once and gives false.
    for (int e = 0; found && e < found->m_Entries.GetSize(); ++e)
        if (found->m_Entries[e]->m_Key.CompareNoCase(key) == 0)
            return true;
    return false;
}

bool HasConfigSection(CProjectConfig& config, const char* section) {
    const CPkConfigFile::Section* found = FindSection(config, section);
    return found && found->m_Entries.GetSize() > 0;
}
