/*
 * Exercises CPkFile on real files in a temporary directory: which open requests it refuses and how
 * each mode treats existing content, text-mode line end translation, and line reading with its
 * 5118-byte limit. It also covers 64-bit seeking that serves positions inside the buffer without
 * rereading, code page translation on read and write, failure on a full device, copying, the path
 * helpers and the layout record. Every operation on a closed file returns zero or false. ReadAll
 * reads in fixed blocks until Read reports nothing more, and serves wherever a whole file is
 * compared.
 */
#include <pktools/pktools.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "PkTestTempDir.h"

namespace {

// Read plus binary, so no line end translation.
const int kReadBinary = CPkFile::read | CPkFile::binary;
// Write with create, for output files that start empty.
const int kWriteBinary = CPkFile::write | CPkFile::create | CPkFile::binary;

// Collects everything from the current position in 1000-byte blocks until Read returns 0 or less.
// raw is handed on to Read and skips the code page translation.
std::string ReadAll(CPkFile& file, bool raw = false) {
    std::string out;
    char block[1000];
    for (long n; (n = file.Read(block, sizeof block, raw)) > 0;)
        out.append(block, static_cast<size_t>(n));
    return out;
}

} // namespace

TEST(PkFile, OpenRefusesBadRequestsAndLeavesTheFileClosed) {
    CPkTestTempDir dir;
    std::string name = dir / "a.txt";
    CPkTestTempDir::WriteBytes(name, "x");
    CPkFile file;
    // A null or empty name, text and binary together, and binary without a read or write flag are
    // all refused.
    EXPECT_FALSE(file.Open(nullptr, CPkFile::read));
    EXPECT_FALSE(file.Open("", CPkFile::read));
    EXPECT_FALSE(file.Open(name.c_str(), CPkFile::read | CPkFile::text | CPkFile::binary));
    EXPECT_FALSE(file.Open(name.c_str(), CPkFile::binary));
    // A missing file and a directory fail as well, and so does read plus write on a missing file.
    EXPECT_FALSE(file.Open((dir / "missing").c_str(), CPkFile::read));
    EXPECT_FALSE(file.Open(dir.Path().c_str(), CPkFile::read)) << "a directory is no file";
    EXPECT_FALSE(file.Open((dir / "missing").c_str(), CPkFile::read | CPkFile::write)) << "r+ needs the file";

    ASSERT_TRUE(file.Open(name.c_str(), CPkFile::read));
    EXPECT_STREQ(file.FileName(), name.c_str());
    // A failed open on an already open file first closes it, so the object ends closed with an
    // empty name.
    EXPECT_FALSE(file.Open((dir / "missing").c_str(), CPkFile::read)) << "closes the open file first";
    EXPECT_FALSE(file.IsOpen());
    EXPECT_STREQ(file.FileName(), "");

    char buffer[4];
    CPkString line("kept");
    // On the closed file every call reports nothing done, and ReadString leaves the caller's
    // string as it was.
    EXPECT_EQ(file.Read(buffer, 4), 0);
    EXPECT_EQ(file.Write("x", 1), 0);
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_STREQ(line, "kept");
    EXPECT_EQ(file.Seek(1, CPkFile::begin), 0);
    EXPECT_EQ(file.Tell(), 0);
    EXPECT_EQ(file.GetSize(), 0);
}

TEST(PkFile, OpenModesCreateTruncateOrKeepTheContent) {
    CPkTestTempDir dir;
    std::string name = dir / "m.bin";
    CPkTestTempDir::WriteBytes(name, "0123456789");
    {
        // Read plus write keeps the content. Two bytes are overwritten at offset 2, and a
        // following read carries on at offset 4.
        CPkFile file(name.c_str(), CPkFile::read | CPkFile::write);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_EQ(file.Seek(2, CPkFile::begin), 2);
        EXPECT_EQ(file.Write("ab", 2), 2);
        char buffer[3] = {};
        EXPECT_EQ(file.Read(buffer, 2), 2) << "reading after writing continues behind the written bytes";
        EXPECT_STREQ(buffer, "45");
    }
    EXPECT_EQ(CPkTestTempDir::ReadBytes(name), "01ab456789");
    {
        // Adding create truncates the existing file to zero bytes.
        CPkFile file(name.c_str(), CPkFile::read | CPkFile::write | CPkFile::create);
        EXPECT_EQ(file.GetSize(), 0);
    }
    CPkTestTempDir::WriteBytes(name, "old");
    {
        // Write alone also truncates: the three old bytes give way to the one written, and reading
        // is refused.
        CPkFile file(name.c_str(), CPkFile::write);
        EXPECT_EQ(file.Write("n", 1), 1);
        char c;
        EXPECT_EQ(file.Read(&c, 1), 0) << "write-only";
    }
    EXPECT_EQ(CPkTestTempDir::ReadBytes(name), "n");
}

