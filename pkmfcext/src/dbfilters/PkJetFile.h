#pragma once
// CPkJetFile: a Jet (Access 97 to 2003) or ACE (Access 2007 and later) database file,
// opened read-only through libmdb.
#include <string>
#include <vector>

class CPkJetFile {
public:
    // Throws CPkException* when the file cannot be opened as such a database.
    explicit CPkJetFile(const std::string& path1252);
    ~CPkJetFile();
    CPkJetFile(const CPkJetFile&) = delete;
    CPkJetFile& operator=(const CPkJetFile&) = delete;

    // The user tables (system tables left out), names in code page 1252.
    std::vector<std::string> TableNames();
    // The libmdb handle (an MdbHandle*).
    void* Handle() const { return m_pMdb; }

    // True when the file starts like a Jet or ACE database.
    static bool LooksLikeJet(const std::string& path1252);

private:
    void* m_pMdb = nullptr;
};
