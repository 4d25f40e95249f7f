#pragma once
// CUserSettings: the per-user settings store. Each program has one file,
// $XDG_CONFIG_HOME/<company>/<application>.ini (default ~/.config/...), in the format
// of CPkConfigFile: a settings key is a section, a value name a key. Nothing is
// written except by Save, which replaces the file atomically.
#include <pktools/PkConfigFile.h>
#include <pktools/PkString.h>

class CUserSettings {
public:
    // The store of company/application below the user's configuration directory.
    CUserSettings(const char* company, const char* application);
    // A store at an explicit path (1252).
    explicit CUserSettings(const char* path);
    virtual ~CUserSettings() = default;

    // The path of company/application's file (1252).
    static CPkString DefaultPath(const char* company, const char* application);
    const CPkString& Path() const { return m_Path; }

    // Replaces what is held by the file's content. A missing file gives an empty store
    // and true; a file that exists but cannot be read gives false (store empty).
    bool Load();
    // Writes everything through a temporary file, fsync and rename, creating the
    // directory when needed. Returns false on any failure; the old file is then untouched.
    bool Save();

    // The stored text, or def when the key or the value name does not exist.
    CPkString GetString(const char* key, const char* name, const char* def = "") const;
    // The stored number (leading decimal digits), or def when it does not exist or is empty.
    int GetInt(const char* key, const char* name, int def) const;
    void SetString(const char* key, const char* name, const char* value);
    void SetInt(const char* key, const char* name, int value);
    bool Exists(const char* key, const char* name) const;
    void DeleteValue(const char* key, const char* name);
    // Deletes the key with all its values.
    void DeleteKey(const char* key);

    CPkConfigFile& ConfigFile() { return m_Config; }

private:
    bool MakeDirectory() const;
    // The entry of a value, found like CPkConfigFile finds it (first match, any case).
    const CPkConfigFile::Section::Entry* FindEntry(const char* key, const char* name) const;

    CPkString m_Path;
    mutable CPkConfigFile m_Config;
};
