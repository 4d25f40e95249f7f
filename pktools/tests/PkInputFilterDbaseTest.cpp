// dBase III and dBase II tables, built byte by byte and written by shapelib's tools.
#include <gtest/gtest.h>

#include <cstdlib>

#include "PkReaderTestUtil.h"

namespace {

// One column for the table builders below; both store the name in 11 bytes, cutting or
// zero-padding it, and the width in a single byte, so only widths 0 to 255 survive.
struct SField {
    std::string name;
    char type;
    int length;
};

// Appends the low 16 bits of value, low byte first: 0x1234 becomes 0x34 then 0x12.
void Put16(std::string& out, int value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Writes 32 bits as two Put16 calls, low half first, so 1000 becomes E8 03 00 00.
void Put32(std::string& out, unsigned long value) {
    Put16(out, static_cast<int>(value & 0xFFFF));
    Put16(out, static_cast<int>(value >> 16));
}

// The record length as the header holds it: one deletion-flag byte plus every field width, so
// kNameOrt gives 1 + 8 + 6 = 15.
int RecordLength(const std::vector<SField>& fields) {
    int length = 1;
    for (const SField& f : fields)
        length += f.length;
    return length;
}

// A dBase III table; each record is given with its deletion flag. count < 0: the real count.
std::string Dbase3(const std::vector<SField>& fields, const std::vector<std::string>& records,
                   long count = -1, unsigned char version = 0x03) {
    // The 32-byte header holds the version byte, three fixed bytes, the 32-bit record count at
    // offset 4, the header length at offset 8, the record length at offset 10 and 20 zero bytes;
    // tests below patch offsets 10 and 11.
    std::string out(1, static_cast<char>(version));
    out += "\x7E\x0C\x07";
    Put32(out, static_cast<unsigned long>(count < 0 ? static_cast<long>(records.size()) : count));
    // The header length covers the 32-byte header, 32 bytes per descriptor and the terminator
    // byte: 97 for the two fields of kNameOrt, which is where the first record begins.
    Put16(out, 32 + 32 * static_cast<int>(fields.size()) + 1);
    Put16(out, RecordLength(fields));
    out += std::string(20, '\0');
    // Each descriptor is 32 bytes: 11 name bytes, the type, four zeros, the width byte at offset
    // 16 and 15 zeros.
    for (const SField& f : fields) {
        std::string descriptor = f.name;
        descriptor.resize(11, '\0');
        descriptor += f.type;
        descriptor += std::string(4, '\0');
        descriptor += static_cast<char>(f.length);
        descriptor += std::string(15, '\0');
        out += descriptor;
    }
    // A terminator closes the descriptor list; records are appended as given, with no padding to
    // the record length, so a short record string yields a cut file.
    out += '\x0D';
    for (const std::string& r : records)
        out += r;
    return out;
}

// A dBase II table: 8-byte header, 16-byte descriptors, records from byte 521.
std::string Dbase2(const std::vector<SField>& fields, const std::vector<std::string>& records) {
    // Bytes 1 and 2 hold the 16-bit record count and bytes 6 and 7 the record length; unlike
    // Dbase3, the count is always the real number of records.
    std::string out(1, '\x02');
    Put16(out, static_cast<int>(records.size()));
    out += "\x07\x0C\x7E";
    Put16(out, RecordLength(fields));
    // Each 16-byte descriptor holds 11 name bytes, the type, the width and three zeros.
    for (const SField& f : fields) {
        std::string descriptor = f.name;
        descriptor.resize(11, '\0');
        descriptor += f.type;
        descriptor += static_cast<char>(f.length);
        descriptor += std::string(3, '\0');
        out += descriptor;
    }
    out += '\x0D';
    // Zero-pads header and descriptors so that records start at byte 521 whatever the field count.
    out.resize(521, '\0');
    for (const std::string& r : records)
        out += r;
    return out;
}

// Records for these two character fields are 15 bytes: the flag, 8 name bytes and 6 place bytes.
const std::vector<SField> kNameOrt = {{"NAME", 'C', 8}, {"ORT", 'C', 6}};

class PkDbase : public ::testing::Test {
protected:
    // Writes the bytes to the fixture's single file and initialises the reader from it; a second
    // call overwrites the file, so one reader can be initialised again on new content.
    template <class Reader> void Open(Reader& reader, const std::string& bytes) {
        CPkTestTempDir::WriteBytes(m_Name, bytes);
        reader.Init(m_Name.c_str());
    }
    // The code of the exception Init throws, 0 when it throws none.
    template <class Reader> int InitError(Reader& reader, const std::string& bytes) {
        try {
            Open(reader, bytes);
        } catch (CPkException* e) {
            CPkExceptionGuard guard(e);
            return e->Errno();
        }
        return 0;
    }
    // m_Dir is declared before m_Name, so it is constructed first and m_Name can be built from it.
    CPkTestTempDir m_Dir;
    std::string m_Name = m_Dir / "t.dbf";
};

} // namespace

TEST_F(PkDbase, DeletedRecordsAreSkippedButCounted) {
    CPkInputFilterDbase34 r;
    // A trailing 0x1A byte follows the last record; the count of 3 includes the record flagged
    // with '*', which ReadRows leaves out.
    Open(r, Dbase3(kNameOrt, {" Meier   Bonn  ", "*Alt     Weg   ", " Krause  Jena  "}) + "\x1A");
    EXPECT_EQ(r.NumRows(), 3);
    EXPECT_EQ(r.NumCols(), 2);
    EXPECT_TRUE(r.GetFirstRowHasNames());
    EXPECT_EQ(ColNameOf(r, 1), "ORT");
    EXPECT_EQ(ReadRows(r), (Rows{{"Meier", "Bonn"}, {"Krause", "Jena"}}));
    EXPECT_EQ(ValueOf(r, 0), "") << "blank after the end";
    // AbsoluteRow(1) lands on Krause, the record behind the deleted one; a negative column counts
    // from the end, so -2 of two columns is column 0, and column 2 lies outside.
    ASSERT_TRUE(r.AbsoluteRow(1));
    EXPECT_EQ(ValueOf(r, 0), "Krause");
    EXPECT_EQ(ValueOf(r, -2), "Krause");
    EXPECT_EQ(ValueOf(r, 2), "");
}

TEST_F(PkDbase, ValuesAreTrimmedConvertedAndMemosNamed) {
    CPkInputFilterDbase34 r;
    std::string text = "  Text \x81";
    // The name is padded with blanks to its 20-byte width, so the record is 1 + 20 + 10 = 31
    // bytes, matching the record length; the expected value loses its leading and trailing blanks.
    text.resize(20, ' ');
    Open(r, Dbase3({{"NAM\x81", 'C', 20}, {"NOTIZ", 'M', 10}}, {" " + text + "0000000001"}));
    EXPECT_EQ(ColNameOf(r, 0), "NAMü"_cp) << "field names come from the DOS code page";
    ASSERT_TRUE(r.FirstRow());
    EXPECT_EQ(ValueOf(r, 0), "Text ü"_cp);
    // The memo column yields a fixed text instead of its ten stored bytes; its offset of 20 counts
    // only the preceding 20-byte field, not the deletion flag.
    EXPECT_EQ(ValueOf(r, 1), "Memo Feld");
    EXPECT_EQ(r.Field(1)->type, 'M');
    EXPECT_EQ(r.Field(1)->offset, 20);
}

TEST_F(PkDbase, WrongVersionsAreRejected) {
    CPkInputFilterDbase34 r3;
    // Version bytes 0x8B and 0x30 are refused with code 15 and 0x83 is accepted; the table has no
    // records, so FirstRow fails.
    EXPECT_EQ(InitError(r3, Dbase3(kNameOrt, {}, -1, 0x8B)), 15);
    EXPECT_EQ(InitError(r3, Dbase3(kNameOrt, {}, -1, 0x30)), 15);
    EXPECT_EQ(InitError(r3, Dbase3(kNameOrt, {}, -1, 0x83)), 0) << "with memo file";
    EXPECT_FALSE(r3.FirstRow());
    CPkInputFilterDbase2 r2;
    // The dBase II reader refuses a dBase III table with code 17 and keeps no columns from the
    // failed attempt.
    EXPECT_EQ(InitError(r2, Dbase3(kNameOrt, {})), 17);
    EXPECT_FALSE(r2.File()->IsOpen()) << "a failed Init closes the file";
    EXPECT_EQ(r2.NumCols(), 0);
}

TEST_F(PkDbase, CutHeadersAndDescriptorListsAreReadErrors) {
    CPkInputFilterDbase34 r;
    std::string table = Dbase3(kNameOrt, {" Meier   Bonn  "});
    // The cuts fall inside the 32-byte header, inside the second descriptor (72 bytes) and after
    // both descriptors but before the 0x0D terminator (96 bytes); each gives code 12.
    EXPECT_EQ(InitError(r, table.substr(0, 20)), 12);
    EXPECT_EQ(InitError(r, table.substr(0, 32 + 40)), 12) << "descriptor list without terminator";
    EXPECT_EQ(InitError(r, table.substr(0, 32 + 64)), 12);
    // 97 bytes end exactly at the terminator: Init succeeds and the header's count of 1 shrinks to
    // 0.
    EXPECT_EQ(InitError(r, table.substr(0, 32 + 65)), 0) << "a table ending with the terminator";
    EXPECT_FALSE(r.FirstRow());
    EXPECT_EQ(r.NumRows(), 0) << "the header's count is limited to what the file holds";
    CPkInputFilterDbase2 r2;
    // Two bytes cannot hold the 8-byte dBase II header, and an 8-byte header followed by four
    // bytes of a 16-byte descriptor is cut as well; both give code 16.
    EXPECT_EQ(InitError(r2, std::string("\x02\x01", 2)), 16);
    EXPECT_EQ(InitError(r2, std::string("\x02\x01\x00\x07\x0c\x7e\x05\x00", 8) + "NAME"), 16);
}

TEST_F(PkDbase, HeaderPromisingMoreRecordsThanTheFileHolds) {
    CPkInputFilterDbase34 r;
    // The header claims 1000 records, but the file holds one complete 15-byte record and 11 bytes
    // of a second, so only one is counted and row 5 does not exist.
    Open(r, Dbase3(kNameOrt, {" Meier   Bonn  ", " Krause  Je"}, 1000));
    EXPECT_EQ(r.NumRows(), 1);
    EXPECT_EQ(ReadRows(r), (Rows{{"Meier", "Bonn"}}));
    EXPECT_FALSE(r.AbsoluteRow(5));
}

TEST_F(PkDbase, DamagedLayoutsNeitherLoopNorReadBeyondTheRecord) {
    CPkInputFilterDbase34 r;
    std::string zeroLength = Dbase3(kNameOrt, {"*xxxxxxxxxxxxxx"});
    // Offsets 10 and 11 hold the record length, so zeroing both makes it 0.
    zeroLength[10] = zeroLength[11] = 0;
    Open(r, zeroLength);
    EXPECT_FALSE(r.FirstRow()) << "a record length of 0 reads nothing";
    std::string tooShort = Dbase3(kNameOrt, {" Meier   Bonn  ", " Krause  Jena  "});
    tooShort[10] = 9; // the record length no longer holds the second field
    // With a length of 9, a record holds the flag and the 8 name bytes; the place field lies
    // beyond it and reads empty, and reading goes on in 9-byte steps, so only the first row is
    // checked.
    Open(r, tooShort);
    Rows rows = ReadRows(r);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0][0], "Meier");
    EXPECT_EQ(rows[0][1], "");
}

