// vltservice through its binary: it reads an order file packed with one of the customer's
// keys, gives the fixed verdicts, and packs the result under a key the customer's key
// file marks "A"; damaged orders and wrong calls leave no result file behind.
#include "PkCryvexTestSupport.h"
#include <gtest/gtest.h>
#include <pkcryvex/PkCryvex.h>

namespace {

const char* const kLogin = "kunde0815";

// An order file as the workbench writes it: 19 header lines, "Daten", records, trailer.
std::string OrderText(const std::vector<std::string>& records) {
    // Two lines, twelve empty address fields and five project lines make 19 header lines before
    // "Daten".
    std::string text = "QuorlVeltro\r\n1.00\r\n";
    for (const char* key : {"Name", "Vorname", "Titel", "Firma", "PLZ", "Ort", "Strasse", "Hausnummer",
                            "Postfach", "Telefon", "Fax", "e-Mail"})
        text += std::string(key) + ": \r\n";
    text += std::string("ZRUSERID: ") + kLogin +
            "\r\nZRVER: 1.0\r\nZRProject: V0042%Kunden Nord\r\n"
            "Einlieferart: 1\r\nAuslieferart: 1\r\nDaten\r\n";
    for (const std::string& record : records)
        text += record + "\r\n";
    // The second number counts all lines: records, 19 header lines, "Daten" and the trailer, so no
    // records give EOF:0,21.
    return text + "EOF:" + std::to_string(records.size()) + "," + std::to_string(records.size() + 21) +
           ":EOF\r\n";
}

class VltServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The encrypted key file and the plain service list hold the same three keys: 1 free, 2
        // and 3 for decrypting.
        MakeKeyFile(KeyFile(), {{1, TestKeyText(1), 'F'}, {2, TestKeyText(2), 'A'}, {3, TestKeyText(3), 'A'}},
                    kLogin);
        WriteBytes(
            m_Dir / "dienst.txt",
            PlainKeyFile({{1, TestKeyText(1), 'F'}, {2, TestKeyText(2), 'A'}, {3, TestKeyText(3), 'A'}}));
    }
    int Run(const std::string& arguments) {
        // VELTRO_STATI is a build-time setting passed as --stati on every call.
        return RunCommand(std::string(VLTSERVICE_BINARY) + " --stati " + VELTRO_STATI + " " + arguments +
                              " 2>" + (m_Dir / "stderr.txt"),
                          &m_Out);
    }
    std::string Errors() const { return ReadBytes(m_Dir / "stderr.txt"); }
    std::string KeyFile() const { return m_Dir / "kunde.key"; }
    // Packs the order text as the workbench does (first free key of the customer).
    void PackOrder(const std::string& text) {
        WriteBytes(m_Dir / "VltOut.txt", text);
        CPkCryvex cryvex(true);
        CPkString keyFile = KeyFile().c_str();
        ASSERT_TRUE(cryvex.Pack((m_Dir / "VltOut.txt").c_str(), (m_Dir / "VltOut.dat").c_str(), "1.0", kLogin,
                                keyFile, "ZRProject:V0042%Kunden Nord"));
    }
    std::string UnpackResult() {
        CPkCryvex cryvex(true);
        CPkString keyFile = KeyFile().c_str();
        EXPECT_TRUE(
            cryvex.Unpack((m_Dir / "ergebnis.dat").c_str(), (m_Dir / "VltIn.txt").c_str(), kLogin, keyFile));
        return ReadBytes(m_Dir / "VltIn.txt");
    }

    CPkTestDir m_Dir;
    std::string m_Out;
};

std::string Records(const std::string& result) {
    // Everything after the first "Daten\r\n", which is 7 bytes long.
    return result.substr(result.find("Daten\r\n") + 7);
}

} // namespace

TEST_F(VltServiceTest, PackedOrderGivesAPackedResultWithTheFixedVerdicts) {
    // Each input record has 15 fields; the result records have 17, with corrected values and three
    // trailing numbers per record.
    PackOrder(OrderText({"1:;M\xFCller;Anna;Dr.;20095;Hamburg;Hafenstr.;5;;u1;;;0;0;0",
                         "2:;Schmidt;Jan;;10115;berlin;Lindenallee;;;;;;1;0;0",
                         "3:;\"Kraus; Erben\";;;80331;M\xFCnchen;Marienplatz;1;;;;u3;0;0;0",
                         "4:;Ohne;;;D-123;Irgendwo;Weg;1;;;;;0;0;0", "5:;Leer;;;;;;;;;;;0;0;0"}));
    ASSERT_EQ(0, Run("--schluessel " + (m_Dir / "dienst.txt") + " --auftrag " + (m_Dir / "VltOut.dat") +
                     " --ergebnis " + (m_Dir / "ergebnis.dat")))
        << Errors();
    std::string packed = ReadBytes(m_Dir / "ergebnis.dat");
    size_t projectLine = packed.find("ZRProject:V0042%Kunden Nord");
    ASSERT_NE(std::string::npos, projectLine);
    // The project line must sit among the first few lines of the packed result, outside the packed
    // data.
    EXPECT_LE(std::count(packed.begin(), packed.begin() + projectLine, '\n'), 4);
    std::string result = UnpackResult();
    EXPECT_EQ(0u, result.find("ZRProject:V0042%Kunden Nord\r\n"));
    EXPECT_NE(std::string::npos, result.find("\r\nAUFTRAGID:VS-V0042\r\n"));
    // Hafenstr. is written out, "berlin" becomes "Berlin" and 80331 becomes 80332; the trailer
    // counts records plus 7, so five records give EOF:5,12.
    EXPECT_EQ("1:;M\xFCller;;Anna;20095;Hamburg;Hafenstra\xDF"
              "e;5;;;;u1;;;2;0;22\r\n"
              "2:;Schmidt;;Jan;10115;Berlin;Lindenallee;;;;;;;;2;5;21\r\n"
              "3:;\"Kraus; Erben\";;;80332;M\xFCnchen;Marienplatz;1;;;;;;u3;2;0;20\r\n"
              "4:;Ohne;;;D-123;Irgendwo;Weg;1;;;;;;;5;0;55\r\n"
              "5:;Leer;;;;;;;;;;;;;5;0;50\r\n"
              "EOF:5,12:EOF\r\n",
              Records(result));
    CPkKeyCounts counts;
    ASSERT_EQ(0, CPkCryvex(true).CountKeyFile(KeyFile().c_str(), kLogin, counts));
    EXPECT_EQ(1, counts.nForDecrypting); // the result's key "A" is used up by the customer
}