TEST(PkFile, TextModeHasCrLfOnDiskAndLfInTheProgram) {
    CPkTestTempDir dir;
    std::string name = dir / "t.txt";
    {
        CPkFile file(name.c_str(), CPkFile::write | CPkFile::text);
        // Each LF becomes CR LF on disk, while a lone CR is written unchanged.
        EXPECT_EQ(file.Write("a\nb\rc\n\n", 7), 7);
    }
    EXPECT_EQ(CPkTestTempDir::ReadBytes(name), "a\r\nb\rc\r\n\r\n");
    CPkFile file(name.c_str(), CPkFile::read | CPkFile::text);
    CPkString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_STREQ(line, "a\n");
    // After a\n the position is 3, since the CR before the LF counts although it was dropped from
    // the line.
    EXPECT_EQ(file.Tell(), 3) << "positions count the bytes on disk";
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_STREQ(line, "b\rc\n") << "a lone CR stays";
    file.SeekToBegin();
    EXPECT_EQ(ReadAll(file), "a\nb\rc\n\n");
    CPkFile binary(name.c_str(), kReadBinary);
    EXPECT_EQ(ReadAll(binary), "a\r\nb\rc\r\n\r\n");
}

TEST(PkFile, CrLfSplitByTheBufferEdgeStillReadsAsOneLineEnd) {
    CPkTestTempDir dir;
    std::string name = dir / "edge.txt";
    // 65535 puts the CR on the last of the first 65536 bytes and its LF on the next one. 5117 puts
    // the CR on the last of the 5118 bytes ReadString delivers in one piece, so the pair falls
    // across two calls. Both line reading and block reading must still give a single LF.
    for (size_t crAt : {size_t(65535), size_t(65536 - 8192 + 65535), size_t(5117)}) {
        std::string bytes(crAt, 'x');
        bytes += "\r\nend\r\n";
        CPkTestTempDir::WriteBytes(name, bytes);
        CPkFile file(name.c_str(), CPkFile::read | CPkFile::text);
        std::string lines;
        for (CPkString line; file.ReadString(line);)
            lines += std::string(line, static_cast<size_t>(line.GetLength()));
        EXPECT_EQ(lines, std::string(crAt, 'x') + "\nend\n") << crAt;
        file.SeekToBegin();
        EXPECT_EQ(ReadAll(file), std::string(crAt, 'x') + "\nend\n") << crAt;
    }
}

TEST(PkFile, ReadStringSplitsLinesLongerThan5118Bytes) {
    CPkTestTempDir dir;
    std::string name = dir / "long.txt";
    // With 12000 bytes before the LF, the pieces are two of 5118, then the remaining 1764 plus the
    // LF as 1765, then the final b.
    CPkTestTempDir::WriteBytes(name, std::string(12000, 'a') + "\nb");
    CPkFile file(name.c_str(), kReadBinary);
    CPkString line;
    std::vector<int> lengths;
    while (file.ReadString(line))
        lengths.push_back(line.GetLength());
    EXPECT_EQ(lengths, (std::vector<int>{5118, 5118, 1765, 1}));
    EXPECT_STREQ(line, "b") << "the last line needs no line end";
}

TEST(PkFile, ReadLineDeliversALongLineInPieces) {
    CPkTestTempDir dir;
    std::string name = dir / "l.txt";
    CPkTestTempDir::WriteBytes(name, "abcdefghijklmnopqrstuvwx\nnext\n");
    CPkFile file(name.c_str(), kReadBinary);
    char buffer[10];
    // When the line is longer than the buffer, ReadLine fills the whole buffer without a
    // terminating NUL, and the next call goes on where it stopped.
    EXPECT_EQ(file.ReadLine(buffer, 10), 10);
    EXPECT_EQ(std::string(buffer, 10), "abcdefghij");
    EXPECT_EQ(file.ReadLine(buffer, 10), 10);
    EXPECT_EQ(std::string(buffer, 10), "klmnopqrst");
    // The end of the line, four letters and the LF, is 5 bytes, and the rest of the buffer is
    // zeroed.
    EXPECT_EQ(file.ReadLine(buffer, 10), 5);
    EXPECT_EQ(std::string(buffer, 10), std::string("uvwx\n\0\0\0\0\0", 10)) << "the rest is cleared";
    EXPECT_EQ(file.ReadLine(buffer, 10), 5);
    // 0 at the end of the file.
    EXPECT_EQ(file.ReadLine(buffer, 10), 0);
}

