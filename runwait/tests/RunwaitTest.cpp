// runwait is tested through its binary: exit codes, signals and arguments as the
// started program receives them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs runwait with the given arguments and returns its exit code (-1 if it did not exit).
int Runwait(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(RUNWAIT_BINARY)};
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // The child becomes runwait itself; 127 is returned only if exec fails, which none of the
        // expected results use.
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // -1 when runwait itself was ended by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class RunwaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name in the directory name keep concurrent runs and test cases
        // apart.
        m_Dir = std::filesystem::temp_directory_path() /
                ("runwait-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }
    std::filesystem::path m_Dir;
};

TEST_F(RunwaitTest, WithoutArgumentsEndsWithZeroAndStartsNothing) {
    EXPECT_EQ(Runwait({}), 0);
}

TEST_F(RunwaitTest, ProgramThatCannotBeFoundEndsWithOne) {
    // A name not found in PATH and a full path to a missing file both give kCannotStart (1).
    EXPECT_EQ(Runwait({"no-such-program-veltro-test"}), 1);
    EXPECT_EQ(Runwait({(m_Dir / "missing").string()}), 1);
}

TEST_F(RunwaitTest, ExitCodeOfTheChildIsPassedOn) {
    for (int code : {0, 1, 2, 3, 42, 255})
        EXPECT_EQ(Runwait({"sh", "-c", "exit " + std::to_string(code)}), code) << code;
}

TEST_F(RunwaitTest, ChildEndedBySignalGives128PlusSignal) {
    // The shell kills itself, so runwait sees a signalled child and reports 128 plus the signal
    // number.
    EXPECT_EQ(Runwait({"sh", "-c", "kill -TERM $$"}), 128 + SIGTERM);
    EXPECT_EQ(Runwait({"sh", "-c", "kill -KILL $$"}), 128 + SIGKILL);
}

TEST_F(RunwaitTest, ArgumentsReachTheChildUnchanged) {
    auto out = m_Dir / "args.txt";
    // "$0" is the output file and "$@" the remaining arguments; each is written between angle
    // brackets, so an empty argument, quotes, a backslash, a leading space, a leading dash and
    // UTF-8 bytes all show up exactly.
    std::vector<std::string> args{"sh",         "-c",          "printf '<%s>\\n' \"$@\" > \"$0\"",
                                  out.string(), "a b",         "x\"y\"",
                                  "",           "back\\slash", "'single'",
                                  " lead",      "-flag",       "\xC3\xA4"};
    ASSERT_EQ(Runwait(args), 0);
    EXPECT_EQ(ReadFile(out),
              "<a b>\n<x\"y\">\n<>\n<back\\slash>\n<'single'>\n< lead>\n<-flag>\n<\xC3\xA4>\n");
}

TEST_F(RunwaitTest, ChildRunsInTheCallersDirectoryAndEnvironment) {
    auto out = m_Dir / "env.txt";
    // Set in the test process; it reaches the child through runwait, which passes environ on.
    setenv("RUNWAIT_TEST_VALUE", "wert 1", 1);
    ASSERT_EQ(Runwait({"sh", "-c", "echo \"$RUNWAIT_TEST_VALUE\" > \"$0\"; pwd >> \"$0\"", out.string()}), 0);
    auto cwd = std::filesystem::current_path().string();
    EXPECT_EQ(ReadFile(out), "wert 1\n" + cwd + "\n");
}

TEST_F(RunwaitTest, ChildInheritsNoFileDescriptorsBeyondTheStandardStreams) {
    int fd = open((m_Dir / "held.txt").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // Descriptor 47 lies above the standard streams; the child shell exits with 7 if it can still
    // see it under /proc.
    ASSERT_EQ(dup2(fd, 47), 47);
    EXPECT_EQ(Runwait({"sh", "-c", "[ -e /proc/$$/fd/47 ] && exit 7; exit 0"}), 0);
    close(47);
    close(fd);
}

} // namespace
