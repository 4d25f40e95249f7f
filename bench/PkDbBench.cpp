// The project database's bulk paths: adding order rows through a table record set in one
// transaction, updating them by seek and edit as a result import does, and reading them
// back through a keyset by absolute position as the output does. Rows per second.
#include <benchmark/benchmark.h>
#include <pkmfcext/pkmfcext.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Fill sets these by field position 1 to 13, directly after Nr at 0, so this list must stay at 13
// entries, in step with that loop.
const char* const kTextFields[] = {"Name",  "Namenszusatz", "Vorname",  "Plz",    "Ort",
                                   "Str",   "Hausnummer",   "Postfach", "PF_PLZ", "PF_Ort",
                                   "User1", "User2",        "User3"};

// Each instance owns a new database file holding one table, DatenNeu, and deletes that file when
// destroyed.
class CBenchDb {
public:
    explicit CBenchDb(const char* name) {
        // The process id in the file name keeps parallel runs apart, and the remove clears a file
        // left behind by an earlier run.
        m_Path = (std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(getpid())))
                     .string();
        std::filesystem::remove(m_Path);
        m_Db.Create(m_Path.c_str(), ";LANGID=0x0409;CP=1252;COUNTRY=0");
        CPkDbTableDef def("DatenNeu");
        def.Add(CPkDbFieldDef::Long("Nr"));
        for (const char* field : kTextFields)
            def.Add(CPkDbFieldDef::Text(field));
        def.Add(CPkDbFieldDef::Long("VerStat")).Add(CPkDbFieldDef::Long("ErgStat"));
        // BM_PkDbSeekEdit seeks rows by Nr through this index.
        def.Add(CPkDbIndexDef::On("idxneu1", "Nr", true, true, true));
        def.Add(CPkDbIndexDef::On("idxneu2", "VerStat", false, false, true));
        m_Db.CreateTable(def);
    }
    ~CBenchDb() {
        m_Db.Close();
        std::filesystem::remove(m_Path);
    }
    // Every row is added inside one transaction, committed only after the last row. The text
    // suffix is nr % 977, so row 1000 gets 23 and values repeat every 977 rows.
    void Fill(long rows) {
        CPkDbTableRecordset rs;
        rs.Open(m_Db, "DatenNeu");
        CPkDbTransaction transaction(m_Db);
        for (long nr = 1; nr <= rows; ++nr) {
            rs.AddNew();
            rs.SetField(0, CPkDbValue(nr));
            for (int f = 1; f <= 13; ++f)
                rs.SetField(f, CPkDbValue("M\xFCller Stra\xDF"
                                          "e " +
                                          std::to_string(nr % 977)));
            // VerStat is 9 on every row, so the keyset query's filter matches all kRows rows.
            rs.SetField("VerStat", CPkDbValue(9));
            rs.SetField("ErgStat", CPkDbValue(0));
            rs.Update();
        }
        transaction.Commit();
    }
    CPkDbDatabase m_Db;

private:
    std::string m_Path;
};

constexpr long kRows = 100000;

void BM_PkDbBulkInsert(benchmark::State& state) {
    // Each iteration makes and fills a new database, so the timed loop also covers creating the
    // table and removing the file.
    for (auto _ : state) {
        CBenchDb db("pkdb-insert-");
        db.Fill(kRows);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PkDbBulkInsert)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PkDbSeekEdit(benchmark::State& state) {
    // Filling runs before the timed loop, so only seek and edit are measured.
    CBenchDb db("pkdb-seek-");
    db.Fill(kRows);
    CPkDbTableRecordset rs;
    rs.Open(db.m_Db, "DatenNeu");
    rs.SetIndex("idxneu1");
    for (auto _ : state) {
        CPkDbTransaction transaction(db.m_Db);
        for (long nr = 1; nr <= kRows; ++nr) {
            // A missed seek is skipped but still counted in the items reported below.
            if (!rs.Seek("=", CPkDbValue(nr)))
                continue;
            rs.Edit();
            rs.SetField("Ort", CPkDbValue("Berlin"));
            // Only Nr is sought, so rewriting VerStat here does not change which rows later
            // iterations find.
            rs.SetField("VerStat", CPkDbValue(nr % 7));
            rs.Update();
        }
        transaction.Commit();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PkDbSeekEdit)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PkDbKeysetRead(benchmark::State& state) {
    CBenchDb db("pkdb-keyset-");
    db.Fill(kRows);
    for (auto _ : state) {
        CPkDbRecordset rs;
        // This runs on its own freshly filled database, where VerStat = 9 holds for every row.
        rs.Open(db.m_Db, "SELECT * FROM [DatenNeu] AS n WHERE [n].[VerStat] = 9 ORDER BY [n].[Plz]");
        // Each row is reached by absolute position rather than by moving to the next row, as the
        // output does.
        for (long row = 0; row < rs.RecordCount(); ++row) {
            rs.SetAbsolutePosition(row);
            for (int f = 0; f < rs.FieldCount(); ++f)
                benchmark::DoNotOptimize(rs.GetField(f));
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PkDbKeysetRead)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
