/*
 * Checks dBase II and III output: how numeric, character, date and logical values are padded, cut
 * or filled with stars; the header layout and record counts; the limits on field types, lengths
 * and counts; and that a config file keeps the field list. Fields and MakeFilter build a filter
 * from plain specs. FirstRecord writes one record to a temporary file and cuts out its field
 * bytes, using the filter's header size and record length. PeerRecord, RunPeerScript and dbfdump
 * compare the file with what separate readers print, and ThisYear gives the current UTC year for
 * the peer's year field.
 */
#include <pktools/PkCp1252.h>
#include <pktools/pktools.h>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>

#include "PkOutputTestSupport.h"
#include "PkTestTempDir.h"

namespace {

struct CFieldSpec {
    const char* name;
    char type;
    int length;
    int decimals;
};

CPkArray<CDbaseField, CDbaseField&> Fields(const std::vector<CFieldSpec>& specs) {
    CPkArray<CDbaseField, CDbaseField&> fields;
    for (const CFieldSpec& wanted : specs) {
        CDbaseField field;
        field.Name(wanted.name);
        field.Type(wanted.type);
        field.Length(wanted.length);
        field.Decimals(wanted.decimals);
        fields.Add(field);
    }
    return fields;
}

template <class Filter> std::unique_ptr<Filter> MakeFilter(const std::vector<CFieldSpec>& specs) {
    auto filter = std::make_unique<Filter>();
    CPkArray<CDbaseField, CDbaseField&> fields = Fields(specs);
    filter->SetArray(&fields);
    return filter;
}

// The record bytes after the deletion flag of the first record.
std::string FirstRecord(CPkOutputFilterDbase& filter, const std::vector<std::string>& values) {
    CPkTestTempDir dir;
    std::string path = dir / "one.dbf";
    EXPECT_TRUE(WriteRowsToFile(filter, path, {values}));
    std::string bytes = CPkTestTempDir::ReadBytes(path);
    // The +1 skips the deletion flag, and the -1 leaves just the field bytes of the record length.
    return bytes.substr(filter.GetHeaderSize() + 1, filter.GetRecordLength() - 1);
}

// What the peer reader prints for one record: the flag and the fields' bytes in hex.
std::string PeerRecord(const std::vector<std::string>& fields) {
    // The space is the dBase flag of a record that is not deleted.
    std::string line = " ";
    for (const std::string& field : fields)
        line += "|" + Hex(field);
    return line + "\n";
}

bool Throws(const std::function<void()>& action, std::string& message) {
    try {
        action();
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        message = e->Message();
        return true;
    }
    return false;
}

int ThisYear() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return 1900 + utc.tm_year;
}

} // namespace

TEST(PkOutputFilterDbase, NumbersAreRightAlignedWithAPointAndStarsWhenTheyDoNotFit) {
    auto filter = MakeFilter<CPkOutputFilterDbase3>({{"BETRAG", 'N', 6, 2}, {"ANZAHL", 'N', 4, 0}});
    // BETRAG (N 6,2) reads the comma as the decimal point and writes '  3.50' in six places.
    // '42abc' keeps its leading number, written as 42 in four places.
    EXPECT_EQ(FirstRecord(*filter, {"3,5", "42abc"}), "  3.50  42");
    EXPECT_EQ(FirstRecord(*filter, {"-0.125", " -7"}), " -0.12  -7");
    // Empty or non-numeric values are written as zero.
    EXPECT_EQ(FirstRecord(*filter, {"", "x"}), "  0.00   0");
    // 1234.5 needs seven places with two decimals, one more than 6, and 12345 needs five of 4.
    // Both fields become stars, which are written for any number that does not fit.
    EXPECT_EQ(FirstRecord(*filter, {"1234.5", "12345"}), "**********");
    EXPECT_EQ(FirstRecord(*filter, {"1e999", "99999999999999999999999"}), "**********");
}

