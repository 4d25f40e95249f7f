#pragma once
// CProjectConfig: the project file of one project, a CPkConfigFile bound to its place
// on disk (directory + name + "/" + file name). A program derives from it to stamp
// new files with its version and to refuse files of newer versions. Nothing is
// written to disk except by WriteConfigFile (and InitConfigFile, which calls it).
#include <pktools/PkConfigFile.h>
#include <pktools/PkString.h>

class CProjectConfig {
public:
    CProjectConfig(const char* directory, const char* name, const char* fileName);
    CProjectConfig(const CProjectConfig& other) = default;
    CProjectConfig& operator=(const CProjectConfig& other) = default;

    // Empties the contents, stamps them as new and writes the file; false when the
    // write fails.
    virtual bool InitConfigFile() = 0;
    // Reads the file and tells whether it may be used.
    virtual bool CheckConfigFile() = 0;
    virtual ~CProjectConfig() = default;

    const CPkString& GetName() const { return m_Name; }
    void SetName(const CPkString& name) { m_Name = name; }
    const CPkString& GetDirectory() const { return m_Directory; }
    void SetDirectory(const CPkString& directory) { m_Directory = directory; }
    const CPkString& GetFileName() const { return m_FileName; }
    // directory, "/" unless it ends in one, name, "/" unless it ends in one, file name.
    CPkString GetPath() const;
    CPkConfigFile& ConfigFile() { return m_Config; }

    // Adds what the file holds to the contents; false when it cannot be opened.
    bool ReadConfigFile();
    // Replaces the file atomically; false on failure (the old file stays).
    bool WriteConfigFile();

    // A missing section or key gives "".
    void GetValue(const char* section, const char* key, CPkString& value);
    // A missing section or key, or an empty value, leaves value as it was.
    void GetValue(const char* section, const char* key, int& value);
    void SetValue(const char* section, const char* key, const char* value);
    void SetValue(const char* section, const char* key, int value);
    void DeleteKey(const char* section, const char* key);
    void DeleteSection(const char* section);
    void Clear();
    // Copies one section of another project file's contents; nothing when from is null.
    void CopySection(CProjectConfig* from, const char* section);

private:
    CPkString m_Name;
    CPkConfigFile m_Config;
    CPkString m_FileName;
    CPkString m_Directory;
};
