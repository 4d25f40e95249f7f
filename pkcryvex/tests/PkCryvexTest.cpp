// Pack and Unpack with a key file: which key is taken and marked, the dialogs, and
// every failure leaving the key file (and an existing output) exactly as it was.
#include "PkCryvexTestSupport.h"
#include <functional>
#include <gtest/gtest.h>
#include <pkcryvex/pkcryvex.h>
#include <sys/stat.h>

namespace {

// Every key file and packed file in these tests belongs to this login unless a test passes another
// one.
const char kLogin[] = "kunde0815";

// What the installed dialog handlers saw.
struct CSeen {
    int nKeyFileDialogs = 0;
    int nInfoDialogs = 0;
    long nForEncrypting = -1;
    long nForDecrypting = -1;
    // Rises when the wait cursor is shown and falls when it is hidden. TearDown requires it back
    // at 0, so every run must hide the cursor it showed, failed runs included.
    int nBusy = 0;
    std::string newPath; // the key file dialog's choice; "" keeps the path
    // Makes the key file dialog report a cancel.
    bool bCancel = false;
    // Runs inside the info dialog, so a test can act while a run is between reading and writing
    // the key file.
    std::function<void()> onInfo;
};
// A single global is used because the handlers are plain function pointers without context. SetUp
// resets it for each test.
CSeen g_Seen;

bool KeyFileDialog(CPkString& path) {
    ++g_Seen.nKeyFileDialogs;
    // The path is replaced only when a test has set newPath.
    if (!g_Seen.newPath.empty())
        path = g_Seen.newPath.c_str();
    return !g_Seen.bCancel;
}

void KeyInfoDialog(const CPkString&, long forEncrypting, long forDecrypting) {
    ++g_Seen.nInfoDialogs;
    g_Seen.nForEncrypting = forEncrypting;
    g_Seen.nForDecrypting = forDecrypting;
    if (g_Seen.onInfo)
        g_Seen.onInfo();
}

void WaitCursor(bool busy) {
    g_Seen.nBusy += busy ? 1 : -1;
}

class CryvexTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Seen = CSeen();
        CPkCryvexUi::SetKeyFileDialog(KeyFileDialog);
        CPkCryvexUi::SetKeyInfoDialog(KeyInfoDialog);
        CPkCryvexUi::SetWaitCursor(WaitCursor);
        // Two CR LF rows form the order that each Pack compresses.
        WriteBytes(Order(), "1;Meier;Hans;Hauptstr. 1;12345;Berlin\r\n2;Schulz;Eva;Ring 2;54321;Bonn\r\n");
        // Only the path is set here. Each test writes its key file itself.
        m_KeyFile = (m_Dir / "kunde.key").c_str();
    }
    void TearDown() override {
        CPkCryvexUi::SetKeyFileDialog(nullptr);
        CPkCryvexUi::SetKeyInfoDialog(nullptr);
        CPkCryvexUi::SetWaitCursor(nullptr);
        EXPECT_EQ(0, g_Seen.nBusy);
        // No temporary file may remain after any test, whether its runs succeeded or failed.
        EXPECT_TRUE(m_Dir.TempFiles().empty());
    }
    std::string Order() const { return m_Dir / "auftrag.txt"; }
    std::string Packed() const { return m_Dir / "auftrag.vlt"; }
    std::string Result() const { return m_Dir / "ergebnis.txt"; }
    std::string KeyFile() const { return static_cast<const char*>(m_KeyFile); }
    void Keys(const std::vector<CTestKey>& keys) { MakeKeyFile(KeyFile(), keys, kLogin); }
    // The key file decrypted back to text, so that status letters can be compared.
    std::string PlainKeys() const { return DecryptedKeyFile(KeyFile(), kLogin); }

    bool Pack(bool silent = false, const char* login = kLogin, const char* extra = nullptr) {
        CPkCryvex cryvex(silent);
        // m_KeyFile is passed so that a path chosen in the dialog is handed back into the fixture,
        // as KeyFileChosenInTheDialogIsUsedAndHandedBack checks.
        return cryvex.Pack(Order().c_str(), Packed().c_str(), "", login, m_KeyFile, extra);
    }
    bool Unpack(const std::string& packed, const char* login = kLogin) {
        CPkCryvex cryvex(false);
        return cryvex.Unpack(packed.c_str(), Result().c_str(), login, m_KeyFile);
    }
    static std::string Failure(const std::function<void()>& call) { return CryvexFailure(call); }
    // The call fails with message (any message when "") and leaves the key file and the
    // output untouched.
    void ExpectFailure(const std::function<void()>& call, const std::string& message,
                       const std::string& output) {
        // The key file is read before the call, so any change by the failing call shows as a
        // difference.
        std::string keys = ReadBytes(KeyFile());
        std::string failure = Failure(call);
        EXPECT_NE("", failure);
        if (!message.empty()) {
            EXPECT_EQ(message, failure);
        }
        EXPECT_EQ(keys, ReadBytes(KeyFile()));
        // The output must not exist afterwards, so this helper only suits outputs that did not
        // exist before the call.
        EXPECT_FALSE(Exists(output));
    }
    // A result file of the service, packed with a key of the key file.
    std::string ServiceResult(long keyNumber, const char* login = kLogin) {
        std::string packed = m_Dir / "ergebnis.vlt";
        WriteBytes(m_Dir / "service.txt", "1;Meier;Hans;OK\r\n");
        // The service side packs with the key text and number directly, with no key file or
        // dialog, and its silent object shows nothing.
        CPkCryvex service(true);
        // The extra line makes each Unpack also read a header that has its optional fifth line.
        EXPECT_EQ(0, service.PackWithKey((m_Dir / "service.txt").c_str(), packed.c_str(), login,
                                         TestKeyText(keyNumber).c_str(), keyNumber, "ZRProject:7"));
        return packed;
    }

    CPkTestDir m_Dir;
    CPkString m_KeyFile;
};

