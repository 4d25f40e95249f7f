/*
 * Wraps a config object whose file lives at a path built from a directory, a project name and a
 * file name. ReadConfigFile and WriteConfigFile both rebuild that path through GetPath. The value,
 * key and section calls pass straight to the held config object.
 */
#include <pkmfcext/ProjectConfig.h>

namespace {

// An empty part adds nothing: an empty directory means the current one, never "/".
void AppendWithSeparator(CPkString& path, const CPkString& part) {
    // The emptiness check also keeps the index below from reading before the first character.
    if (part.IsEmpty())
        return;
    path += part;
    // A part that already ends with the separator gets no second one, so "data/" and "data" give
    // the same result.
    if (part[part.GetLength() - 1] != CPkString::PathSep())
        path += CPkString::PathSep();
}

} // namespace

CProjectConfig::CProjectConfig(const char* directory, const char* name, const char* fileName)
    : m_Name(name), m_FileName(fileName), m_Directory(directory) {}

// Example with "/" as separator: directory "data", name "proj", file "a.ini" gives
// "data/proj/a.ini". An empty directory gives "proj/a.ini", a path relative to the current
// directory.
CPkString CProjectConfig::GetPath() const {
    CPkString path;
    AppendWithSeparator(path, m_Directory);
    AppendWithSeparator(path, m_Name);
    path += m_FileName;
    return path;
}

bool CProjectConfig::ReadConfigFile() {
    return m_Config.Open(GetPath());
}

bool CProjectConfig::WriteConfigFile() {
    return m_Config.Write(GetPath());
}

void CProjectConfig::GetValue(const char* section, const char* key, CPkString& value) {
    // Emptied first, so the caller never keeps an older text in value; what the config call puts
    // there is the result.
    value.Empty();
    m_Config.GetValue(section, key, value);
}

void CProjectConfig::GetValue(const char* section, const char* key, int& value) {
    // Unlike the text overload, value is not reset here, so whatever the config call leaves in it
    // is returned.
    m_Config.GetValue(section, key, value);
}

void CProjectConfig::SetValue(const char* section, const char* key, const char* value) {
    m_Config.SetValue(section, key, value);
}

void CProjectConfig::SetValue(const char* section, const char* key, int value) {
    m_Config.SetValue(section, key, value);
}

void CProjectConfig::DeleteKey(const char* section, const char* key) {
    m_Config.DeleteKey(section, key);
}

void CProjectConfig::DeleteSection(const char* section) {
    m_Config.DeleteSection(section);
}

void CProjectConfig::Clear() {
    m_Config.Clear();
}

void CProjectConfig::CopySection(CProjectConfig* from, const char* section) {
    // A null source is ignored.
    if (from)
        m_Config.CopySection(from->m_Config, section);
}