TEST_F(PkDbase, DbaseTwoTables) {
    CPkInputFilterDbase2 r;
    Open(r, Dbase2(kNameOrt, {" Meier   Bonn  ", "*Alt     Weg   ", " Krause  Jena  "}));
    // dBase II reports filter type 1 and a header length of 521, the fixed start of its records.
    EXPECT_EQ(r.InputFilterType(), 1);
    EXPECT_EQ(r.HeaderLen(), 521);
    EXPECT_EQ(r.NumRows(), 3);
    EXPECT_EQ(ReadRows(r), (Rows{{"Meier", "Bonn"}, {"Krause", "Jena"}}));
    std::vector<std::string> lines;
    CPkString line;
    // StartDescription fills the first line and NextDescription each following one; an empty line
    // ends the list.
    for (r.StartDescription(line); !line.IsEmpty(); r.NextDescription(line))
        lines.push_back(static_cast<const char*>(line));
    EXPECT_EQ(lines, (std::vector<std::string>{"Zeichensatz ascii", "Dbase II", "Spalten: 2",
                                               "Spalte 1, Name NAME, Typ C, L\x84nge 8",
                                               "Spalte 2, Name ORT, Typ C, L\x84nge 6"}));
}

TEST_F(PkDbase, TablesWrittenByShapelib) {
    // command -v looks for both tools on the PATH; without them the test is skipped instead of
    // failing.
    if (std::system("command -v dbfcreate >/dev/null && command -v dbfadd >/dev/null") != 0)
        GTEST_SKIP() << "shapelib's dbfcreate/dbfadd are not installed";
    // The name is passed in the DOS code page, as dBase files hold their text.
    std::string cmd = "cd '" + m_Dir.Path() + "' && dbfcreate s.dbf -s NAME 20 -n PLZ 5 0 -s ORT 30 && " +
                      "dbfadd s.dbf \"$(printf 'M\\201ller')\" 12345 Koeln && dbfadd s.dbf Schmidt 99 Bonn";
    // dbfcreate makes a 20-byte character NAME, a 5-digit numeric PLZ with no decimals and a
    // 30-byte ORT, and each dbfadd appends one record.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    CPkInputFilterDbase34 r;
    // Init reports failure by throwing, so a file it cannot read ends the test through the
    // exception.
    r.Init((m_Dir / "s.dbf").c_str());
    EXPECT_EQ(r.NumRows(), 2);
    EXPECT_EQ(ColNameOf(r, 2), "ORT");
    Rows rows = ReadRows(r);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "Müller"_cp);
    EXPECT_EQ(rows[0][1], "12345");
    // The numeric column comes back as its digits alone, without the blanks that pad it to width
    // 5, as "99" shows.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"Schmidt", "99", "Bonn"}));
}