TEST(PkOutputFilterDbase, TextFieldsAreCutOrFilledAndWrittenInTheDosCodePage) {
    auto filter = MakeFilter<CPkOutputFilterDbase3>(
        {{"NAME", 'C', 6, 0}, {"DATUM", 'D', 8, 0}, {"AKTIV", 'L', 1, 0}, {"ORT", 'c', 4, 0}});
    // NAME is cut to six characters, the date keeps its eight digits, 'TRUE' becomes 'T', and the
    // lower-case 'c' type acts as 'C'. Umlauts are written as DOS code page bytes.
    EXPECT_EQ(FirstRecord(*filter, {"Müller-Lüdenscheidt"_cp, "20240131", "TRUE", "Köln"_cp}),
              "M\x81ller2024013"
              "1TK\x94ln");
    // Empty values of every type are written as spaces: 6 + 8 + 1 + 4 = 19 bytes, that is 'Ab' and
    // 17 spaces.
    EXPECT_EQ(FirstRecord(*filter, {"Ab", "", "", ""}), "Ab" + std::string(17, ' '));
    int len = 0;
    char type = 0;
    filter->GetLengthAndType(3, len, type);
    EXPECT_EQ(type, 'C') << "types are kept in capitals";
}

TEST(PkOutputFilterDbase, Dbase2FileHasTheFixedHeaderAndTheRecordCount) {
    CPkTestTempDir dir;
    std::string path = dir / "zwei.dbf";
    auto filter = MakeFilter<CPkOutputFilterDbase2>({{"PLZ", 'C', 5, 0}, {"MENGE", 'N', 5, 1}});
    ASSERT_TRUE(WriteRowsToFile(*filter, path, {{"12345", "1,5"}, {"0815", "22"}, {"", ""}}));
    std::string bytes = CPkTestTempDir::ReadBytes(path);
    // The fixed dBase II header takes 521 bytes, and each record takes 1 flag + 5 + 5 = 11 bytes.
    ASSERT_EQ(bytes.size(), 521u + 3 * 11);
    // Version byte 2, then the record count 3 in two bytes.
    EXPECT_EQ(bytes.substr(0, 3), std::string("\x02\x03\x00", 3));
    // Field descriptors of 16 bytes start at offset 8, so after two fields the terminator sits at
    // 8 + 2 * 16 = 40.
    EXPECT_EQ(bytes[8 + 2 * 16], '\x0D');

    std::string peer = RunPeerScript("read_dbf.py", "'" + path + "'");
    std::string expected = "version=2 records=3 header=521 reclen=11 year=" + std::to_string(ThisYear()) +
                           "\nfield PLZ C 5 0\nfield MENGE N 5 1\n" + PeerRecord({"12345", "  1.5"}) +
                           PeerRecord({"0815 ", " 22.0"}) + PeerRecord({"     ", "  0.0"});
    EXPECT_EQ(peer, expected);
}

TEST(PkOutputFilterDbase, Dbase3FileIsReadByPeerReaders) {
    CPkTestTempDir dir;
    std::string path = dir / "drei.dbf";
    auto filter = MakeFilter<CPkOutputFilterDbase3>(
        {{"NAME", 'C', 12, 0}, {"PLZ", 'C', 5, 0}, {"BETRAG", 'N', 8, 2}, {"GEPRUEFT", 'L', 1, 0}});
    ASSERT_TRUE(
        WriteRowsToFile(*filter, path, {{"Meier", "10115", "19,99", "T"}, {"Groß"_cp, "80331", "-3", "F"}}));
    std::string bytes = CPkTestTempDir::ReadBytes(path);
    // The header is 32 bytes, plus 32 per field and one terminator, which gives 161. Records take
    // 1 + 12 + 5 + 8 + 1 = 27 bytes.
    EXPECT_EQ(bytes.size(), 33u + 4 * 32 + 2 * 27) << "no end-of-file byte";

    std::string peer = RunPeerScript("read_dbf.py", "'" + path + "'");
    std::string expected =
        "version=3 records=2 header=161 reclen=27 year=" + std::to_string(ThisYear()) +
        "\nfield NAME C 12 0\nfield PLZ C 5 0\nfield BETRAG N 8 2\nfield GEPRUEFT L 1 0\n" +
        PeerRecord({"Meier       ", "10115", "   19.99", "T"}) +
        PeerRecord({"Gro\xE1        ", "80331", "   -3.00", "F"});
    EXPECT_EQ(peer, expected);

    std::string header = RunProgram("dbfdump -h '" + path + "'");
    EXPECT_NE(header.find("Field 0: Type=C/String, Title=`NAME', Width=12, Decimals=0"), std::string::npos)
        << header;
    EXPECT_NE(header.find("Field 2: Type=N/Double, Title=`BETRAG', Width=8, Decimals=2"), std::string::npos)
        << header;
    EXPECT_NE(header.find("Field 3: Type=L/"), std::string::npos) << header;
    std::string raw = RunProgram("dbfdump -r '" + path + "'");
    EXPECT_NE(raw.find("\nMeier        10115 19.99    T"), std::string::npos) << raw;
    EXPECT_NE(raw.find("\nGro\xE1         80331 -3.00    F"), std::string::npos) << raw;
}

