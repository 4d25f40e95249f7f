/*
 * Tests CPkConfigFile, an in-memory set of named sections of key=value entries. The object is
 * loaded with Open, read with GetValue, changed with SetValue, DeleteKey, DeleteSection and
 * CopySection, and saved with Write. Section and key lookups ignore case, but SetValue matches
 * keys exactly. Lines are taken as they stand, headers count only in the first column, and long
 * lines are split at a fixed length. Write emits CRLF lines with a blank line after each section,
 * and when it fails it leaves an existing file untouched.
 */
#include <pktools/pktools.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>

#include "PkTestTempDir.h"

namespace {

// Loads text (written as it stands) into a fresh object.
CPkConfigFile Load(const CPkTestTempDir& dir, const std::string& bytes) {
    // Every call overwrites the same load.ini, so a later Load in one test replaces the earlier
    // file.
    std::string name = dir / "load.ini";
    CPkTestTempDir::WriteBytes(name, bytes);
    CPkConfigFile config;
    EXPECT_TRUE(config.Open(name.c_str()));
    return config;
}

CPkString Value(CPkConfigFile& config, const char* section, const char* key) {
    // 'unset' marks a string that GetValue left alone; a found section with a missing key sets it
    // to empty instead.
    CPkString value("unset");
    config.GetValue(section, key, value);
    return value;
}

} // namespace

TEST(PkConfigFile, SectionsMergeWithoutRegardToCase) {
    CPkTestTempDir dir;
    // '[A]' and '[a]' become one section, which keeps the first spelling.
    CPkConfigFile config = Load(dir, "[A]\r\nx=1\r\n[a]\r\ny=2\r\n");
    ASSERT_EQ(config.NumberOfSections(), 1);
    EXPECT_STREQ(config.GetSectionAt(0)->m_Name, "A");
    EXPECT_STREQ(Value(config, "a", "X"), "1");
    EXPECT_STREQ(Value(config, "A", "y"), "2");
    // An index past the end yields null.
    EXPECT_EQ(config.GetSectionAt(1), nullptr);
}

TEST(PkConfigFile, LinesAreTakenAsTheyStand) {
    CPkTestTempDir dir;
    CPkConfigFile config = Load(dir, "early=lost\n[S]\nkey = value \t\nk=a=b\n  [T]\n#x=1\n"
                                     "noequals\n\n[ spaced ]\nv=\n");
    // The key keeps its space before '=', and the value keeps its leading space.
    EXPECT_STREQ(Value(config, "S", "key "), " value") << "trailing white space goes, inner stays";
    EXPECT_STREQ(Value(config, "S", "k"), "a=b");
    // '#x=1' is not stored: an empty string, not 'unset', means the section exists but the key
    // does not.
    EXPECT_STREQ(Value(config, "S", "#x"), "");
    EXPECT_STREQ(Value(config, "T", "x"), "unset") << "an indented header is no header";
    EXPECT_STREQ(Value(config, " spaced ", "v"), "");
    EXPECT_STREQ(Value(config, "S", "early"), "") << "entries before any section are dropped";
    // Only S and ' spaced ' exist, and the second name keeps its spaces; lines without '=' add
    // nothing, so S holds just 'key ' and 'k'.
    EXPECT_EQ(config.NumberOfSections(), 2);
    EXPECT_EQ(config.GetSectionAt(0)->m_Entries.GetSize(), 2);
}

TEST(PkConfigFile, ANulByteEndsItsLineSoWhatIsHeldCanBeWrittenBack) {
    CPkTestTempDir dir;
    // The explicit length keeps the NUL bytes in the string. '[A' ends at its NUL without a
    // closing bracket, so it opens no section and 'k=1' is dropped.
    CPkConfigFile config = Load(dir, std::string("[A\0x]\nk=1\n[B]\nk=v\0junk\n", 23));
    ASSERT_EQ(config.NumberOfSections(), 1);
    EXPECT_STREQ(Value(config, "B", "k"), "v");
    // A length of 1 shows that nothing after the NUL is held.
    EXPECT_EQ(Value(config, "B", "k").GetLength(), 1);
}

TEST(PkConfigFile, ARepeatedKeyKeepsItsPlaceAndTheLastValue) {
    CPkTestTempDir dir;
    CPkConfigFile config = Load(dir, "[S]\na=1\nb=2\na=3\n");
    const CPkConfigFile::Section* s = config.GetSectionAt(0);
    // There are two entries, not three: the second 'a' replaced the value in the first one's slot.
    ASSERT_EQ(s->m_Entries.GetSize(), 2);
    EXPECT_STREQ(s->m_Entries[0]->m_Key, "a");
    EXPECT_STREQ(s->m_Entries[0]->m_Value, "3");
}

TEST(PkConfigFile, LinesLongerThan5118BytesContinueAsTheNextLine) {
    CPkTestTempDir dir;
    std::string value(6000, 'v');
    // The line splits after 5118 bytes. 'k=' takes 2 of them, leaving 5116 'v' for the value, and
    // the other 884 'v' followed by '=tail' form a new line with those 'v' as its key.
    CPkConfigFile config = Load(dir, "[S]\nk=" + value + "=tail\n");
    EXPECT_EQ(std::string(Value(config, "S", "k")), std::string(5116, 'v'));
    EXPECT_EQ(Value(config, "S", std::string(884, 'v').c_str()), "tail");
}

