#pragma once
// CPkConfigFile: sectioned "key=value" text files (project files, filter and output
// settings). Sections and keys are found without regard to case; see the .cpp for the
// file format. Open and Write report an unusable file only through their result.
#include <pktools/PkArray.h>
#include <pktools/PkString.h>

class CPkConfigFile {
public:
    class Section {
    public:
        class Entry {
        public:
            CPkString m_Key;
            CPkString m_Value;
        };
        explicit Section(const char* name) : m_Name(name) {}
        virtual ~Section();
        CPkString m_Name;
        CPkArray<Entry*, Entry*> m_Entries;
    };

    CPkConfigFile() = default;
    CPkConfigFile(const CPkConfigFile& other);
    CPkConfigFile& operator=(const CPkConfigFile& other);
    virtual ~CPkConfigFile();

    // Reads the file and merges it into what is held; false when it cannot be opened.
    bool Open(const char* path);
    // Replaces the file through a temporary file and a rename; false on any failure,
    // in which case the old file is untouched.
    bool Write(const char* path);
    void GetValue(const char* section, const char* key, CPkString& value);
    void GetValue(const char* section, const char* key, int& value);
    void SetValue(const char* section, const char* key, const char* value);
    void SetValue(const char* section, const char* key, int value);
    void DeleteKey(const char* section, const char* key);
    void DeleteSection(const char* section);
    void CopySection(CPkConfigFile& from, const char* section);
    void Clear();
    int NumberOfSections() const { return m_Sections.GetSize(); }
    // Section i or null for an index out of range (for listing and copying).
    const Section* GetSectionAt(int i) const;

protected:
    Section* GetSection(const char* name);

private:
    CPkArray<Section*, Section*> m_Sections;
};
