// The key file on its own: its encrypted form, the key-file key of a login name, and
// plain or encrypted key files that are not well formed.
#include "PkCryvexTestSupport.h"
#include <gtest/gtest.h>
#include <pkcryvex/PkCryvex.h>

namespace {

// Each test gets a fresh CPkTestDir, so the fixed names plain.txt, keys.vlk and back.txt never
// collide between tests; m_Keys has one row of each status.
class KeyFileFormatTest : public ::testing::Test {
protected:
    // Overwrites plain.txt and encrypts it to keys.vlk, returning the library's code, 0 on
    // success.
    int Encrypt(const std::string& plain, const char* login = "kunde") {
        WriteBytes(m_Dir / "plain.txt", plain);
        CPkCryvex cryvex(true);
        return cryvex.CompressAndEncryptKeyfile((m_Dir / "plain.txt").c_str(), (m_Dir / "keys.vlk").c_str(),
                                                login);
    }
    int Decrypt(const char* login) {
        CPkCryvex cryvex(true);
        return cryvex.DecryptKeyfile((m_Dir / "keys.vlk").c_str(), (m_Dir / "back.txt").c_str(), login);
    }

    CPkTestDir m_Dir;
    std::vector<CTestKey> m_Keys{
        {1, TestKeyText(1), 'F'}, {2, TestKeyText(2), 'A'}, {3, TestKeyText(3), 'U'}};
};

} // namespace

TEST_F(KeyFileFormatTest, EncryptedFormKeepsLineTwoInClearAndDecryptsBack) {
    std::string plain = PlainKeyFile(m_Keys, "Kunde 0815, Lieferung 3");
    ASSERT_EQ(0, Encrypt(plain));
    std::string encrypted = ReadBytes(m_Dir / "keys.vlk");
    const std::string clear = "CryptCompress Keys\nKunde 0815, Lieferung 3\n\n";
    // Only the key file's title, without its version, and the comment line stay readable, followed
    // by an empty line; the rest must be whole 8-byte blocks and must not show any key.
    EXPECT_EQ(clear, encrypted.substr(0, clear.size()));
    EXPECT_EQ(0u, (encrypted.size() - clear.size()) % 8);
    EXPECT_EQ(std::string::npos, encrypted.find(TestKeyText(1)));
    ASSERT_EQ(0, Decrypt("kunde"));
    EXPECT_EQ(plain, ReadBytes(m_Dir / "back.txt"));
    EXPECT_TRUE(m_Dir.TempFiles().empty());
}

TEST_F(KeyFileFormatTest, DecryptedKeyFileIsReadableByItsOwnerOnly) {
    ASSERT_EQ(0, Encrypt(PlainKeyFile(m_Keys)));
    ASSERT_EQ(0, Decrypt("kunde"));
    auto perms = std::filesystem::status(m_Dir / "back.txt").permissions();
    EXPECT_EQ(std::filesystem::perms::none,
              perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all));
}

TEST_F(KeyFileFormatTest, AnotherLoginCannotDecrypt) {
    ASSERT_EQ(0, Encrypt(PlainKeyFile(m_Keys)));
    for (const char* login : {"Kunde", "kunde ", "kund", "kundx"})
        EXPECT_EQ(-20, Decrypt(login)) << login;
    EXPECT_FALSE(Exists(m_Dir / "back.txt"));
    EXPECT_EQ(-5, Decrypt(""));
}

// The key-file key is built from the login name repeated to 16 characters.
TEST_F(KeyFileFormatTest, ShortAndLongLoginNames) {
    ASSERT_EQ(0, Encrypt(PlainKeyFile(m_Keys), "a"));
    EXPECT_EQ(0, Decrypt("a"));
    EXPECT_EQ(-20, Decrypt("b"));
    std::string login = "kunde-mit-langem-namen";
    ASSERT_EQ(0, Encrypt(PlainKeyFile(m_Keys), login.c_str()));
    EXPECT_EQ(0, Decrypt(login.c_str()));
    // Index 15 is the sixteenth character, the last one the key takes from a long login, so
    // changing it must break decryption.
    login[15] = 'X';
    EXPECT_EQ(-20, Decrypt(login.c_str()));
}