TEST_F(VltServiceTest, PlainOrderGivesAPlainResultAndAChosenKeyIsUsed) {
    WriteBytes(m_Dir / "VltOut.txt", OrderText({"1:;A;;;01067;Dresden;Stra\xDF"
                                                "e;;;;;;0;0;0"}));
    // --plain reads and writes unpacked text, and --auftragid sets the AUFTRAGID line, which
    // otherwise is built from the project number as "VS-V0042".
    ASSERT_EQ(0, Run("--plain --auftragid A-7 --auftrag " + (m_Dir / "VltOut.txt") + " --ergebnis " +
                     (m_Dir / "ergebnis.txt")))
        << Errors();
    std::string result = ReadBytes(m_Dir / "ergebnis.txt");
    EXPECT_EQ(0u, result.find("ZRProject:V0042%Kunden Nord\r\n"));
    EXPECT_NE(std::string::npos, result.find("\r\nAUFTRAGID:A-7\r\n"));
    EXPECT_EQ("1:;A;;;01067;Dresden;Stra\xDF"
              "e;;;;;;;;5;0;53\r\nEOF:1,8:EOF\r\n",
              Records(result));

    PackOrder(OrderText({}));
    // --schluesselnummer 3 picks key 3, which the packed header must then name.
    ASSERT_EQ(0, Run("--schluessel " + (m_Dir / "dienst.txt") + " --schluesselnummer 3 --auftrag " +
                     (m_Dir / "VltOut.dat") + " --ergebnis " + (m_Dir / "ergebnis.dat")))
        << Errors();
    long number = 0;
    CPkString login;
    ASSERT_EQ(0, CPkCryvex::ReadPackedHeader((m_Dir / "ergebnis.dat").c_str(), number, login));
    EXPECT_EQ(3, number);
    EXPECT_EQ("EOF:0,7:EOF\r\n", Records(UnpackResult()));
}

TEST_F(VltServiceTest, DamagedOrdersAndWrongKeysLeaveNoResult) {
    struct Case {
        std::string order, message;
    } cases[] = {
        {"QuorlVeltro\r\nZRProject: V1%x\r\n1:;A\r\n", "Daten"},
        {OrderText({"1:;A;;;01067;Dresden;Weg;1;;;;;0;0;0"}).substr(0, OrderText({}).size() + 24), "EOF"},
        {OrderText({"1:;A;;;01067;Dresden;Weg;1;;;0;0;0"}), "15"},
        {"Daten\r\n1:;A;;;01067;Dresden;Weg;1;;;;;0;0;0\r\nEOF:1,3:EOF\r\n", "ZRProject"},
        {"ZRProject: V1\r\nDaten\r\n1:;A;;;01067;Dresden;Weg;1;;;;;0;0;0\r\nEOF:2,4:EOF\r\n", "nennt 2 S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        WriteBytes(m_Dir / "VltOut.txt", c.order);
        EXPECT_EQ(2,
                  Run("--plain --auftrag " + (m_Dir / "VltOut.txt") + " --ergebnis " + (m_Dir / "erg.txt")));
        EXPECT_NE(std::string::npos, Errors().find(c.message)) << Errors();
        EXPECT_FALSE(Exists(m_Dir / "erg.txt"));
    }
    // No file whose name starts with "erg" may remain, not even a partly written one.
    for (const std::string& name : m_Dir.Files())
        EXPECT_NE(0u, name.find("erg")) << name;

    PackOrder(OrderText({}));
    // Key 1 in this list differs from the one the order was packed with, so the order cannot be
    // read.
    WriteBytes(m_Dir / "fremd.txt", PlainKeyFile({{1, TestKeyText(7), 'F'}, {2, TestKeyText(2), 'A'}}));
    EXPECT_EQ(2, Run("--schluessel " + (m_Dir / "fremd.txt") + " --auftrag " + (m_Dir / "VltOut.dat") +
                     " --ergebnis " + (m_Dir / "erg.dat")));
    EXPECT_FALSE(Exists(m_Dir / "erg.dat"));
    // Key 1 has status F, and the result may only be packed under an "A" key.
    EXPECT_EQ(2, Run("--schluessel " + (m_Dir / "dienst.txt") + " --schluesselnummer 1 --auftrag " +
                     (m_Dir / "VltOut.dat") + " --ergebnis " + (m_Dir / "erg.dat")));
    EXPECT_NE(std::string::npos, Errors().find("Status A")) << Errors();
    // A packed call without --schluessel is a usage error and ends with 1.
    EXPECT_EQ(1, Run("--auftrag x --ergebnis y"));
    EXPECT_EQ(0, Run("--help"));
    EXPECT_NE(std::string::npos, m_Out.find("--schluessel"));
}