// Both sides call TestKeyText with the number, so they use the same key text.
CTestKey Key(long number, char status) {
    return {number, TestKeyText(number), status};
}

} // namespace

TEST_F(CryvexTest, PackTakesTheFirstFreeKeyAndMarksOnlyIt) {
    // Key 1 is used and key 2 has status A, so key 3 is the first with status F.
    Keys({Key(1, 'U'), Key(2, 'A'), Key(3, 'F'), Key(4, 'F')});
    ASSERT_TRUE(Pack(false, kLogin, "ZRProject:4711"));
    EXPECT_EQ(1, g_Seen.nKeyFileDialogs);
    // The counts are those before the mark: keys 3 and 4 are still F.
    EXPECT_EQ(2, g_Seen.nForEncrypting);
    EXPECT_EQ(1, g_Seen.nForDecrypting);
    // Only key 3 changes, from F to U.
    EXPECT_EQ(PlainKeyFile({Key(1, 'U'), Key(2, 'A'), Key(3, 'U'), Key(4, 'F')}), PlainKeys());
    const std::string header = "QuorlVeltro\n1.00\nKeyID:3\nZRUser:kunde0815\nZRProject:4711\n\n";
    EXPECT_EQ(header, ReadBytes(Packed()).substr(0, header.size()));
    // The service unpacks with its copy of key 3.
    CPkCryvex service(true);
    ASSERT_EQ(0, service.UnpackWithKey(Packed().c_str(), Result().c_str(), kLogin, TestKeyText(3).c_str()));
    EXPECT_EQ(ReadBytes(Order()), ReadBytes(Result()));
    // The second Pack takes key 4, the only free key left, which the count of 1 confirms.
    ASSERT_TRUE(Pack());
    EXPECT_EQ(1, g_Seen.nForEncrypting);
    EXPECT_EQ(PlainKeyFile({Key(1, 'U'), Key(2, 'A'), Key(3, 'U'), Key(4, 'U')}), PlainKeys());
}