TEST(PkConfigFile, GetValueTouchesTheVariableOnlyWhereItShould) {
    CPkConfigFile config;
    config.SetValue("S", "n", "42abc");
    config.SetValue("S", "empty", "");
    EXPECT_STREQ(Value(config, "missing", "n"), "unset");
    // A missing section leaves the string alone, while a missing key in an existing section
    // empties it.
    EXPECT_STREQ(Value(config, "S", "missing"), "");
    int number = 7;
    config.GetValue("missing", "n", number);
    config.GetValue("S", "missing", number);
    // For an int, an empty value also leaves the variable alone.
    config.GetValue("S", "empty", number);
    EXPECT_EQ(number, 7);
    // The key lookup ignores case, and '42abc' reads as 42 from its leading digits.
    config.GetValue("S", "N", number);
    EXPECT_EQ(number, 42);
    config.SetValue("S", "neg", -5);
    // SetValue with an int stores its decimal text.
    EXPECT_STREQ(Value(config, "S", "neg"), "-5");
}

TEST(PkConfigFile, SetValueComparesKeysExactlyButLookupsIgnoreCase) {
    CPkTestTempDir dir;
    CPkConfigFile config = Load(dir, "[S]\nKEY=0\n");
    // Section 's' finds 'S', but 'Key' differs from 'KEY', so a second entry is appended.
    config.SetValue("s", "Key", "1");
    ASSERT_EQ(config.NumberOfSections(), 1);
    EXPECT_EQ(config.GetSectionAt(0)->m_Entries.GetSize(), 2);
    // The lookup returns the first match that ignores case, 'KEY'.
    EXPECT_STREQ(Value(config, "S", "key"), "0");
    // DeleteKey removes that first match, after which 'Key' is found.
    config.DeleteKey("S", "key");
    EXPECT_STREQ(Value(config, "S", "key"), "1");
    // Deleting absent keys or sections changes nothing.
    config.DeleteKey("S", "nothing");
    config.DeleteKey("none", "key");
    config.DeleteSection("S");
    EXPECT_EQ(config.NumberOfSections(), 0);
}

TEST(PkConfigFile, CopiesOwnTheirSections) {
    CPkConfigFile a;
    a.SetValue("S", "k", "1");
    a.SetValue("T", "k", "2");
    CPkConfigFile b(a);
    a.SetValue("S", "k", "changed");
    // b must survive both the change to a and a's Clear.
    a.Clear();
    EXPECT_STREQ(Value(b, "S", "k"), "1");
    CPkConfigFile c;
    c.SetValue("S", "k", "old");
    c.SetValue("U", "k", "3");
    // Assignment replaces c's sections, so its own 'U' is gone.
    c = b;
    EXPECT_EQ(c.NumberOfSections(), 2);
    EXPECT_STREQ(Value(c, "U", "k"), "unset");

    c.SetValue("S", "extra", "x");
    // The lookup of 's' ignores case; b's section is deleted and c's appended under the name
    // passed.
    b.CopySection(c, "s");
    EXPECT_STREQ(b.GetSectionAt(1)->m_Name, "s") << "deleted and appended at the end";
    EXPECT_STREQ(Value(b, "S", "extra"), "x");
    b.CopySection(b, "T");
    EXPECT_STREQ(Value(b, "T", "k"), "2") << "copying a section onto itself keeps it";
    // a was cleared, so copying its missing 'T' removes b's 'T'.
    b.CopySection(a, "T");
    EXPECT_STREQ(Value(b, "T", "k"), "unset");
}

TEST(PkConfigFile, WrittenFormHasCrLfAndReadsBack) {
    CPkTestTempDir dir;
    std::string name = dir / "w.ini";
    CPkConfigFile config;
    config.SetValue("Projekt", "Name", "M\xFCller");
    config.SetValue("Projekt", "Pfad", "/a=b");
    config.SetValue("Leer", "x", "");
    ASSERT_TRUE(config.Write(name.c_str()));
    // Every line ends in CRLF and each section is followed by a blank line; '=' and the high byte
    // inside values are written as they are.
    EXPECT_EQ(CPkTestTempDir::ReadBytes(name),
              "[Projekt]\r\nName=M\xFCller\r\nPfad=/a=b\r\n\r\n[Leer]\r\nx=\r\n\r\n");
    CPkConfigFile again;
    ASSERT_TRUE(again.Open(name.c_str()));
    EXPECT_STREQ(Value(again, "projekt", "pfad"), "/a=b");
    // A missing file makes Open fail without clearing what the object holds.
    EXPECT_FALSE(again.Open((dir / "missing.ini").c_str()));
    EXPECT_EQ(again.NumberOfSections(), 2) << "a failed open keeps what is held";
    EXPECT_FALSE(config.Write((dir / "no/such/dir.ini").c_str()));
}

TEST(PkConfigFile, AFailedWriteLeavesTheOldFileWhole) {
    CPkTestTempDir dir;
    std::string name = dir / "keep.ini";
    CPkTestTempDir::WriteBytes(name, "[Old]\r\nk=v\r\n");
    CPkConfigFile config;
    // 2000 entries push the output far past the 4096-byte limit set below.
    for (int i = 0; i < 2000; ++i)
        config.SetValue("New", CPkString(i), "a value long enough to pass the limit");

    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    // SIGXFSZ is ignored, so exceeding the limit makes the write fail instead of ending the
    // process.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    bool written = config.Write(name.c_str());
    // The limit is restored at once, so the checks below can read files.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    // The old contents are still there byte for byte.
    EXPECT_EQ(CPkTestTempDir::ReadBytes(name), "[Old]\r\nk=v\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
        << "no temporary file left";
}
