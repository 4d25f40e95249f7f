// Deliberately broken inputs from tests/data: every reader ends cleanly on every file,
// and the files whose damage has a defined outcome give it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "PkReaderTestUtil.h"

namespace {

// Full path of a file in the test data directory.
std::string Data(const char* name) {
    return std::string(PKTOOLS_TEST_DATA) + "/" + name;
}

// Reads a file with a reader from start to end; false when Init refused it with a
// CPkException (which is a clean refusal too). Bounded so that a loop fails the test.
bool ReadThrough(CPkInputFilter& reader, const std::string& name, size_t& rows) {
    try {
        reader.Init(name.c_str());
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        return false;
    }
    // NumCols() + 1 and the limit of 200000 go to ReadRows. A count at the limit means the reader
    // did not stop, and the check fails.
    rows = ReadRows(reader, reader.NumCols() + 1, 200000).size();
    EXPECT_LT(rows, 200000u) << name;
    // Jumping to row 3 and back to 0 after the end must also complete on a damaged file.
    reader.AbsoluteRow(3);
    reader.AbsoluteRow(0);
    return true;
}

std::vector<std::unique_ptr<CPkInputFilter>> AllReaders() {
    std::vector<std::unique_ptr<CPkInputFilter>> readers;
    // Two delimited readers: one with semicolon and double quote, one with comma and no encloser.
    readers.emplace_back(new CPkInputFilterTextVar(';', '"', '\\'));
    readers.emplace_back(new CPkInputFilterTextVar(',', 0, '\\'));
    // The fixed reader gets a record length of 7 and column lengths of 3 and 9.
    auto* fix = new CPkInputFilterTextFix;
    fix->RecordLen(7);
    fix->NumCols(2);
    fix->ColLen(0, 3);
    fix->ColLen(1, 9);
    readers.emplace_back(fix);
    // The VF reader has two columns, with only the first length set.
    auto* vf = new CPkInputFilterTextVF;
    vf->NumCols(2);
    vf->ColLen(0, 2);
    readers.emplace_back(vf);
    readers.emplace_back(new CPkInputFilterDbase34);
    readers.emplace_back(new CPkInputFilterDbase2);
    return readers;
}

} // namespace

TEST(PkReadersOnBrokenFiles, EveryReaderEndsOnEveryFile) {
    CHookScope hooks;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PKTOOLS_TEST_DATA)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        // A fresh set of readers reads each file twice, the second time with ReportWrongInput on.
        // The row count is not checked here.
        for (auto& reader : AllReaders()) {
            size_t rows = 0;
            ReadThrough(*reader, entry.path().string(), rows);
            reader->ReportWrongInput(true);
            ReadThrough(*reader, entry.path().string(), rows);
        }
    }
    // At least eight regular files must be found, so an empty data directory fails the test.
    EXPECT_GE(files, 8);
}

TEST(PkReadersOnBrokenFiles, DelimitedDamageHasDefinedOutcomes) {
    CPkInputFilterTextVar r(';', '"', '\\');
    size_t rows = 0;
    // An empty file is accepted with no rows and no columns.
    ASSERT_TRUE(ReadThrough(r, Data("empty.csv"), rows));
    EXPECT_EQ(rows, 0u);
    EXPECT_EQ(r.NumRows(), 0);
    EXPECT_EQ(r.NumCols(), 0);

    // The unterminated quote stops the data after two rows.
    ASSERT_TRUE(ReadThrough(r, Data("unterminated-quote.csv"), rows));
    EXPECT_EQ(rows, 2u) << "the data ends at the unterminated record";
    EXPECT_EQ(r.NumRows(), 2);

    // The row count is reset before the reader takes the next file.
    r.SetNumRows(0);
    ASSERT_TRUE(ReadThrough(r, Data("long-line.csv"), rows));
    EXPECT_EQ(rows, 12u) << "a, ten pieces of the long line, c";
    EXPECT_EQ(r.NumRows(), 12) << "the first hundred records are split, so the pieces count";

    r.SetNumRows(0);
    // With the first row taken as names, column 1 must be Ort despite the NUL bytes in the data.
    r.SetFirstRowHasNames(true);
    ASSERT_TRUE(ReadThrough(r, Data("nul-bytes.csv"), rows));
    EXPECT_EQ(ColNameOf(r, 1), "Ort");
    ASSERT_TRUE(r.FirstRow());
    EXPECT_EQ(ValueOf(r, 0), "MeiKrause") << "a NUL byte cuts its line and joins the next one";
}

TEST(PkReadersOnBrokenFiles, DbaseDamageIsReportedOrLimited) {
    CPkInputFilterDbase34 r;
    size_t rows = 0;
    // A header or field descriptors cut short make Init throw, which ReadThrough reports as false.
    EXPECT_FALSE(ReadThrough(r, Data("dbase-cut-header.dbf"), rows));
    EXPECT_FALSE(ReadThrough(r, Data("dbase-cut-descriptors.dbf"), rows));
    // A record count above what the file holds is limited to the two records present.
    ASSERT_TRUE(ReadThrough(r, Data("dbase-count-too-high.dbf"), rows));
    EXPECT_EQ(rows, 2u);
    EXPECT_EQ(r.NumRows(), 2);
    CPkInputFilterDbase2 r2;
    EXPECT_FALSE(ReadThrough(r2, Data("dbase2-cut-header.dbf"), rows));
}

TEST(PkReadersOnBrokenFiles, FixedWidthDropsTheTruncatedRecord) {
    CPkInputFilterTextFix r;
    // Record length 18 with columns of 10 and 6. The truncated last record is not delivered, which
    // leaves two rows.
    r.RecordLen(18);
    r.NumCols(2);
    r.ColLen(0, 10);
    r.ColLen(1, 6);
    size_t rows = 0;
    ASSERT_TRUE(ReadThrough(r, Data("fixed-truncated.txt"), rows));
    EXPECT_EQ(rows, 2u);
    EXPECT_EQ(r.NumRows(), 2);
}