TEST_F(CryvexTest, UnpackTakesTheKeyByNumberWhateverItsStatus) {
    Keys({Key(1, 'F'), Key(2, 'A'), Key(3, 'U')});
    // Key 2 has status A and key 3 status U, and both are still taken. Afterwards key 2 is U as
    // well, while key 1 stays F.
    for (long number : {2L, 3L}) {
        ASSERT_TRUE(Unpack(ServiceResult(number)));
        EXPECT_EQ("1;Meier;Hans;OK\r\n", ReadBytes(Result()));
    }
    EXPECT_EQ(PlainKeyFile({Key(1, 'F'), Key(2, 'U'), Key(3, 'U')}), PlainKeys());
    // Each Unpack shows the info dialog once. The silent ServiceResult runs add none.
    EXPECT_EQ(2, g_Seen.nInfoDialogs);
}

TEST_F(CryvexTest, SilentRunShowsNothingAndUsesTheGivenPath) {
    Keys({Key(1, 'F')});
    // newPath is set, but a silent run must not ask, so the fixture's path stays as it was.
    g_Seen.newPath = m_Dir / "anderswo.key";
    ASSERT_TRUE(Pack(true));
    EXPECT_EQ(0, g_Seen.nKeyFileDialogs);
    EXPECT_EQ(0, g_Seen.nInfoDialogs);
    EXPECT_EQ(KeyFile(), std::string(m_Dir / "kunde.key"));
}

TEST_F(CryvexTest, KeyFileChosenInTheDialogIsUsedAndHandedBack) {
    std::string chosen = m_Dir / "gewaehlt.key";
    MakeKeyFile(chosen, {Key(9, 'F')}, kLogin);
    g_Seen.newPath = chosen;
    ASSERT_TRUE(Pack());
    EXPECT_EQ(chosen, KeyFile());
    EXPECT_EQ(PlainKeyFile({Key(9, 'U')}), PlainKeys());
}

TEST_F(CryvexTest, CancelledDialogOrEmptyPathChangesNothing) {
    Keys({Key(1, 'F')});
    std::string keys = ReadBytes(KeyFile());
    // Pack and Unpack both give up when the dialog is cancelled.
    g_Seen.bCancel = true;
    EXPECT_FALSE(Pack());
    EXPECT_FALSE(Unpack(ServiceResult(1)));
    g_Seen.bCancel = false;
    // An empty path in a silent run, where no dialog can supply one, makes Pack fail too.
    m_KeyFile.Empty();
    EXPECT_FALSE(Pack(true));
    EXPECT_EQ(keys, ReadBytes(m_Dir / "kunde.key"));
    EXPECT_FALSE(Exists(Packed()));
    EXPECT_FALSE(Exists(Result()));
}

TEST_F(CryvexTest, KeyFileWithoutUsableRows) {
    // A key file without rows and one without a free key fail with different messages.
    Keys({});
    ExpectFailure([&] { Pack(); }, "Fehler beim Lesen der Schl\xFCsseldatei!", Packed());
    ExpectFailure([&] { Unpack(ServiceResult(1)); }, "Fehler beim Lesen der Eingabedatei.", Result());
    Keys({Key(1, 'U'), Key(2, 'A')});
    g_Seen.nInfoDialogs = 0;
    // The info dialog is still shown once before the failure for lack of a free key.
    ExpectFailure([&] { Pack(); }, "kein g\xFCltiger Schl\xFCssel vorhanden!", Packed());
    EXPECT_EQ(1, g_Seen.nInfoDialogs);
    // No row has number 7, although the key file has rows.
    ExpectFailure([&] { Unpack(ServiceResult(7)); }, "Es wurde kein passender Schl\xFCssel gefunden!",
                  Result());
}

