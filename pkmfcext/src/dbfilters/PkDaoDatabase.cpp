/*
 * CPkDaoDatabase opens its path as a read-only Jet/ACE file when the file header matches.
 * Otherwise it opens the path as a CPkDbDatabase, first creating the file on request when it does
 * not exist. While open, exactly one of the two handles is set, and Close drops both. ExecuteSql
 * works only on the CPkDbDatabase side.
 */
#include <pkmfcext/PkDaoDatabase.h>

#include "PkDbFilterTexts.h"
#include "PkJetFile.h"

#include <pktools/PkEncoding.h>
#include <pktools/PkException.h>

#include <sys/stat.h>

namespace {

// The locale that databases made here record (English sort order, code page 1252).
constexpr const char* kLocale = ";LANGID=0x0409;CP=1252;COUNTRY=0";

// Paths are kept in code page 1252 and are converted to UTF-8 only for stat.
bool FileExists(const std::string& path1252) {
    struct stat info;
    return stat(Cp1252ToUtf8(path1252).c_str(), &info) == 0;
}

} // namespace

CPkDaoDatabase::CPkDaoDatabase(const char* path) {
    SetName(path ? path : "");
}

CPkDaoDatabase::~CPkDaoDatabase() = default;

bool CPkDaoDatabase::Open(bool create) {
    // A second Open keeps the handle it already has, even when create differs.
    if (IsOpen())
        return true;
    std::string path = static_cast<const char*>(GetName());
    if (CPkJetFile::LooksLikeJet(path)) {
        m_pJet = std::make_unique<CPkJetFile>(path);
        return true;
    }
    auto db = std::make_unique<CPkDbDatabase>();
    // Only a missing file is created, with the locale string; an existing file is opened as it is,
    // even when create is true.
    if (create && !FileExists(path))
        db->Create(path.c_str(), kLocale);
    else
        db->Open(path.c_str());
    m_pSqlite = std::move(db);
    return true;
}

bool CPkDaoDatabase::IsOpen() {
    return m_pSqlite || m_pJet;
}

void CPkDaoDatabase::Close() {
    m_pSqlite.reset();
    m_pJet.reset();
}

bool CPkDaoDatabase::ExecuteSql(const char* sql) {
    // A Jet file refuses writes by throwing, not by returning false.
    if (m_pJet)
        CPkException::Throw(pk::dbfilters::kReadOnlyDatabase);
    if (!m_pSqlite)
        CPkException::Throw(pk::dbfilters::kNotOpen);
    m_pSqlite->Execute(sql ? sql : "");
    return true;
}

CPkString CPkDaoDatabase::GetConnectString() {
    return m_Connect;
}

CPkDbDatabase* CPkDaoDatabase::Sqlite() {
    return m_pSqlite.get();
}
