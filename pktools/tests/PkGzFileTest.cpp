/*
 * Checks CPkGzFile against the system gzip, run through CommandOutput. What it writes must
 * decompress to the expected bytes, and what gzip produced must read back line by line, with sizes
 * and positions counted in uncompressed bytes. Modes a gzip stream cannot serve are refused, and a
 * truncated archive sets Failed.
 */
#include <pktools/pktools.h>

#include <gtest/gtest.h>

#include <string>

#include "PkTestShell.h"
#include "PkTestTempDir.h"

namespace {

// 5000 lines containing 8-bit bytes, so a code page translation changes the output.
std::string SampleText() {
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "Zeile " + std::to_string(i) +
                ";M\xFC"
                "ller;Stra\xDF"
                "e\n";
    return text;
}

} // namespace

TEST(PkGzFile, WritesWhatGzipReadsBack) {
    CPkTestTempDir dir;
    std::string name = dir / "out.gz", text = SampleText();
    {
        CPkGzFile gz(name.c_str(), CPkFile::write | CPkFile::create | CPkFile::binary);
        ASSERT_TRUE(gz.IsOpen());
        EXPECT_TRUE(gz.IsCompressed());
        gz.FileCharSet(CPkFile::ascii);
        EXPECT_EQ(gz.Write(text.data(), static_cast<long>(text.size())), static_cast<long>(text.size()));
        // GetSize reports the uncompressed bytes written.
        EXPECT_EQ(gz.GetSize(), static_cast<long long>(text.size()));
    }
    std::string expected = text;
    // The expected stream is the text converted from ansi to ascii, since the file was given the
    // ascii code page.
    CPkFile::Convert(CPkFile::ansi, CPkFile::ascii, reinterpret_cast<unsigned char*>(expected.data()),
                     static_cast<long>(expected.size()));
    EXPECT_EQ(CommandOutput("gzip -dc '" + name + "'"), expected);
}

TEST(PkGzFile, ReadsLinesAndPositionsInUncompressedBytes) {
    CPkTestTempDir dir;
    std::string plain = dir / "in.txt", text = SampleText();
    // 6000 bytes with no line end follow the text, so the last line is longer than ReadString's
    // 5118-byte limit.
    CPkTestTempDir::WriteBytes(plain, text + std::string(6000, 'x'));
    CommandOutput("gzip -k '" + plain + "'");
    CPkGzFile gz((plain + ".gz").c_str(), CPkFile::read | CPkFile::binary);
    ASSERT_TRUE(gz.IsOpen());
    CPkString line;
    ASSERT_TRUE(gz.ReadString(line));
    EXPECT_STREQ(line, "Zeile 0;M\xFCller;Stra\xDF"
                       "e\n");
    long long size = static_cast<long long>(text.size()) + 6000;
    EXPECT_EQ(gz.GetSize(), size);
    EXPECT_EQ(gz.Tell(), line.GetLength()) << "GetSize keeps the position";
    // Unlike CPkFile, the end offset here is positive and counts backwards.
    EXPECT_EQ(gz.Seek(10, CPkFile::end), size - 10) << "the offset counts back from the end";
    EXPECT_EQ(gz.Seek(0, CPkFile::begin), 0);
    // From 0, moving on by the text's length lands on the first x.
    EXPECT_EQ(gz.Seek(static_cast<long long>(text.size()), CPkFile::current),
              static_cast<long long>(text.size()));
    ASSERT_TRUE(gz.ReadString(line));
    EXPECT_EQ(line.GetLength(), 5118) << "long lines continue with the next call";
    gz.Close();
    EXPECT_EQ(gz.Tell(), -1);
}

TEST(PkGzFile, RefusesModesGzipCannotServe) {
    CPkTestTempDir dir;
    std::string name = dir / "x.gz";
    CPkGzFile gz;
    EXPECT_FALSE(gz.Open(name.c_str(), CPkFile::write | CPkFile::text));
    // Text mode for writing is refused, and so are reading and writing together.
    EXPECT_FALSE(gz.Open(name.c_str(), CPkFile::read | CPkFile::write | CPkFile::create));
    EXPECT_FALSE(gz.Open((dir / "missing.gz").c_str(), CPkFile::read));
    EXPECT_FALSE(gz.Open(dir.Path().c_str(), CPkFile::read));
    EXPECT_FALSE(gz.IsOpen());
}

TEST(PkGzFile, ACutOffArchiveIsNoticed) {
    CPkTestTempDir dir;
    std::string plain = dir / "cut.txt";
    CPkTestTempDir::WriteBytes(plain, SampleText());
    CommandOutput("gzip '" + plain + "'");
    std::string packed = CPkTestTempDir::ReadBytes(plain + ".gz");
    CPkTestTempDir::WriteBytes(plain + ".gz", packed.substr(0, packed.size() / 2));
    CPkGzFile gz((plain + ".gz").c_str(), CPkFile::read | CPkFile::binary);
    char block[4096];
    // The loop reads until Read delivers nothing; the cut stream must then show as failed rather
    // than as a plain end.
    while (gz.Read(block, sizeof block) > 0) {
    }
    EXPECT_TRUE(gz.Failed());
}
