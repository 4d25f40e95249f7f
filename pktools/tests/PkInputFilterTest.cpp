// The reader base class and the interaction hooks.
#include <gtest/gtest.h>

#include "PkReaderTestUtil.h"

TEST(PkInputFilter, ColumnNamesFallBackToFeldN) {
    CPkInputFilter reader;
    // With no stored names, column index i is named "Feld" followed by i + 1.
    EXPECT_EQ(ColNameOf(reader, 2), "Feld 3");
    reader.SetColNameSize(2);
    reader.SetColName(0, "Name");
    // Index 5 lies beyond the size of 2, so this name is dropped.
    reader.SetColName(5, "ignored");
    EXPECT_EQ(ColNameOf(reader, 0), "Name");
    EXPECT_EQ(ColNameOf(reader, 1), "Feld 2") << "a stored empty name falls back too";
    // AddColName appends at the next index, here 2.
    reader.AddColName("Ort");
    EXPECT_EQ(ColNameOf(reader, 2), "Ort");
}

TEST(PkInputFilter, BaseReaderHasNoData) {
    // A bare base reader has nothing to read: navigation fails, values and the file name are
    // empty, and the description is a single line.
    CPkInputFilter reader;
    EXPECT_FALSE(reader.FirstRow());
    EXPECT_FALSE(reader.AbsoluteRow(0));
    EXPECT_EQ(reader.NumRows(), 0);
    EXPECT_EQ(ValueOf(reader, 0), "");
    EXPECT_STREQ(reader.FileName(), "");
    CPkString line;
    reader.StartDescription(line);
    EXPECT_STREQ(line, "unbekanntes Format");
    reader.NextDescription(line);
    EXPECT_STREQ(line, "");
    // With nothing to index, CreateIndexFile still reports success.
    EXPECT_TRUE(reader.CreateIndexFile(nullptr));
}

TEST(PkInputFilter, InitFailureNamesTheFile) {
    CPkInputFilterTextVar reader;
    try {
        reader.Init("/nonexistent/adressen.csv");
        FAIL() << "no exception";
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        EXPECT_EQ(e->Errno(), 13);
        // The message ends with the path in parentheses.
        EXPECT_STREQ(e->Message(), "Datei kann nicht geöffnet werden - (/nonexistent/adressen.csv)"_cp);
    }
}

TEST(PkInputFilter, UseFileRefusesTextModeAndNeverFreesTheCallersFile) {
    CPkTestTempDir dir;
    std::string name = dir / "a.csv";
    CPkTestTempDir::WriteBytes(name, "a;b\nc;d\n");
    CPkFile text(name.c_str(), CPkFile::read | CPkFile::text);
    CPkFile binary(name.c_str(), CPkFile::read | CPkFile::binary);
    {
        CPkInputFilterTextVar reader;
        try {
            // A file opened in text mode is refused with code 18.
            reader.UseFile(&text);
            FAIL() << "no exception";
        } catch (CPkException* e) {
            CPkExceptionGuard guard(e);
            EXPECT_EQ(e->Errno(), 18);
        }
        // The character set is forced before UseFile, so it is applied to the file as it is
        // attached.
        reader.CharSet(CPkFile::ascii);
        reader.UseFile(&binary);
        EXPECT_EQ(binary.FileCharSet(), CPkFile::ascii) << "the forced character set applies";
        // An empty name makes Init work on the attached file.
        reader.Init("");
        EXPECT_EQ(ReadRows(reader), (Rows{{"a", "b"}, {"c", "d"}}));
        // Detaching leaves a null file name, not an empty one.
        reader.UseFile(nullptr);
        EXPECT_EQ(reader.FileName(), nullptr);
        EXPECT_FALSE(reader.FirstRow());
    }
    EXPECT_TRUE(binary.IsOpen()) << "the reader did not own the file";
}

