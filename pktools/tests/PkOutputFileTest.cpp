/*
 * Checks that CPkOutputFile keeps its writes away from the target and replaces the target only on
 * Commit. The target is left as it was when the file is abandoned, discarded, or a write has
 * failed, while a read-write open changes the file in place. CFileSizeLimit makes writes fail by
 * lowering the process's file-size limit and ignoring SIGXFSZ, and it restores both when
 * destroyed. FilesIn counts directory entries to show that no temporary file is left behind.
 */
#include <pktools/pktools.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

#include "PkOutputTestSupport.h"
#include "PkTestTempDir.h"

namespace {

const int kWriteBinary = CPkFile::write | CPkFile::create | CPkFile::binary;

size_t FilesIn(const CPkTestTempDir& dir) {
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        (void)entry;
        ++n;
    }
    return n;
}

// Lets writes beyond `bytes` fail the way a full disk does, for the life of the object.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_Old);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process.
        m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_Old;
        // Only the soft limit is lowered, so the destructor can raise it back.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_OldHandler);
    }

private:
    rlimit m_Old{};
    void (*m_OldHandler)(int);
};

} // namespace

TEST(PkOutputFile, TheTargetChangesOnlyWhenTheFileIsComplete) {
    CPkTestTempDir dir;
    std::string target = dir / "Ausgabe.csv";
    CPkTestTempDir::WriteBytes(target, "old content");
    CPkOutputFile file(target.c_str(), kWriteBinary);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_STREQ(file.TargetName(), target.c_str());
    file.Write("new", 3);
    // Before Commit, the target still holds its old bytes.
    EXPECT_EQ(CPkTestTempDir::ReadBytes(target), "old content");
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(CPkTestTempDir::ReadBytes(target), "new");
    EXPECT_EQ(FilesIn(dir), 1u) << "no temporary file is left";
}

TEST(PkOutputFile, AnAbandonedFileLeavesTheTargetAsItWas) {
    CPkTestTempDir dir;
    std::string target = dir / "Ausgabe.csv";
    CPkTestTempDir::WriteBytes(target, "old content");
    {
        CPkOutputFile file(target.c_str(), kWriteBinary);
        file.Write("half a fi", 9);
    }
    EXPECT_EQ(CPkTestTempDir::ReadBytes(target), "old content");
    EXPECT_EQ(FilesIn(dir), 1u);

    CPkOutputFile file(target.c_str(), kWriteBinary);
    file.Write("x", 1);
    file.Discard();
    EXPECT_EQ(CPkTestTempDir::ReadBytes(target), "old content");
    // Once discarded, the file can no longer be committed.
    EXPECT_FALSE(file.Commit());
}

TEST(PkOutputFile, AFailedWriteIsNeverCommitted) {
    CPkTestTempDir dir;
    std::string target = dir / "Ausgabe.dat";
    CPkTestTempDir::WriteBytes(target, "old content");
    CPkOutputFile file(target.c_str(), kWriteBinary);
    std::string block(100000, 'x');
    {
        CFileSizeLimit limit(50000);
        // The 100000 bytes meet a 50000-byte limit. Flush runs inside the scope, so the failing
        // write happens while the limit holds.
        file.Write(block.data(), static_cast<long>(block.size()));
        file.Flush();
    }
    EXPECT_TRUE(file.Failed());
    file.Close();
    EXPECT_EQ(CPkTestTempDir::ReadBytes(target), "old content");
    EXPECT_EQ(FilesIn(dir), 1u);
}

TEST(PkOutputFile, AFilterThatOwnsTheFileCommitsItOnRelease) {
    CPkTestTempDir dir;
    std::string target = dir / "out.csv";
    CPkTestTempDir::WriteBytes(target, "old");
    {
        CPkOutputFilterTextVar filter;
        filter.NumCols(1);
        // Passing true hands the file to the filter. When the filter is destroyed without
        // ReleaseFile, the target keeps "old".
        filter.UseFile(new CPkOutputFile(target.c_str(), kWriteBinary), true);
        filter.Value(0, "never finished");
        filter.WriteRow();
    }
    EXPECT_EQ(CPkTestTempDir::ReadBytes(target), "old") << "destroyed before release";

    CPkOutputFilterTextVar filter;
    filter.NumCols(1);
    filter.UseFile(new CPkOutputFile(target.c_str(), kWriteBinary), true);
    filter.Value(0, "done");
    filter.WriteRow();
    filter.ReleaseFile();
    EXPECT_EQ(CPkTestTempDir::ReadBytes(target), "done\r\n");
    EXPECT_EQ(FilesIn(dir), 1u);
}

TEST(PkOutputFile, ReadingAndUpdatingInPlaceWorkOnTheFileItself) {
    CPkTestTempDir dir;
    std::string target = dir / "data.bin";
    CPkTestTempDir::WriteBytes(target, "abc");
    // Opened read-write without create, the file itself is written: 'X' replaces the first byte.
    CPkOutputFile file(target.c_str(), CPkFile::read | CPkFile::write | CPkFile::binary);
    ASSERT_TRUE(file.IsOpen());
    file.Write("X", 1);
    file.Close();
    EXPECT_EQ(CPkTestTempDir::ReadBytes(target), "Xbc");
    EXPECT_FALSE(file.Open((dir / "missing/x.csv").c_str(), kWriteBinary)) << "no such directory";
}
