// vltkeys through its binary: the key files it makes work with the packing library,
// the counts it shows, and its answers to wrong calls.
#include "PkCryvexTestSupport.h"
#include <gtest/gtest.h>
#include <pkcryvex/PkCryvex.h>
#include <regex>
#include <sys/stat.h>

namespace {

class VltKeysTest : public ::testing::Test {
protected:
    // Runs vltkeys with the arguments; returns its exit code, keeps its output.
    int Run(const std::string& arguments) {
        // Standard error goes to a file in the test directory, so each call overwrites the
        // previous errors.
        return RunCommand(std::string(VLTKEYS_BINARY) + " " + arguments + " 2>" + (m_Dir / "stderr.txt"),
                          &m_Out);
    }
    std::string Errors() const { return ReadBytes(m_Dir / "stderr.txt"); }
    std::string KeyFile() const { return m_Dir / "kunde.key"; }

    CPkTestDir m_Dir;
    std::string m_Out;
};

} // namespace

TEST_F(VltKeysTest, RandomKeysWithChosenStatusesAndTheServiceList) {
    // Asks for 3 free, 2 decrypt and 1 used key numbered from 100, plus a plain service list.
    ASSERT_EQ(0, Run("make --login kunde0815 --free 3 --decrypt 2 --used 1 --first 100 --service " +
                     (m_Dir / "dienst.txt") + " " + KeyFile()))
        << Errors();
    ASSERT_EQ(0, Run("stats --login kunde0815 " + KeyFile()));
    EXPECT_NE(std::string::npos, m_Out.find("Frei (zum Verschlüsseln): 3\n"));
    EXPECT_NE(std::string::npos, m_Out.find("Zum Entschlüsseln: 2\n"));
    EXPECT_NE(std::string::npos, m_Out.find("Verbraucht: 1\n"));
    std::string service = ReadBytes(m_Dir / "dienst.txt");
    // A row is number;32 uppercase hex digits;status.
    std::regex row("(\\d+);([0-9A-F]{32});([FAU])\n");
    std::vector<std::string> keys, rows;
    for (std::sregex_iterator it(service.begin(), service.end(), row), end; it != end; ++it) {
        keys.push_back((*it)[2]);
        rows.push_back((*it)[1].str() + (*it)[3].str());
    }
    // Numbers run on from 100 without gaps: first the free keys, then the decrypt keys, then the
    // used key.
    EXPECT_EQ((std::vector<std::string>{"100F", "101F", "102F", "103A", "104A", "105U"}), rows);
    std::sort(keys.begin(), keys.end());
    // After sorting, adjacent_find finds no two equal keys, so every random key is different.
    EXPECT_EQ(keys.end(), std::adjacent_find(keys.begin(), keys.end()));
    struct stat info;
    ASSERT_EQ(0, stat((m_Dir / "dienst.txt").c_str(), &info));
    // The service list holds plain keys and is readable and writable by the owner only.
    EXPECT_EQ(0600u, info.st_mode & 0777);
}

TEST_F(VltKeysTest, KeyListMakesAKeyFileThatPacks) {
    // A comment line, a bare key (number 1), a numbered "A" key with CRLF, a blank line, a bare
    // key that follows 5 and so gets 6, and a used key 9.
    WriteBytes(m_Dir / "liste.txt", "# Lieferung 7\n" + TestKeyText(1) + "\n5;" + TestKeyText(5) +
                                        ";A\r\n\n" + TestKeyText(6) + "\n9;" + TestKeyText(9) + ";U\n");
    ASSERT_EQ(0, Run("make --login kunde0815 --keys " + (m_Dir / "liste.txt") + " --comment 'Lieferung 7' " +
                     KeyFile()))
        << Errors();
    // Three header lines (title, comment, tool name) and a blank line, then one row per key; bare
    // keys get status F.
    EXPECT_EQ("CryptCompress Keys\nLieferung 7\nErzeugt mit vltkeys\n\n1;" + TestKeyText(1) + ";F\n5;" +
                  TestKeyText(5) + ";A\n6;" + TestKeyText(6) + ";F\n9;" + TestKeyText(9) + ";U\n",
              DecryptedKeyFile(KeyFile(), "kunde0815"));
    WriteBytes(m_Dir / "auftrag.txt", "1;Meier\r\n");
    CPkCryvex cryvex(true);
    CPkString keyFile = KeyFile().c_str();
    ASSERT_TRUE(cryvex.Pack((m_Dir / "auftrag.txt").c_str(), (m_Dir / "auftrag.vlt").c_str(), "", "kunde0815",
                            keyFile));
    ASSERT_EQ(0, cryvex.UnpackWithKey((m_Dir / "auftrag.vlt").c_str(), (m_Dir / "zurueck.txt").c_str(),
                                      "kunde0815", TestKeyText(1).c_str()));
    ASSERT_EQ(0, Run("stats --login kunde0815 " + KeyFile()));
    // Packing turned one free key into a used one: 2 F, 1 A, 1 U became 1, 1, 2.
    EXPECT_NE(std::string::npos,
              m_Out.find("Frei (zum Verschlüsseln): 1\nZum Entschlüsseln: 1\nVerbraucht: 2\n"));
}