TEST_F(KeyFileFormatTest, MalformedPlainKeyFilesAreRefused) {
    std::string rows = "1;" + TestKeyText(1) + ";F\n";
    // The title line, the empty fourth line and a comment line of at most 98 characters are
    // checked: 99 gives -40, 98 is accepted.
    EXPECT_EQ(-40, Encrypt("Keys\nx\ny\n\n" + rows));
    EXPECT_EQ(-40, Encrypt("CryptCompress Keys\nx\ny\nz\n" + rows));
    EXPECT_EQ(-40, Encrypt("CryptCompress Keys\n" + std::string(99, 'c') + "\ny\n\n" + rows));
    EXPECT_EQ(0, Encrypt("CryptCompress Keys\n" + std::string(98, 'c') + "\ny\n\n" + rows));
    // Removed so the next calls can be shown not to create the output.
    std::filesystem::remove(m_Dir / "keys.vlk");
    // Too few header lines, or no bytes at all, give -13 rather than -40.
    EXPECT_EQ(-13, Encrypt("CryptCompress Keys\nx\n"));
    EXPECT_EQ(-13, Encrypt(""));
    EXPECT_FALSE(Exists(m_Dir / "keys.vlk"));
    CPkCryvex cryvex(true);
    EXPECT_EQ(-2,
              cryvex.CompressAndEncryptKeyfile((m_Dir / "fehlt").c_str(), (m_Dir / "k").c_str(), "kunde"));
    // A null input path is treated like a missing file; a null login gives -4.
    EXPECT_EQ(-2, cryvex.CompressAndEncryptKeyfile(nullptr, (m_Dir / "k").c_str(), "kunde"));
    EXPECT_EQ(
        -4, cryvex.CompressAndEncryptKeyfile((m_Dir / "plain.txt").c_str(), (m_Dir / "k").c_str(), nullptr));
}

TEST_F(KeyFileFormatTest, MalformedEncryptedKeyFilesAreRefused) {
    ASSERT_EQ(0, Encrypt(PlainKeyFile(m_Keys)));
    std::string good = ReadBytes(m_Dir / "keys.vlk");
    // body is the offset just past the empty line that ends the clear header.
    size_t body = good.find("\n\n") + 2;
    WriteBytes(m_Dir / "keys.vlk", "CryptCompress\n" + good.substr(good.find('\n') + 1));
    EXPECT_EQ(-40, Decrypt("kunde"));
    // Replaces the empty header line with "x", keeping every other byte.
    WriteBytes(m_Dir / "keys.vlk", good.substr(0, body - 1) + "x\n" + good.substr(body));
    EXPECT_EQ(-40, Decrypt("kunde"));
    WriteBytes(m_Dir / "keys.vlk", "CryptCompress Keys\n");
    EXPECT_EQ(-13, Decrypt("kunde"));
    // Dropping one whole block keeps the length a multiple of 8, so only decryption can notice it.
    WriteBytes(m_Dir / "keys.vlk", good.substr(0, good.size() - 8));
    EXPECT_EQ(-20, Decrypt("kunde"));
    EXPECT_FALSE(Exists(m_Dir / "back.txt"));
    EXPECT_TRUE(m_Dir.TempFiles().empty());
}

TEST_F(KeyFileFormatTest, FullDiskKeepsTheOldEncryptedKeyFile) {
    ASSERT_EQ(0, Encrypt(PlainKeyFile(m_Keys)));
    std::string before = ReadBytes(m_Dir / "keys.vlk");
    std::vector<CTestKey> more = m_Keys;
    for (long n = 4; n < 400; ++n)
        more.push_back({n, TestKeyText(n), 'F'});
    // Only the temporary "keys.vlk~" is cut, after 512 bytes, which 399 rows exceed; the unchanged
    // keys.vlk and the file count show that the old file is replaced only after a complete write
    // and that the temporary is removed.
    CDiskFullSeam seam("keys.vlk~", 512);
    EXPECT_EQ(-12, Encrypt(PlainKeyFile(more)));
    EXPECT_EQ(1, CDiskFullSeam::Failures());
    EXPECT_EQ(before, ReadBytes(m_Dir / "keys.vlk"));
    EXPECT_EQ(2u, m_Dir.Files().size()); // plain.txt and keys.vlk
}

TEST(CryvexTexts, ErrorTextsAreCp1252) {
    EXPECT_STREQ("Fehler beim Verschl\xFCsseln/Entschl\xFCsseln.", CPkCryvex::ErrorText(-21));
    EXPECT_STREQ("Der Aufbau der Datei, die entschl\xFCsselt werden soll, ist fehlerhaft.",
                 CPkCryvex::ErrorText(-30));
    // Codes without their own text, here -31 and 1, share one fallback text.
    EXPECT_STREQ("Unbekannter Fehler.", CPkCryvex::ErrorText(-31));
    EXPECT_STREQ("Unbekannter Fehler.", CPkCryvex::ErrorText(1));
    EXPECT_STREQ("Keine Fehler.", CPkCryvex::ErrorText(0));
}