TEST(PkFile, SeekingKeepsTheBufferAndCountsSixtyFourBits) {
    CPkTestTempDir dir;
    std::string name = dir / "s.bin";
    std::string bytes;
    // The bytes cycle through the alphabet, so each position has a known byte to check.
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>('a' + i % 26);
    CPkTestTempDir::WriteBytes(name, bytes);
    CPkFile file(name.c_str(), kReadBinary);
    char c = 0;
    // The positions lie on both sides of 65536 and 70000, then back near the start; each is
    // checked by reading the byte found there.
    for (long long at : {0LL, 70000LL, 69999LL, 70001LL, 65536LL, 199999LL, 3LL}) {
        EXPECT_EQ(file.Seek(at, CPkFile::begin), at);
        ASSERT_EQ(file.Read(&c, 1), 1);
        EXPECT_EQ(c, bytes[static_cast<size_t>(at)]) << at;
    }
    EXPECT_EQ(file.Seek(-2, CPkFile::end), 199998);
    EXPECT_EQ(file.Seek(1, CPkFile::current), 199999);
    // Seeking before the start fails and reports the unchanged position.
    EXPECT_EQ(file.Seek(-5, CPkFile::begin), 199999) << "a position before the start is refused";
    EXPECT_EQ(file.GetSize(), 200000);

    // 5 GiB, beyond what 32 bits can address. The sparse file gets one byte there, and size, Tell
    // and a seek from the end must agree.
    const long long far = 5LL * 1024 * 1024 * 1024;
    CPkFile sparse((dir / "sparse.bin").c_str(), CPkFile::read | CPkFile::write | CPkFile::create);
    EXPECT_EQ(sparse.Seek(far, CPkFile::begin), far);
    EXPECT_EQ(sparse.Write("z", 1), 1);
    EXPECT_EQ(sparse.Tell(), far + 1);
    EXPECT_EQ(sparse.GetSize(), far + 1);
    EXPECT_EQ(sparse.Seek(-1, CPkFile::end), far);
    ASSERT_EQ(sparse.Read(&c, 1), 1);
    EXPECT_EQ(c, 'z');
}

// The record readers seek after every record; a seek inside the buffer must not read the
// file again. Changing the file behind the reader's back shows where the bytes come from.
TEST(PkFile, SeekingInsideTheBufferReadsNothingAgain) {
    CPkTestTempDir dir;
    std::string name = dir / "b.txt";
    CPkTestTempDir::WriteBytes(name, "first\nsecond\n");
    CPkFile file(name.c_str(), kReadBinary);
    CPkString line;
    ASSERT_TRUE(file.ReadString(line));
    CPkTestTempDir::WriteBytes(name, "FIRST\nSECOND\n");
    // After reading first\n the current position is 6, even though the buffer holds more of the
    // file.
    EXPECT_EQ(file.Seek(0, CPkFile::current), 6);
    // Position 2 lies inside the buffered bytes, so the line comes from the content read before
    // the file was replaced.
    EXPECT_EQ(file.Seek(2, CPkFile::begin), 2);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_STREQ(line, "rst\n") << "served from the buffer";
    // A seek past the end is accepted and reported. The jump back to 0 then lies outside the
    // buffer, and the new content is read.
    EXPECT_EQ(file.Seek(100000, CPkFile::begin), 100000);
    EXPECT_EQ(file.Seek(0, CPkFile::begin), 0);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_STREQ(line, "FIRST\n") << "a seek outside the buffer reads afresh";
}