TEST_F(VltKeysTest, AnExistingKeyFileIsReplacedOnlyOnRequest) {
    ASSERT_EQ(0, Run("make --login kunde --free 2 " + KeyFile()));
    std::string before = ReadBytes(KeyFile());
    // Without --force an existing file gives exit code 2 and stays byte for byte as it was.
    EXPECT_EQ(2, Run("make --login kunde --free 5 " + KeyFile()));
    EXPECT_NE(std::string::npos, Errors().find("gibt es schon"));
    EXPECT_EQ(before, ReadBytes(KeyFile()));
    ASSERT_EQ(0, Run("make --login kunde --free 5 --force " + KeyFile()));
    ASSERT_EQ(0, Run("stats --login kunde " + KeyFile()));
    EXPECT_NE(std::string::npos, m_Out.find("Frei (zum Verschlüsseln): 5\n"));
}

TEST_F(VltKeysTest, BadKeyListsAreRefusedWithTheirLine) {
    WriteBytes(m_Dir / "liste.txt", TestKeyText(1) + "\n2;" + TestKeyText(2).substr(1) + "\n");
    EXPECT_EQ(2, Run("make --login kunde --keys " + (m_Dir / "liste.txt") + " " + KeyFile()));
    EXPECT_NE(std::string::npos, Errors().find("Zeile 2 der Schlüsselliste"));
    WriteBytes(m_Dir / "liste.txt", "1;" + TestKeyText(1) + ";X\n");
    EXPECT_EQ(2, Run("make --login kunde --keys " + (m_Dir / "liste.txt") + " " + KeyFile()));
    EXPECT_NE(std::string::npos, Errors().find("Status muss F, A oder U sein"));
    WriteBytes(m_Dir / "liste.txt", "3;" + TestKeyText(1) + "\n3;" + TestKeyText(2) + "\n");
    // Number 3 occurs twice, and the error also leaves no key file behind, although --free 1 was
    // asked for too.
    EXPECT_EQ(2, Run("make --login kunde --keys " + (m_Dir / "liste.txt") + " --free 1 " + KeyFile()));
    EXPECT_NE(std::string::npos, Errors().find("Schlüsselnummer 3 kommt mehrfach vor"));
    EXPECT_FALSE(Exists(KeyFile()));
}

TEST_F(VltKeysTest, WrongCallsAndWrongLogin) {
    EXPECT_EQ(0, Run("--help"));
    EXPECT_NE(std::string::npos, m_Out.find("vltkeys make --login NAME"));
    // Usage errors (no command, no login, a non-numeric count, no keys at all, an unknown command)
    // end with 1; failures with the key file end with 2.
    EXPECT_EQ(1, Run(""));
    EXPECT_NE(std::string::npos, Errors().find("Kein Befehl angegeben"));
    EXPECT_EQ(1, Run("make --free 2 " + KeyFile()));
    EXPECT_NE(std::string::npos, Errors().find("Login-Name fehlt"));
    EXPECT_EQ(1, Run("make --login kunde --free zwei " + KeyFile()));
    EXPECT_EQ(1, Run("make --login kunde " + KeyFile()));
    EXPECT_EQ(1, Run("packen --login kunde " + KeyFile()));
    ASSERT_EQ(0, Run("make --login kunde --free 1 " + KeyFile()));
    // A wrong login cannot open the key file, so the library's error message is shown.
    EXPECT_EQ(2, Run("stats --login jemand " + KeyFile()));
    EXPECT_NE(std::string::npos, Errors().find("Fehler beim Komprimieren/Dekomprimieren."));
    EXPECT_EQ(2, Run("stats --login kunde " + (m_Dir / "fehlt.key")));
}
