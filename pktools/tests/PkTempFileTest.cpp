/*
 * Checks that CPkTempFile deletes its file when it goes, both for a generated name and for a name
 * given by the caller, after a write, rewind and read round trip. Also checks that CPkStdio's
 * standard input and output are open in text mode and that a line written to standard output
 * appears at once.
 */
#include <pktools/pktools.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PkTestTempDir.h"

TEST(PkTempFile, RemovesItsFileWhenDestroyed) {
    std::string name;
    {
        CPkTempFile temp;
        ASSERT_TRUE(temp.IsOpen());
        name = static_cast<const char*>(temp.FileName());
        EXPECT_EQ(temp.Write("12345", 5), 5);
        temp.SeekToBegin();
        char buffer[6] = {};
        EXPECT_EQ(temp.Read(buffer, 5), 5);
        EXPECT_STREQ(buffer, "12345");
        EXPECT_TRUE(std::filesystem::exists(name));
    }
    EXPECT_FALSE(std::filesystem::exists(name));

    CPkTestTempDir dir;
    std::string named = dir / "vlt_1.tmp";
    {
        // A caller-chosen name in a fresh directory; the file must exist while the object lives
        // and be gone afterwards.
        CPkTempFile temp(named.c_str(), CPkFile::write | CPkFile::create | CPkFile::binary);
        EXPECT_TRUE(std::filesystem::exists(named));
    }
    EXPECT_FALSE(std::filesystem::exists(named));
}

TEST(PkStdio, StandardStreamsAreOpenFiles) {
    EXPECT_TRUE(CPkStdio::StdIn.IsOpen());
    EXPECT_EQ(CPkStdio::StdIn.Mode(), CPkFile::read | CPkFile::text);
    EXPECT_EQ(CPkStdio::StdOut.Mode(), CPkFile::write | CPkFile::text);
    testing::internal::CaptureStdout();
    // The captured output must match right after the call, with the line feed unchanged.
    EXPECT_TRUE(CPkStdio::StdOut.WriteLine("an die Konsole\n"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "an die Konsole\n") << "written at once, LF kept";
}