TEST(PkOutputFilterDbase, OnlyCharacterDateLogicalAndNumericFieldsAreAccepted) {
    auto filter = MakeFilter<CPkOutputFilterDbase3>({{"A", 'C', 3, 0}, {"B", 'N', 4, 0}});
    std::string message;
    // 'M' is refused, and the message numbers fields from one, so index 1 is 'Feld 2'.
    EXPECT_TRUE(Throws([&] { filter->SetLengthAndType(1, 10, 'M'); }, message));
    EXPECT_NE(message.find("dBase-Feldtyp wird nicht unterstützt"_cp), std::string::npos) << message;
    EXPECT_NE(message.find("Feld 2"), std::string::npos) << message;
    EXPECT_TRUE(Throws([&] { filter->SetLengthAndType(0, 256, 'C'); }, message));
    EXPECT_NE(message.find("Länge 256"_cp), std::string::npos) << message;

    CPkArray<CDbaseField, CDbaseField&> bad = Fields({{"X", 'C', 1, 0}, {"Y", 'F', 5, 2}});
    // One unsupported type refuses the whole array.
    EXPECT_TRUE(Throws([&] { filter->SetArray(&bad); }, message));

    CDbaseField kept;
    filter->GetFieldDesc(1, kept);
    EXPECT_EQ(filter->NumCols(), 2) << "a refused change changes nothing";
    EXPECT_EQ(kept.Type(), 'N');
    EXPECT_EQ(kept.Length(), 4);
    // The record length is still 1 + 3 + 4 = 8.
    EXPECT_EQ(filter->GetRecordLength(), 8);
}

TEST(PkOutputFilterDbase, FieldCountIsLimitedByTheHeader) {
    std::string message;
    CPkOutputFilterDbase2 two;
    // dBase II takes at most 32 fields; 33 throws and the count stays 32.
    EXPECT_NO_THROW(two.NumCols(32));
    EXPECT_TRUE(Throws([&] { two.NumCols(33); }, message));
    EXPECT_NE(message.find("33 Felder"), std::string::npos) << message;
    EXPECT_EQ(two.NumCols(), 32);

    CPkOutputFilterDbase3 three;
    EXPECT_TRUE(Throws([&] { three.NumCols(156); }, message));
    three.NumCols(155);
    for (int i = 0; i < 155; ++i)
        three.SetLengthAndType(i, 1, 'C');
    // 33 + 32 * 155 = 4993 bytes, and records take 1 + 155 = 156.
    EXPECT_EQ(three.GetHeaderSize(), 33 + 32 * 155);

    CPkTestTempDir dir;
    std::string path = dir / "breit.dbf";
    ASSERT_TRUE(WriteRowsToFile(three, path, {{"a"}}));
    std::string peer = RunPeerScript("read_dbf.py", "'" + path + "'");
    EXPECT_EQ(peer.rfind("version=3 records=1 header=4993 reclen=156", 0), 0u) << peer;
}

TEST(PkOutputFilterDbase, Dbase2RefusesRecordsBeyondItsCount) {
    CPkTestTempDir dir;
    std::string path = dir / "voll.dbf";
    auto filter = MakeFilter<CPkOutputFilterDbase2>({{"N", 'C', 1, 0}});
    filter->UseFile(new CPkFile(path.c_str(), CPkFile::write | CPkFile::create | CPkFile::binary), true);
    // 65535 records fill the two-byte count, so the next WriteRow is refused. The file ends up 521
    // + 65535 * 2 bytes long.
    for (int i = 0; i < 65535; ++i)
        ASSERT_TRUE(filter->WriteRow());
    EXPECT_FALSE(filter->WriteRow());
    filter->ReleaseFile();
    std::string bytes = CPkTestTempDir::ReadBytes(path);
    EXPECT_EQ(bytes.substr(1, 2), "\xFF\xFF");
    EXPECT_EQ(bytes.size(), 521u + 65535 * 2);
}

