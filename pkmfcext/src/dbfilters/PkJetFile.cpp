/*
 * CPkJetFile owns a libmdb handle for one Access file. The constructor opens the file and reads
 * its catalog, and the destructor closes it. Paths and names are converted between code page 1252
 * and UTF-8 at the libmdb calls. LooksLikeJet checks the file signature without opening the
 * database.
 */
#include "PkJetFile.h"

#include <pktools/PkCp1252.h>
#include <pktools/PkEncoding.h>
#include <pktools/PkException.h>

#include <fstream>
#include <mdbtools.h>

namespace {

MdbHandle* Mdb(void* handle) {
    return static_cast<MdbHandle*>(handle);
}

} // namespace

CPkJetFile::CPkJetFile(const std::string& path1252) {
    std::string utf8 = Cp1252ToUtf8(path1252);
    MdbHandle* mdb = mdb_open(utf8.c_str(), MDB_NOFLAGS);
    if (!mdb)
        CPkException::Throw("Die Access-Datenbank kann nicht geöffnet werden"_cp,
                            ("(" + path1252 + ")").c_str());
    if (!mdb_read_catalog(mdb, MDB_ANY)) {
        // The handle is closed before the throw, because the destructor does not run when the
        // constructor fails.
        mdb_close(mdb);
        CPkException::Throw("Der Katalog der Access-Datenbank kann nicht gelesen werden",
                            ("(" + path1252 + ")").c_str());
    }
    m_pMdb = mdb;
}

CPkJetFile::~CPkJetFile() {
    mdb_close(Mdb(m_pMdb));
}

std::vector<std::string> CPkJetFile::TableNames() {
    std::vector<std::string> names;
    MdbHandle* mdb = Mdb(m_pMdb);
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry))
            names.push_back(Utf8ToCp1252(entry->object_name));
    }
    return names;
}

bool CPkJetFile::LooksLikeJet(const std::string& path1252) {
    std::ifstream file(Cp1252ToUtf8(path1252), std::ios::binary);
    char head[20] = {};
    file.read(head, sizeof head);
    std::string id(head + 4, 15);
    // The 15 bytes after the first four must read one of the two names; a missing file or one
    // shorter than 20 bytes gives false.
    return file.gcount() == sizeof head && (id == "Standard Jet DB" || id == "Standard ACE DB");
}
