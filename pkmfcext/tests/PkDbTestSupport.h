#pragma once
// Temporary directories and exception capture for the database layer's tests.
#include <pkmfcext/pkmfcext.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

// A test database in a fresh temporary directory, removed afterwards.
class CPkDbTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = std::filesystem::temp_directory_path() /
                ("pkdb-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override {
        m_Db.Close();
        std::filesystem::remove_all(m_Dir);
    }
    std::string PathOf(const char* name) const { return (m_Dir / name).string(); }
    void CreateDb() { m_Db.Create(PathOf("test.mdb").c_str(), ";LANGID=0x0409;CP=1252;COUNTRY=0"); }

    std::filesystem::path m_Dir;
    CPkDbDatabase m_Db;
};

// The message of the CPkException* that f throws, or "(nothing thrown)".
template <class F> std::string ThrownText(F f) {
    try {
        f();
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        return e->Message();
    }
    return "(nothing thrown)";
}

// A table of numbered names as the order step builds them: Nr (primary) and Name.
inline void CreateNamesTable(CPkDbDatabase& db, const char* table, const std::vector<const char*>& names) {
    CPkDbTableDef def(table);
    def.Add(CPkDbFieldDef::Long("Nr")).Add(CPkDbFieldDef::Text("Name"));
    def.Add(CPkDbIndexDef::On((std::string("idx") + table).c_str(), "Nr", true, true, true));
    db.CreateTable(def);
    CPkDbTableRecordset rs;
    rs.Open(db, table);
    long nr = 0;
    for (const char* name : names) {
        rs.AddNew();
        rs.SetField("Nr", CPkDbValue(++nr));
        rs.SetField("Name", CPkDbValue(name));
        rs.Update();
    }
}