TEST(PkOutputFilterDbase, HeaderIsWrittenOnAttachAndCompletedOnRelease) {
    CPkTestTempDir dir;
    std::string path = dir / "kopf.dbf";
    auto filter = MakeFilter<CPkOutputFilterDbase3>({{"ORT", 'C', 4, 0}});
    CPkFile file(path.c_str(), CPkFile::write | CPkFile::create | CPkFile::binary);
    filter->UseFile(&file, false);
    file.Flush();
    // UseFile writes the header at once: 32 + 32 + 1 = 65 bytes for one field.
    EXPECT_EQ(CPkTestTempDir::ReadBytes(path).size(), 65u);
    EXPECT_TRUE(filter->WriteHeader()) << "already written";

    // The name is set after the header was written and still reaches the file on release. It is
    // cut to ten bytes, left untranslated, and followed by a zero.
    filter->ColumnName(0, "STADT_ÜBERLANG"_cp);
    filter->Value(0, "Bonn");
    EXPECT_TRUE(filter->WriteRow());
    filter->ReleaseFile();
    file.Close();
    std::string bytes = CPkTestTempDir::ReadBytes(path);
    // Bytes 4 to 7 hold the record count 1.
    EXPECT_EQ(bytes.substr(4, 4), std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(bytes.substr(32, 11), std::string("STADT_\xDC"
                                                "BER\0",
                                                11))
        << "name cut to 10, untranslated";
}

TEST(PkOutputFilterDbase, UnconfiguredOrUnreleasedFilesStayIncomplete) {
    CPkTestTempDir dir;
    std::string path = dir / "leer.dbf";
    CPkOutputFilterDbase3 fresh;
    CPkFile file(path.c_str(), CPkFile::write | CPkFile::create | CPkFile::binary);
    fresh.UseFile(&file, false);
    // With no fields set there is no header size, so neither a header nor a row can be written.
    EXPECT_FALSE(fresh.WriteHeader()) << "no header size before Init";
    EXPECT_FALSE(fresh.WriteRow());
    fresh.ReleaseFile();

    std::string target = dir / "abgebrochen.dbf";
    CPkTestTempDir::WriteBytes(target, "old table");
    {
        auto filter = MakeFilter<CPkOutputFilterDbase3>({{"A", 'C', 1, 0}});
        filter->UseFile(new CPkOutputFile(target.c_str(), CPkFile::write | CPkFile::create | CPkFile::binary),
                        true);
        // An owned CPkOutputFile that is destroyed without ReleaseFile leaves the target as it
        // was.
        filter->WriteRow();
    }
    EXPECT_EQ(CPkTestTempDir::ReadBytes(target), "old table") << "an unfinished table replaces nothing";
}

TEST(PkOutputFilterDbase, FieldsSurviveTheConfigurationFile) {
    CPkConfigFile config;
    auto written = MakeFilter<CPkOutputFilterDbase3>({{"PLZ", 'C', 5, 0}, {"SUMME", 'N', 10, 2}});
    written->WriteConfig(config, "OutputFilter");
    CPkString type;
    // Types are stored per zero-based column, so SUMME's type is under column1_type.
    config.GetValue("OutputFilter", "column1_type", type);
    EXPECT_STREQ(type, "N");

    CPkOutputFilterDbase2 read;
    read.ReadConfig(config, "OutputFilter");
    ASSERT_EQ(read.NumCols(), 2);
    CDbaseField field;
    read.GetFieldDesc(1, field);
    EXPECT_STREQ(field.Name(), "SUMME");
    EXPECT_EQ(field.Type(), 'N');
    EXPECT_EQ(field.Length(), 10);
    EXPECT_EQ(field.Decimals(), 2);
    // The dBase II reader takes the dBase III fields: 1 + 5 + 10 = 16.
    EXPECT_EQ(read.GetRecordLength(), 16);

    config.SetValue("Leer", "columns", 0);
    read.ReadConfig(config, "Leer");
    EXPECT_EQ(read.NumCols(), 2) << "no columns: nothing is read";

    config.SetValue("OutputFilter", "column0_type", "M");
    std::string message;
    // The refused 'M' throws and leaves column 0 as 'C'.
    EXPECT_TRUE(Throws([&] { read.ReadConfig(config, "OutputFilter"); }, message));
    read.GetFieldDesc(0, field);
    EXPECT_EQ(field.Type(), 'C');
}
