/*
 * Keeps per-user settings as an ini file, either at a given path or at "<config
 * home>/<company>/<application>.ini". Load reads the file into the in-memory config; the getters,
 * setters and deletes work only on that copy, and Save creates missing directories and writes it
 * back. Paths are held in CP1252 and converted to UTF-8 only where the file system is touched.
 */
#include <pkmfcext/UserSettings.h>

#include <pktools/PkEncoding.h>

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace {

std::string ConfigHome() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute XDG_CONFIG_HOME counts; an empty or relative one falls through to HOME.
    if (xdg && *xdg == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        // With neither HOME nor a passwd home directory the settings go under /tmp/.config.
        home = pw && pw->pw_dir ? pw->pw_dir : "/tmp";
    }
    return std::string(home) + "/.config";
}

} // namespace

CUserSettings::CUserSettings(const char* company, const char* application)
    : m_Path(DefaultPath(company, application)) {}

CUserSettings::CUserSettings(const char* path) : m_Path(path) {}

CPkString CUserSettings::DefaultPath(const char* company, const char* application) {
    // Example: config home "/home/u/.config", company "co", application "app" gives
    // "/home/u/.config/co/app.ini".
    CPkString path(Utf8ToCp1252(ConfigHome()).c_str());
    path += "/";
    path += company;
    path += "/";
    path += application;
    path += ".ini";
    return path;
}

bool CUserSettings::Load() {
    // Cleared first so a reload drops old values. A missing file counts as success with no
    // settings.
    m_Config.Clear();
    std::error_code ec;
    // With an error code passed, exists reports false instead of throwing when the path cannot be
    // checked, so that case also loads as empty settings.
    if (!std::filesystem::exists(Cp1252ToUtf8(static_cast<const char*>(m_Path)), ec))
        return true;
    return m_Config.Open(m_Path);
}

bool CUserSettings::MakeDirectory() const {
    std::filesystem::path file(Cp1252ToUtf8(static_cast<const char*>(m_Path)));
    std::error_code ec;
    // create_directories reports no error for directories that already exist, so only a real
    // failure in ec makes Save fail.
    std::filesystem::create_directories(file.parent_path(), ec);
    return !ec;
}

bool CUserSettings::Save() {
    if (m_Path.IsEmpty() || !MakeDirectory())
        return false;
    // CPkConfigFile writes through a temporary file, fsync and rename.
    return m_Config.Write(m_Path);
}

// Section and key names match without regard to case. Only the first section with a matching name
// is searched; if the key is not there the result is null, even when a later section of the same
// name holds it.
const CPkConfigFile::Section::Entry* CUserSettings::FindEntry(const char* key, const char* name) const {
    for (int i = 0; i < m_Config.NumberOfSections(); ++i) {
        const CPkConfigFile::Section* section = m_Config.GetSectionAt(i);
        if (!section || section->m_Name.CompareNoCase(key) != 0)
            continue;
        for (int k = 0; k < section->m_Entries.GetSize(); ++k) {
            if (section->m_Entries[k]->m_Key.CompareNoCase(name) == 0)
                return section->m_Entries[k];
        }
        return nullptr;
    }
    return nullptr;
}

bool CUserSettings::Exists(const char* key, const char* name) const {
    return FindEntry(key, name) != nullptr;
}

CPkString CUserSettings::GetString(const char* key, const char* name, const char* def) const {
    const CPkConfigFile::Section::Entry* entry = FindEntry(key, name);
    // A present entry wins even when its value is empty; def is used only when the entry is
    // missing.
    return entry ? entry->m_Value : CPkString(def);
}

int CUserSettings::GetInt(const char* key, const char* name, int def) const {
    // value starts as def and is returned as the config call leaves it.
    int value = def;
    m_Config.GetValue(key, name, value);
    return value;
}

void CUserSettings::SetString(const char* key, const char* name, const char* value) {
    m_Config.SetValue(key, name, value);
}

void CUserSettings::SetInt(const char* key, const char* name, int value) {
    m_Config.SetValue(key, name, value);
}

void CUserSettings::DeleteValue(const char* key, const char* name) {
    m_Config.DeleteKey(key, name);
}

void CUserSettings::DeleteKey(const char* key) {
    // Here the key is a whole section, so all of its values go.
    m_Config.DeleteSection(key);
}
