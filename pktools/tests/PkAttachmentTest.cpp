/*
 * Tests the attachment form that CPkFile writes into a text file and reads back. AddAttachment
 * embeds a file as base64 lines between a start marker and an end marker, and GetAttachment writes
 * the complete attachments into a directory and returns how many it wrote. The checks decode the
 * output with the system base64 tool, round-trip lengths around the 57-byte content of a
 * 76-character line, keep names taken from the markers inside the target directory, drop a cut-off
 * last attachment and unpack gzip when asked.
 */
#include <pktools/pktools.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PkTestShell.h"
#include "PkTestTempDir.h"

namespace {

// Builds deterministic bytes including NUL and values above 127; since 131 is odd, any 256
// consecutive indices give all 256 values, e.g. i=0 gives 7 and i=1 gives 138.
std::string Binary(size_t n) {
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    return bytes;
}

bool Attach(const std::string& carrier, const std::string& file) {
    // Text mode turns the '\n' given to WriteLine into CRLF, as the next test expects in the
    // carrier.
    CPkFile out(carrier.c_str(), CPkFile::write | CPkFile::create | CPkFile::text);
    // The short-circuit stops at the first write that fails.
    return out.WriteLine("Kopfzeile\n") && out.AddAttachment(file.c_str()) && out.WriteLine("Schluss\n");
}

int Extract(const std::string& carrier, const std::string& dir, bool unzip = false) {
    CPkFile in(carrier.c_str(), CPkFile::read | CPkFile::text);
    // unzip asks GetAttachment to unpack gzip attachments.
    return in.GetAttachment(dir.c_str(), unzip);
}

} // namespace

TEST(PkAttachment, IsBase64ThatTheSystemToolDecodes) {
    CPkTestTempDir dir;
    std::string file = dir / "daten.bin", carrier = dir / "mail.txt", bytes = Binary(1000);
    CPkTestTempDir::WriteBytes(file, bytes);
    ASSERT_TRUE(Attach(carrier, file));
    std::string text = CPkTestTempDir::ReadBytes(carrier);
    // The attachment follows the first line directly: the start marker, then a blank line.
    EXPECT_EQ(text.rfind("Kopfzeile\r\n----- PkAttachment Start: daten.bin\r\n\r\n", 0), 0u)
        << text.substr(0, 80);
    // body points past the blank line after the start marker, and tail points at the blank line
    // before the end marker.
    size_t body = text.find("\r\n\r\n") + 4,
           tail = text.find("\r\n\r\n----- PkAttachment End: daten.bin\r\n");
    ASSERT_NE(tail, std::string::npos);
    // The +2 keeps the CRLF of the last base64 line.
    std::string base64 = text.substr(body, tail - body + 2);
    // The first CR at index 76 shows that lines hold 76 characters.
    EXPECT_EQ(base64.find('\r'), 76u) << "lines of 76 characters";
    CPkTestTempDir::WriteBytes(dir / "b64.txt", base64);
    // The CRs are stripped before base64 -d decodes the text.
    EXPECT_EQ(CommandOutput("tr -d '\\r' < '" + dir / "b64.txt" + "' | base64 -d"), bytes);
}

TEST(PkAttachment, RoundTripsEveryLengthAndCountsAttachments) {
    CPkTestTempDir dir;
    std::filesystem::create_directory(dir / "out");
    std::string carrier = dir / "mail.txt";
    {
        CPkFile out(carrier.c_str(), CPkFile::write | CPkFile::create | CPkFile::binary);
        // Lengths 0 to 3 cover every padding case; 56, 57, 58 and 114 sit around one and two full
        // lines of 57 input bytes each.
        for (size_t n : {0, 1, 2, 3, 56, 57, 58, 114, 5000}) {
            std::string file = dir / ("f" + std::to_string(n));
            CPkTestTempDir::WriteBytes(file, Binary(n));
            ASSERT_TRUE(out.AddAttachment(file.c_str()));
        }
    }
    // All nine attachments are counted, the empty one included.
    EXPECT_EQ(Extract(carrier, dir / "out/"), 9);
    for (size_t n : {0, 1, 2, 3, 56, 57, 58, 114, 5000})
        EXPECT_EQ(CPkTestTempDir::ReadBytes(dir / ("out/f" + std::to_string(n))), Binary(n)) << n;
}

TEST(PkAttachment, NamesFromTheFileCannotLeaveTheTargetDirectory) {
    CPkTestTempDir dir;
    std::filesystem::create_directories(dir / "a/b");
    std::string carrier = dir / "evil.txt";
    // The first start marker is in capitals and its name climbs two directories; the second name
    // is a backslash path with trailing spaces. Only the trimmed last component is used, so both
    // files land in a/b.
    CPkTestTempDir::WriteBytes(
        carrier, "----- PKATTACHMENT START: ../../x\r\n\r\nYWJj\r\n\r\n----- PkAttachment End: x\r\n"
                 "----- PkAttachment Start: C:\\temp\\y.txt  \r\nZGVm\r\n"
                 "----- PkAttachment End: y.txt\r\n");
    EXPECT_EQ(Extract(carrier, dir / "a/b"), 2);
    EXPECT_EQ(CPkTestTempDir::ReadBytes(dir / "a/b/x"), "abc");
    EXPECT_EQ(CPkTestTempDir::ReadBytes(dir / "a/b/y.txt"), "def");
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));

    CPkTestTempDir::WriteBytes(carrier,
                               "----- PkAttachment Start: ..\r\nYWJj\r\n----- PkAttachment End: ..\r\n");
    // A name of '..' yields no file, and so does a target directory that does not exist.
    EXPECT_EQ(Extract(carrier, dir / "a/b"), 0);
    EXPECT_EQ(Extract(carrier, dir / "missing/dir"), 0);
}

TEST(PkAttachment, ACutOffAttachmentIsNotWritten) {
    CPkTestTempDir dir;
    std::string carrier = dir / "cut.txt";
    CPkTestTempDir::WriteBytes(carrier,
                               "----- PkAttachment Start: ok\r\nYWJj\r\n----- PkAttachment End: ok\r\n"
                               "----- PkAttachment Start: cut\r\nYWJj\r\n");
    // The second attachment has no end marker, so only the first one is counted.
    EXPECT_EQ(Extract(carrier, dir.Path()), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "ok"));
    EXPECT_FALSE(std::filesystem::exists(dir / "cut"));
    // Only the carrier and 'ok' remain in the directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2)
        << "no temporary file left";
}

TEST(PkAttachment, GzipAttachmentsAreUnpackedOnRequest) {
    CPkTestTempDir dir;
    std::filesystem::create_directory(dir / "out");
    std::string file = dir / "liste.txt", carrier = dir / "mail.txt", text(3000, 'q');
    CPkTestTempDir::WriteBytes(file, text);
    {
        // The braces close the gzip writer, so the .gz file is complete before it is attached.
        CPkGzFile gz((file + ".gz").c_str(), CPkFile::write | CPkFile::binary);
        ASSERT_EQ(gz.Write(text.data(), static_cast<long>(text.size())), static_cast<long>(text.size()));
    }
    ASSERT_TRUE(Attach(carrier, file + ".gz"));
    // With unzip set, the '.gz' suffix is dropped and only the unpacked content is written.
    EXPECT_EQ(Extract(carrier, dir / "out", true), 1);
    EXPECT_EQ(CPkTestTempDir::ReadBytes(dir / "out/liste.txt"), text);
    EXPECT_FALSE(std::filesystem::exists(dir / "out/liste.txt.gz"));
}
