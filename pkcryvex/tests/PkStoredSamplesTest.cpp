// Files made by an earlier build stay readable: the stored key file and packed file,
// and the damaged copies of them are refused without harm.
#include "PkCryvexTestSupport.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <pkcryvex/pkcryvex.h>

namespace {

const std::string kData = PKCRYVEX_TEST_DATA;
const char kKey1[] = "0123456789ABCDEF0011223344556677";
const char kKey2[] = "FEDCBA9876543210A5A5A5A55A5A5A5A";

class StoredSamplesTest : public ::testing::Test {
protected:
    // Each test works on its own copy of the stored key file, because unpacking rewrites the key
    // file in place and must not change the sample data.
    void SetUp() override { std::filesystem::copy_file(kData + "/demo.key", KeyFile()); }
    std::string KeyFile() const { return m_Dir / "demo.key"; }
    std::string Unpack(const std::string& sample) {
        CPkCryvex cryvex(true);
        CPkString keyFile = KeyFile().c_str();
        try {
            cryvex.Unpack((kData + "/" + sample).c_str(), (m_Dir / "ergebnis.txt").c_str(), "demo", keyFile);
        } catch (CPkCryvexException* e) {
            // The exception is thrown as a heap pointer; the guard frees it once the message has
            // been copied out.
            CPkCryvexExceptionGuard guard(e);
            return e->Message();
        }
        // An empty text means the unpack succeeded, so the tests can compare success and each
        // failure message with one EXPECT_EQ.
        return "";
    }

    CPkTestDir m_Dir;
};

} // namespace

TEST_F(StoredSamplesTest, StoredKeyFileAndResultFileAreRead) {
    EXPECT_EQ(std::string("CryptCompress Keys\nFixture\nKeys for the stored samples\n\n1;") + kKey1 +
                  ";F\n2;" + kKey2 + ";A\n",
              DecryptedKeyFile(KeyFile(), "demo"));
    EXPECT_EQ("", Unpack("ergebnis.vlt"));
    EXPECT_EQ(ReadBytes(kData + "/ergebnis.txt"), ReadBytes(m_Dir / "ergebnis.txt"));
    // A successful unpack rewrites the key file: the flag of key 2 reads U instead of A.
    EXPECT_EQ(std::string("CryptCompress Keys\nFixture\nKeys for the stored samples\n\n1;") + kKey1 +
                  ";F\n2;" + kKey2 + ";U\n",
              DecryptedKeyFile(KeyFile(), "demo"));
}

TEST_F(StoredSamplesTest, DamagedSamplesAreRefusedAndTheKeyFileKept) {
    // The key file is read first, so the refused samples can be shown to leave it byte for byte
    // unchanged.
    std::string keys = ReadBytes(KeyFile());
    EXPECT_EQ("Fehler beim Komprimieren/Dekomprimieren.", Unpack("ergebnis-flipped.vlt"));
    EXPECT_EQ("Fehler beim Verschl\xFCsseln/Entschl\xFCsseln.", Unpack("ergebnis-truncated.vlt"));
    EXPECT_EQ(keys, ReadBytes(KeyFile()));
    // A refused sample leaves no partial result file behind.
    EXPECT_FALSE(Exists(m_Dir / "ergebnis.txt"));
    std::filesystem::copy_file(kData + "/demo-flipped.key", KeyFile(),
                               std::filesystem::copy_options::overwrite_existing);
    // With a damaged key file, the message also names that key file's path in parentheses.
    EXPECT_EQ("Fehler beim Komprimieren/Dekomprimieren.\n(" + KeyFile() + ")", Unpack("ergebnis.vlt"));
    EXPECT_EQ(ReadBytes(kData + "/demo-flipped.key"), ReadBytes(KeyFile()));
    // Failed runs also clear away every temporary file they made.
    EXPECT_TRUE(m_Dir.TempFiles().empty());
}