TEST(PkFile, CharacterSetsAreTranslatedUnlessRaw) {
    CPkTestTempDir dir;
    std::string name = dir / "cs.txt";
    CPkTestTempDir::WriteBytes(name, "\x81\x80\xFC\n");
    CPkFile file(name.c_str(), kReadBinary);
    // With code page ascii each byte read is translated into the program's set, while raw reading
    // returns the disk bytes.
    file.FileCharSet(CPkFile::ascii);
    EXPECT_EQ(ReadAll(file), "\xFC\xC7\xB3\n");
    file.SeekToBegin();
    EXPECT_EQ(ReadAll(file, true), "\x81\x80\xFC\n");
    // Under ansimix the first byte is translated as under ascii, while the other two stay as on
    // disk.
    file.FileCharSet(CPkFile::ansimix);
    file.SeekToBegin();
    CPkString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_STREQ(line, "\xFC\x80\xFC\n");

    CPkFile out((dir / "out.txt").c_str(), kWriteBinary);
    // Write translates into the file's set without touching the caller's buffer. With raw the
    // bytes go out unchanged, so the file holds two translated bytes followed by the original two.
    out.FileCharSet(CPkFile::ascii);
    const char* text = "\xFC\xE4";
    EXPECT_EQ(out.Write(text, 2), 2);
    EXPECT_STREQ(text, "\xFC\xE4") << "the caller's bytes are left alone";
    EXPECT_EQ(out.Write(text, 2, true), 2);
    out.Close();
    EXPECT_EQ(CPkTestTempDir::ReadBytes(dir / "out.txt"), "\x81\x84\xFC\xE4");
}

TEST(PkFile, CharacterSetFlagsPickOneSet) {
    CPkFile file;
    // Two code page bits at once resolve to ascii.
    file.FileCharSet(CPkFile::ascii | CPkFile::ansi);
    EXPECT_EQ(file.FileCharSet(), CPkFile::ascii);
    file.FileCharSet(CPkFile::ansimix);
    EXPECT_EQ(file.FileCharSet(), CPkFile::ansimix);
    // text carries no code page bit, so the set stays as it was.
    file.FileCharSet(CPkFile::text);
    EXPECT_EQ(file.FileCharSet(), CPkFile::ansimix) << "no set bit: unchanged";
    // The buffer side has no mixed form: ansimix is stored as ansi.
    file.BufferCharSet(CPkFile::ansimix);
    EXPECT_EQ(file.BufferCharSet(), CPkFile::ansi);
    file.BufferCharSet(CPkFile::ascii);
    EXPECT_EQ(file.BufferCharSet(), CPkFile::ascii);
}

TEST(PkFile, WriteLineForms) {
    CPkTestTempDir dir;
    std::string name = dir / "w.txt";
    {
        CPkFile file(name.c_str(), kWriteBinary);
        // Null and empty lines write nothing yet report success. A line ending in LF is written as
        // it is by WriteLine, and with CR LF by WriteLineWithCR.
        EXPECT_TRUE(file.WriteLine(nullptr));
        EXPECT_TRUE(file.WriteLine(""));
        EXPECT_TRUE(file.WriteLine("one\n"));
        EXPECT_TRUE(file.WriteLineWithCR("two\n"));
        EXPECT_TRUE(file.WriteLineWithCR("x"));
    }
    EXPECT_EQ(CPkTestTempDir::ReadBytes(name), "one\ntwo\r\n\r\n");
}

TEST(PkFile, AFullDiskIsReportedAndNotTakenForSuccess) {
    // /dev/full opens, but every write to the device fails. The first three bytes only reach the
    // buffer, so the failure shows on Sync and stays visible through Failed. The 100000-byte write
    // returns 0.
    CPkFile full("/dev/full", CPkFile::write | CPkFile::binary);
    ASSERT_TRUE(full.IsOpen());
    EXPECT_EQ(full.Write("abc", 3), 3) << "buffered";
    EXPECT_FALSE(full.Sync());
    EXPECT_TRUE(full.Failed());
    std::string big(100000, 'x');
    EXPECT_EQ(full.Write(big.data(), static_cast<long>(big.size())), 0);

    CPkTestTempDir dir;
    CPkTestTempDir::WriteBytes(dir / "src", big);
    CPkFile source((dir / "src").c_str(), kReadBinary);
    CPkFile target("/dev/full", CPkFile::write | CPkFile::binary);
    // Copy into the full device fails and sets the message for the writing side.
    EXPECT_FALSE(target.Copy(source));
    EXPECT_STREQ(CPkFile::GetLastErrorMessage(),
                 "Die zu kopierenden Daten k\xF6nnen nicht geschrieben werden");
}