TEST(PkInputFilter, DifferentColumnCountsAreIncompatible) {
    CPkInputFilterTextVar a, b;
    a.NumCols(3);
    b.NumCols(3);
    // Equal column counts throw nothing.
    a.IsCompatible(&b);
    b.NumCols(4);
    try {
        a.IsCompatible(&b);
        FAIL() << "no exception";
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        EXPECT_EQ(e->Errno(), 14);
    }
}

TEST(PkInputFilter, ReplaceFileCopiesTheRepairedFileAndCountsAgain) {
    CPkTestTempDir dir;
    std::string own = dir / "own.csv", fixed = dir / "fixed.csv";
    CPkTestTempDir::WriteBytes(own, "a;b\nbroken\n");
    CPkTestTempDir::WriteBytes(fixed, "a;b\nc;d\ne;f\n");
    CPkInputFilterTextVar reader;
    reader.Init(own.c_str());
    // The own file has two lines, one of them malformed, so it counts 2 rows.
    EXPECT_TRUE(reader.replaceFile(own.c_str(), false)) << "its own name changes nothing";
    EXPECT_EQ(reader.NumRows(), 2);
    // The fixed file is copied over the reader's own file and counted again, while FileName keeps
    // the own path.
    EXPECT_TRUE(reader.replaceFile(fixed.c_str(), false));
    EXPECT_EQ(reader.NumRows(), 3);
    EXPECT_EQ(CPkTestTempDir::ReadBytes(own), "a;b\nc;d\ne;f\n");
    EXPECT_STREQ(reader.FileName(), own.c_str());
    EXPECT_FALSE(reader.replaceFile((dir / "missing.csv").c_str(), false));
    EXPECT_EQ(CPkTestTempDir::ReadBytes(own), "a;b\nc;d\ne;f\n") << "a failed copy keeps the old file";
}

namespace {
// Counts the calls to CountWarning, showing whether ShowWarning reached the hook.
int g_nWarnings = 0;
void CountWarning(const char*) {
    ++g_nWarnings;
}
// Hooks with the signatures of YesNoMsg and RepairRecord that give fixed answers.
bool AnswerNo(const char*) {
    return false;
}
int RepairYes(const CPkString&, CPkString&, int&) {
    return 1;
}
} // namespace

TEST(PkInterActive, DefaultsAnswerWithoutAskingAndQuietSilencesHooks) {
    CHookScope hooks;
    CPkString record("x");
    int extra = 0;
    // With no hooks installed, YesNoMsg answers yes, both repair calls give 0 and a warning goes
    // nowhere.
    EXPECT_TRUE(CPkInterActive::YesNoMsg("?"));
    EXPECT_EQ(CPkInterActive::RepairRecord("m", record, extra), 0);
    EXPECT_EQ(CPkInterActive::CorrectRepair(record), 0);
    CPkInterActive::ShowWarning("nobody listens");

    CPkInterActive::SetShowWarning(CountWarning);
    CPkInterActive::SetYesNoMsg(AnswerNo);
    // SetRepairRecord returns the hook it replaces, nullptr when none was set.
    EXPECT_EQ(CPkInterActive::SetRepairRecord(RepairYes), nullptr);
    CPkInterActive::ShowWarning("w");
    EXPECT_EQ(g_nWarnings, 1);
    EXPECT_FALSE(CPkInterActive::YesNoMsg("?"));
    EXPECT_EQ(CPkInterActive::RepairRecord("m", record, extra), 1);

    // Quiet overrides the installed hooks: the warning stays uncounted, YesNoMsg says yes despite
    // AnswerNo, and RepairRecord gives 0 despite RepairYes.
    CPkInterActive::SetQuiet(true);
    EXPECT_TRUE(CPkInterActive::IsQuiet());
    CPkInterActive::ShowWarning("w");
    EXPECT_EQ(g_nWarnings, 1);
    EXPECT_TRUE(CPkInterActive::YesNoMsg("?")) << "quiet means yes";
    EXPECT_EQ(CPkInterActive::RepairRecord("m", record, extra), 0) << "quiet means give up";
}