TEST_F(CryvexTest, KeyFileOfAnotherLoginOrMissing) {
    // The key file is made for another login, so it cannot be read for kLogin. The message then
    // names the key file.
    MakeKeyFile(KeyFile(), {Key(1, 'F')}, "jemand");
    std::string expected = "Fehler beim Komprimieren/Dekomprimieren.\n(" + KeyFile() + ")";
    ExpectFailure([&] { Pack(); }, expected, Packed());
    ExpectFailure([&] { Unpack(ServiceResult(1)); }, expected, Result());
    // A missing key file gives its own message. Failure is called directly because ExpectFailure
    // would read the missing file first.
    m_KeyFile = (m_Dir / "fehlt.key").c_str();
    EXPECT_EQ("Die Datei '" + KeyFile() +
                  "' kann nicht ge\xF6"
                  "ffnet werden!",
              Failure([&] { Pack(); }));
}

TEST_F(CryvexTest, ResultForAnotherLoginIsRefusedBeforeAnyKeyIsMarked) {
    Keys({Key(1, 'A')});
    // The packed file names another login. ExpectFailure's comparison shows that no key was
    // marked.
    ExpectFailure([&] { Unpack(ServiceResult(1, "kunde0816")); },
                  "Die angegebene Datei geh\xF6rt nicht zu 'kunde0815'", Result());
    // The order file has no header and is refused as malformed.
    ExpectFailure([&] { Unpack(Order()); },
                  "Der Aufbau der Datei, die entschl\xFCsselt werden soll, ist fehlerhaft.", Result());
}

TEST_F(CryvexTest, PackWithoutLoginFails) {
    Keys({Key(1, 'F')});
    ExpectFailure([&] { Pack(false, ""); },
                  "Ein \xFC"
                  "bergebener Parameter ist ein Leerstring.",
                  Packed());
    // An empty login fails before any dialog is shown.
    EXPECT_EQ(0, g_Seen.nKeyFileDialogs);
}

TEST_F(CryvexTest, MissingInputOrProtectedKeyFile) {
    Keys({Key(1, 'F')});
    // With the order file missing, the message names the input.
    std::filesystem::remove(Order());
    ExpectFailure([&] { Pack(); },
                  "Fehler beim \xD6"
                  "ffnen von '" +
                      Order() + "'",
                  Packed());
    WriteBytes(Order(), "x");
    // The key file is made read-only. Pack and Unpack must then fail naming the key file, since a
    // key could not be marked.
    chmod(KeyFile().c_str(), 0400);
    ExpectFailure([&] { Pack(); },
                  "Fehler beim \xD6"
                  "ffnen von '" +
                      KeyFile() + "'",
                  Packed());
    ExpectFailure([&] { Unpack(ServiceResult(1)); },
                  "Fehler beim \xD6"
                  "ffnen von '" +
                      KeyFile() + "'",
                  Result());
}

// Whatever fails while the packed file or the key file is written, the key file keeps
// its keys: a key is marked only when the packed file is complete, and the packed file
// only appears when the key file holds the mark.
TEST_F(CryvexTest, FullDiskNeverCostsAKeyNorLeavesAHalfFile) {
    Keys({Key(1, 'F'), Key(2, 'F')});
    // An existing packed file must survive every failed run unchanged.
    WriteBytes(Packed(), "alter Auftrag");
    // Each pass arms CDiskFullSeam for another name and requires exactly one failed write. After
    // the failure, both the key file and the old packed file must be unchanged.
    for (std::string name : {std::string("auftrag.vlt~"), std::string("kunde.key~"), std::string("vlt_")}) {
        std::string keys = ReadBytes(KeyFile());
        CDiskFullSeam seam(name, 16);
        EXPECT_NE("", Failure([&] { Pack(); })) << name;
        EXPECT_EQ(1, CDiskFullSeam::Failures()) << name;
        EXPECT_EQ(keys, ReadBytes(KeyFile())) << name;
        EXPECT_EQ("alter Auftrag", ReadBytes(Packed())) << name;
    }
    EXPECT_EQ(PlainKeyFile({Key(1, 'F'), Key(2, 'F')}), PlainKeys());
    // The Unpack passes use key 2, which is still F, so a mark made despite the failure would show
    // in the key file.
    std::string result = ServiceResult(2);
    for (std::string name : {std::string("ergebnis.txt~"), std::string("kunde.key~")}) {
        CDiskFullSeam seam(name, 4);
        ExpectFailure([&] { Unpack(result); }, "", Result());
    }
}