TEST(PkFile, CopyReportsWhichSideFailedAndKeepsTheOldTarget) {
    CPkTestTempDir dir;
    std::string from = dir / "from.bin", to = dir / "to.bin";
    std::string bytes(100000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    CPkTestTempDir::WriteBytes(from, bytes);
    // A missing source gives message 23 and a target in a missing directory message 24, so the
    // message tells which side failed.
    EXPECT_FALSE(CPkFile::Copy((dir / "missing").c_str(), to.c_str()));
    EXPECT_STREQ(CPkFile::GetLastErrorMessage(), CPkTools::Message(23));
    EXPECT_FALSE(CPkFile::Copy(from.c_str(), (dir / "no/dir/to.bin").c_str()));
    EXPECT_STREQ(CPkFile::GetLastErrorMessage(), CPkTools::Message(24));
    ASSERT_TRUE(CPkFile::Copy(from.c_str(), to.c_str()));
    EXPECT_EQ(CPkTestTempDir::ReadBytes(to), bytes);
    // After the copy, only the source and target may remain in the directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2)
        << "no temporary file left";

    // Delete is called with null before the real delete, and the test goes on only if that call
    // returns.
    CPkFile::Delete(nullptr);
    CPkFile::Delete(to.c_str());
    EXPECT_FALSE(std::filesystem::exists(to));
}

TEST(PkFile, SplitPathAndTemporaryNamesUseSlashes) {
    CPkString dir, name;
    // The directory part keeps its trailing slash; a name without a slash gives an empty
    // directory.
    CPkFile::SplitPath("/a/b/c.txt", dir, name);
    EXPECT_STREQ(dir, "/a/b/");
    EXPECT_STREQ(name, "c.txt");
    CPkFile::SplitPath("c.txt", dir, name);
    EXPECT_STREQ(dir, "");
    EXPECT_STREQ(name, "c.txt");
    CPkFile::SplitPath("a\\b", dir, name);
    EXPECT_STREQ(name, "a\\b") << "a backslash is an ordinary character here";

    CPkTestTempDir temp;
    // A name is the prefix, the first unused number and .tmp: once vlt_1.tmp exists, the next call
    // gives vlt_2.tmp. A trailing slash on the directory is not doubled.
    EXPECT_EQ(std::string(CPkFile::CreateTempName(temp.Path().c_str(), "vlt_")), temp / "vlt_1.tmp");
    CPkTestTempDir::WriteBytes(temp / "vlt_1.tmp", "");
    EXPECT_EQ(std::string(CPkFile::CreateTempName((temp.Path() + "/").c_str(), "vlt_")), temp / "vlt_2.tmp");

    // The working directory changes so that an empty or null directory can be tested; these give
    // names under ./. The checks are EXPECTs, so the restore below still runs when one fails.
    auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(temp.Path());
    EXPECT_STREQ(CPkFile::CreateTempName("", "tmp"), "./tmp1.tmp");
    CPkTestTempDir::WriteBytes("tmp1.tmp", "");
    EXPECT_STREQ(CPkFile::CreateTempName(nullptr, "tmp"), "./tmp2.tmp");
    std::filesystem::current_path(cwd);
}

TEST(PkFile, NamesAre1252InsideAndUtf8OnDisk) {
    CPkTestTempDir dir;
    // The literal is split because the e after \xDF is a hex digit and would otherwise join the
    // escape. The name is kept in the program's 8-bit set and FileName returns it unchanged, while
    // the file on disk carries the UTF-8 name checked below.
    std::string name = dir.Path() + "/Stra\xDF"
                                    "e \xE4.txt";
    {
        CPkFile file(name.c_str(), kWriteBinary);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_STREQ(file.FileName(), name.c_str());
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "Straße ä.txt"));
}

TEST(PkFile, LayoutRecordIsReadThroughCheckedAccessors) {
    CPkFile file;
    file.Layout().SetFieldCount(2);
    // A field entry holds offset and length, and index 1 is the second of the two fields.
    file.Layout().pFields[1] = {5, 7};
    file.Layout().cDelimiter = ';';
    EXPECT_EQ(file.NumFields(), 2);
    EXPECT_EQ(file.FieldOffset(1), 5);
    EXPECT_EQ(file.FieldLen(1), 7);
    // An index outside 0 to NumFields - 1 yields 0, for offsets and lengths alike.
    EXPECT_EQ(file.FieldLen(2), 0);
    EXPECT_EQ(file.FieldOffset(-1), 0);
    EXPECT_EQ(file.Delimiter(), ';');
    // The copy has its own field array, so clearing the file's layout leaves the copy's count and
    // entries intact.
    PKFILELAYOUT copy = file.Layout();
    file.Layout().Clear();
    EXPECT_EQ(file.NumFields(), 0);
    EXPECT_EQ(copy.nFields, 2);
    EXPECT_EQ(copy.pFields[1].nLen, 7);
}
