// Packing a file from the stream its writer fed while making it: the packed file must
// be the very bytes that packing the finished file gives, and a stream that fails or is
// given up costs no key and leaves no file behind.
#include "PkCryvexTestSupport.h"
#include <gtest/gtest.h>
#include <pkcryvex/pkcryvex.h>

namespace {

const char kLogin[] = "kunde0815";
const char kExtra[] = "ZRProject:20261207-001%Versand";

// Order-like lines: they compress, but not to nothing, so the zlib stream's length
// falls on every remainder of the cipher's block size across the sizes tested.
std::string OrderText(std::size_t size) {
    std::string text;
    unsigned seed = 12345;
    while (text.size() < size) {
        seed = seed * 1103515245 + 12345;
        text += std::to_string(text.size()) + ":;M\xFCller " + std::to_string(seed % 99991) + ";Hans;;" +
                std::to_string(10000 + seed % 89999) + ";Berlin;Hauptstr.;" + std::to_string(seed % 200) +
                ";;;;;0;0;0\r\n";
    }
    text.resize(size);
    return text;
}

// Hands the text over in pieces of changing sizes, as lines of a file are written.
void Feed(CPkPackStream& stream, const std::string& text) {
    const std::size_t pieces[] = {1, 13, 4096, 200000, 77};
    std::size_t at = 0;
    for (int i = 0; at < text.size(); ++i) {
        std::size_t n = std::min(pieces[i % 5], text.size() - at);
        ASSERT_TRUE(stream.Write(text.data() + at, n));
        at += n;
    }
}

class PackStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeKeyFile(m_Dir / "a.key",
                    {{1, TestKeyText(1), 'U'}, {2, TestKeyText(2), 'F'}, {3, TestKeyText(3), 'F'}}, kLogin);
    }
    static std::string Failure(const std::function<void()>& call) { return CryvexFailure(call); }
    bool PackFile(const std::string& input, const std::string& output, CPkString keyFile) {
        CPkCryvex cryvex(true);
        return cryvex.Pack(input.c_str(), output.c_str(), "1.0", kLogin, keyFile, kExtra);
    }
    bool PackStream(CPkPackStream& stream, const std::string& output, CPkString keyFile) {
        CPkCryvex cryvex(true);
        return cryvex.PackStream(stream, output.c_str(), "1.0", kLogin, keyFile, kExtra);
    }

    CPkTestDir m_Dir;
};

} // namespace

TEST_F(PackStreamTest, PackingTheStreamGivesTheBytesOfPackingTheFinishedFile) {
    const std::size_t piece = 128 * 1024;
    for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(8), piece - 1, piece,
                             piece + 1, 3 * piece, 1500000 + std::size_t(3)}) {
        SCOPED_TRACE(size);
        std::string text = OrderText(size);
        WriteBytes(m_Dir / "order.txt", text);
        WriteBytes(m_Dir / "b.key", ReadBytes(m_Dir / "a.key"));
        ASSERT_TRUE(PackFile(m_Dir / "order.txt", m_Dir / "file.dat", (m_Dir / "a.key").c_str()));
        CPkPackStream stream;
        Feed(stream, text);
        ASSERT_TRUE(PackStream(stream, m_Dir / "stream.dat", (m_Dir / "b.key").c_str()));
        EXPECT_EQ(ReadBytes(m_Dir / "file.dat"), ReadBytes(m_Dir / "stream.dat"));
        EXPECT_EQ(ReadBytes(m_Dir / "a.key"), ReadBytes(m_Dir / "b.key"));
        CPkCryvex service(true);
        ASSERT_EQ(0, service.UnpackWithKey((m_Dir / "stream.dat").c_str(), (m_Dir / "back.txt").c_str(),
                                           kLogin, TestKeyText(2).c_str()));
        EXPECT_EQ(text, ReadBytes(m_Dir / "back.txt"));
        MakeKeyFile(m_Dir / "a.key", {{2, TestKeyText(2), 'F'}}, kLogin);
    }
    EXPECT_TRUE(m_Dir.TempFiles().empty());
}

TEST_F(PackStreamTest, AFailedStreamCostsNoKeyAndLeavesNoFile) {
    std::string keys = ReadBytes(m_Dir / "a.key");
    {
        CDiskFullSeam full("e.tmp", 1000);
        CPkPackStream stream;
        std::string text = OrderText(600000);
        // The writer learns of the failure at the latest when the stream is finished.
        for (std::size_t at = 0; at < text.size() && stream.Write(text.data() + at, 1000); at += 1000) {
        }
        EXPECT_EQ("Fehler beim Schreiben in eine Datei.",
                  Failure([&] { PackStream(stream, m_Dir / "out.dat", (m_Dir / "a.key").c_str()); }));
        EXPECT_FALSE(stream.Write("x", 1));
    }
    EXPECT_EQ(keys, ReadBytes(m_Dir / "a.key"));
    EXPECT_FALSE(Exists(m_Dir / "out.dat"));
    EXPECT_TRUE(m_Dir.TempFiles().empty());

    MakeKeyFile(m_Dir / "a.key", {{1, TestKeyText(1), 'U'}}, kLogin);
    keys = ReadBytes(m_Dir / "a.key");
    CPkPackStream stream;
    Feed(stream, OrderText(5000));
    EXPECT_EQ("kein g\xFCltiger Schl\xFCssel vorhanden!",
              Failure([&] { PackStream(stream, m_Dir / "out.dat", (m_Dir / "a.key").c_str()); }));
    EXPECT_EQ(keys, ReadBytes(m_Dir / "a.key"));
    EXPECT_FALSE(Exists(m_Dir / "out.dat"));
}

TEST_F(PackStreamTest, AStreamGivenUpRemovesItsCompressedData) {
    {
        CPkPackStream stream;
        Feed(stream, OrderText(2000000));
        EXPECT_FALSE(m_Dir.TempFiles().empty());
    }
    EXPECT_TRUE(m_Dir.TempFiles().empty());
    CPkPackStream finished;
    Feed(finished, OrderText(100));
    EXPECT_EQ(0, finished.Finish());
    EXPECT_EQ(0, finished.Finish());
    EXPECT_FALSE(finished.Write("x", 1));
}