TEST_F(CryvexTest, FailedKeyFileWriteNamesTheKeyFile) {
    Keys({Key(1, 'F')});
    CDiskFullSeam seam("kunde.key~", 16);
    // A failed write of the key file's temporary must name the key file in the message.
    EXPECT_EQ("Fehler beim Schreiben in eine Datei.\n(" + KeyFile() + ")", Failure([&] { Pack(); }));
}

// Two runs on one key file: the one that writes back second must not undo the mark of
// the first, or a key would be used twice.
TEST_F(CryvexTest, KeyFileChangedByAnotherRunIsNotOverwritten) {
    Keys({Key(1, 'F'), Key(2, 'F')});
    // A silent run shows no dialog, so it runs once, inside the first run's dialog.
    g_Seen.onInfo = [&] { ASSERT_TRUE(Pack(true)); };
    // The outer run, which also chose key 1, finds the key file changed and fails instead of
    // writing its copy back.
    EXPECT_EQ("Die Schl\xFCsseldatei '" + KeyFile() + "' wurde w\xE4hrend der Verarbeitung ge\xE4ndert.",
              Failure([&] { Pack(); }));
    // The key file and the packed file are both those of the inner run with key 1, and key 2 stays
    // free.
    EXPECT_EQ(PlainKeyFile({Key(1, 'U'), Key(2, 'F')}), PlainKeys());
    EXPECT_NE(std::string::npos, ReadBytes(Packed()).find("KeyID:1\n"));
}

TEST_F(CryvexTest, DecryptedKeyFileIsPrivateAndRemoved) {
    Keys({Key(1, 'F')});
    int seen = 0;
    g_Seen.onInfo = [&] {
        // Runs while the decrypted key file exists. Each temporary file then present must be
        // readable and writable by its owner only.
        for (const std::string& name : m_Dir.TempFiles()) {
            struct stat info;
            ASSERT_EQ(0, stat((m_Dir.TempPath() + "/" + name).c_str(), &info));
            EXPECT_EQ(0600u, info.st_mode & 0777) << name;
            ++seen;
        }
    };
    ASSERT_TRUE(Pack());
    // Exactly one temporary file exists while the info dialog is open.
    EXPECT_EQ(1, seen);
}

TEST_F(CryvexTest, StatusLetterBeforeCrLfOrAtTheEndIsMarked) {
    // Four header lines, then one row ending in CR LF and a last row with no line end at all.
    std::string plain =
        "CryptCompress Keys\nk\nx\n\n1;" + TestKeyText(1) + ";F\r\n2;" + TestKeyText(2) + ";F";
    WriteBytes(m_Dir / "plain.txt", plain);
    CPkCryvex maker(true);
    ASSERT_EQ(0, maker.CompressAndEncryptKeyfile((m_Dir / "plain.txt").c_str(), KeyFile().c_str(), kLogin));
    ASSERT_TRUE(Pack());
    ASSERT_TRUE(Pack());
    // Both status letters become U, and the line ends stay exactly as they were.
    EXPECT_EQ("CryptCompress Keys\nk\nx\n\n1;" + TestKeyText(1) + ";U\r\n2;" + TestKeyText(2) + ";U",
              PlainKeys());
    // A third Pack finds no free key, and its output is never created.
    ExpectFailure([&] { Pack(); }, "kein g\xFCltiger Schl\xFCssel vorhanden!", m_Dir / "nichts");
}

TEST(CryvexException, MessageIsCutAt255CharactersAndCopied) {
    // 300 characters, more than the 255 the message keeps.
    std::string text(300, 'x');
    CPkCryvexException* e = new CPkCryvexException(text.c_str());
    CPkCryvexExceptionGuard guard(e);
    EXPECT_EQ(text.substr(0, 255), e->Message());
    // The copy must carry the same, already shortened, text.
    CPkCryvexExceptionGuard copy(new CPkCryvexException(*e));
    EXPECT_STREQ(e->Message(), copy->Message());
}
