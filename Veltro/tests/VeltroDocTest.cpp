// The project document with real project files, a real project database and a real
// settings file in temporary directories.
#include "TestEnvironment.h"

#include "OrderTables.h"
#include "ProjectDatabase.h"
#include "VeltroApp.h"
#include "VeltroDoc.h"

#include <pkmfcext/PkDbEngine.h>
#include <pkmfcext/PkDbRecordset.h>
#include <pkmfcext/PkMessageBox.h>
#include <pktools/PkCp1252.h>

namespace {

// The reply that Answer gives as the batch message-box handler; tests set it before each question.
unsigned g_nAnswer = IDYES;
unsigned Answer(const char*, unsigned, unsigned) {
    return g_nAnswer;
}

// Local time at noon of the given day, which keeps the date clear of midnight whatever
// daylight-saving adjustment mktime makes.
std::time_t At(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    return std::mktime(&tm);
}

} // namespace

class VeltroDocTest : public CTestEnvironment {
protected:
    // Each test gets the shipped status texts, an open log in the program directory, and a
    // document whose clock returns m_Now, so a test moves time by assigning m_Now.
    void SetUp() override {
        CTestEnvironment::SetUp();
        InstallStatusTexts();
        _theLog.Open((m_Program + "Veltro.log").c_str());
        m_App = std::make_unique<CVeltroApp>();
        m_Doc = std::make_unique<CVeltroDoc>(*m_App, [this] { return m_Now; });
        m_Projects = PathOf("projekte") + "/";
    }
    void TearDown() override {
        // The document goes before the application it was built with. The batch message-box
        // handler and mode are reset so they do not carry over into the next test.
        m_Doc.reset();
        m_App.reset();
        PkBatchMessageBoxSetHandler(nullptr);
        PkBatchMessageBoxSetMode(false);
        CTestEnvironment::TearDown();
    }
    std::string ProjectDir(const char* name) const { return m_Projects + name + "/"; }
    // A saved project with an address file named in its project file.
    void MakeSavedProject(const char* name) {
        ASSERT_TRUE(m_Doc->NewProject(m_Projects.c_str(), name));
        WriteFile(PathOf("adressen.csv"), "Name;Ort\nMeier;Berlin\n");
        m_Doc->ProjectConfig()->SetValue("EntryStructure", "OriginalFile", PathOf("adressen.csv").c_str());
        ASSERT_TRUE(m_Doc->SaveProject());
        ASSERT_TRUE(m_Doc->CloseDocument());
    }
    // Reads one value through a fresh CVLTProjectConfig, so it sees the file on disk rather than
    // the document's copy.
    CPkString ConfigValue(const std::string& dir, const char* name, const char* section, const char* key) {
        CVLTProjectConfig config(dir.c_str(), name);
        config.ReadConfigFile();
        CPkString value;
        config.GetValue(section, key, value);
        return value;
    }

    std::time_t m_Now = At(2010, 3, 10);
    std::unique_ptr<CVeltroApp> m_App;
    std::unique_ptr<CVeltroDoc> m_Doc;
    std::string m_Projects;
};

// An ID is the day's date followed by a counter of at least three digits. The counter runs 1 and 2
// on one day; when the clock goes back a day, the stored date is kept and the counter goes on to
// 3. After 998 come 999 and then 1000, which makes the ID one digit longer, and a later day
// restarts at 1.
TEST_F(VeltroDocTest, ProjectIdsCountPerDayAndNeverGoBack) {
    EXPECT_EQ(std::string("20100310001"), static_cast<const char*>(m_Doc->MakeProjectId()));
    EXPECT_EQ(std::string("20100310002"), static_cast<const char*>(m_Doc->MakeProjectId()));
    m_Now = At(2010, 3, 9); // the clock was set back
    EXPECT_EQ(std::string("20100310003"), static_cast<const char*>(m_Doc->MakeProjectId()));
    m_App->UserSettings().SetInt("Settings", "ProjectIdNr", 998);
    EXPECT_EQ(std::string("20100310999"), static_cast<const char*>(m_Doc->MakeProjectId()));
    EXPECT_EQ(std::string("201003101000"), static_cast<const char*>(m_Doc->MakeProjectId()));
    m_Now = At(2010, 3, 11);
    EXPECT_EQ(std::string("20100311001"), static_cast<const char*>(m_Doc->MakeProjectId()));
    // The counter is on disk at once: a second run that started earlier goes on from it.
    CUserSettings onDisk(m_App->UserSettings().Path());
    ASSERT_TRUE(onDisk.Load());
    EXPECT_EQ(std::string("20100311"),
              static_cast<const char*>(onDisk.GetString("Settings", "ProjectIdDate")));
    // A second application reads the counter from the settings file, so its document continues at
    // 2 for the same day.
    CVeltroApp other;
    CVeltroDoc otherDoc(other, [this] { return m_Now; });
    EXPECT_EQ(std::string("20100311002"), static_cast<const char*>(otherDoc.MakeProjectId()));
}

// A name is up to 45 characters: letters, digits, "_" and "-". Here ü counts as a letter and é
// does not. Spaces, slashes and the empty name are refused.
TEST_F(VeltroDocTest, ProjectNameRule) {
    EXPECT_TRUE(IsValidProjectName("Müller_2-a"_cp));
    EXPECT_TRUE(IsValidProjectName(std::string(45, 'a').c_str()));
    EXPECT_FALSE(IsValidProjectName(std::string(46, 'a').c_str()));
    EXPECT_FALSE(IsValidProjectName("Kunde 1"));
    EXPECT_FALSE(IsValidProjectName("Café"_cp));
    EXPECT_FALSE(IsValidProjectName("a/b"));
    EXPECT_FALSE(IsValidProjectName(""));
}

// Add refuses an entry whose directory and name equal an existing one apart from case. After one
// removal and one replacement, two entries remain and the second points to /c/. Storing a list
// shorter than before must delete the keys of entries that no longer exist.
TEST_F(VeltroDocTest, ProjectListRoundTripsThroughTheSettings) {
    CProjectList& list = m_Doc->ProjectList();
    EXPECT_TRUE(list.Add({"/a/", "Eins", "1"}));
    EXPECT_TRUE(list.Add({"/a/", "Zwei", "2"}));
    EXPECT_TRUE(list.Add({"/b/", "Drei", "3"}));
    EXPECT_FALSE(list.Add({"/A/", "eins", "9"})); // the same project in other case
    list.Remove(1);
    list.Replace(1, {"/c/", "Drei", "3"});
    m_Doc->StoreProjectList();
    CProjectList loaded;
    loaded.Load(m_App->UserSettings());
    ASSERT_EQ(2, loaded.Count());
    EXPECT_EQ(std::string("/c/"), static_cast<const char*>(loaded[1].m_Directory));
    EXPECT_EQ(1, loaded.FindById("3"));
    EXPECT_FALSE(m_App->UserSettings().Exists("Projects", "Project2_Dir")); // the old key is gone
}

// A new project creates its directory with Projekt.vlt and VltDb.mdb, starts in state 1, and
// counts as both modified and never saved. After saving, closing and reopening, the ID, state and
// order ID come back from the project file, and the document is unmodified.
TEST_F(VeltroDocTest, NewProjectIsSavedAndOpenedAgain) {
    ASSERT_TRUE(m_Doc->NewProject(m_Projects.c_str(), "Kunde1"));
    EXPECT_TRUE(std::filesystem::exists(ProjectDir("Kunde1") + "Projekt.vlt"));
    EXPECT_TRUE(std::filesystem::exists(ProjectDir("Kunde1") + "VltDb.mdb"));
    EXPECT_EQ(ProjectDir("Kunde1"), static_cast<const char*>(m_Doc->ProjectDirectory()));
    EXPECT_EQ(1, m_Doc->State());
    EXPECT_TRUE(m_Doc->NeverSaved() && m_Doc->IsModified());
    EXPECT_EQ(";LANGID=0x0409;CP=1252;COUNTRY=0", m_Doc->Database().Locale());
    CPkString id = m_Doc->ProjectId();
    m_Doc->SetOrderId("A-17");
    ASSERT_TRUE(m_Doc->SaveProject());
    EXPECT_FALSE(m_Doc->IsModified());
    ASSERT_TRUE(m_Doc->CloseDocument());
    EXPECT_FALSE(m_Doc->HasProject());

    ASSERT_TRUE(m_Doc->OpenDocument((ProjectDir("Kunde1") + "Projekt.vlt").c_str()));
    EXPECT_EQ(id, m_Doc->ProjectId());
    EXPECT_EQ(1, m_Doc->State());
    EXPECT_EQ(std::string("A-17"), static_cast<const char*>(m_Doc->OrderId()));
    EXPECT_TRUE(m_Doc->Database().IsOpen());
    EXPECT_FALSE(m_Doc->IsModified());
    EXPECT_TRUE(LogHas("Projekt geöffnet."));
}

// Closing asks whether to save. Cancel keeps the project open and returns false. No deletes the
// never-saved project's directory and its entry in the project list, and the log records the
// question's number, text and answer.
TEST_F(VeltroDocTest, DecliningToSaveANeverSavedProjectRemovesIt) {
    ASSERT_TRUE(m_Doc->NewProject(m_Projects.c_str(), "Wegwerf"));
    m_Doc->ProjectList().Add({m_Projects.c_str(), "Wegwerf", m_Doc->ProjectId()});
    PkBatchMessageBoxSetHandler(Answer);
    g_nAnswer = IDCANCEL;
    EXPECT_FALSE(m_Doc->CloseDocument());
    EXPECT_TRUE(m_Doc->HasProject());
    g_nAnswer = IDNO;
    EXPECT_TRUE(m_Doc->CloseDocument());
    EXPECT_FALSE(std::filesystem::exists(ProjectDir("Wegwerf")));
    EXPECT_EQ(0, m_Doc->ProjectList().Count());
    EXPECT_TRUE(LogHas("H:1005 Sollen die Änderungen im aktuellen Projekt gespeichert werden?, Return: no"));
}

// A missing project file and one stamped with a newer version are both refused with their error
// messages and leave no project open. A file without ProjectID opens with a new ID, is marked
// modified, and the new ID is logged.
TEST_F(VeltroDocTest, UnusableProjectFilesAreRefusedAndAMissingIdIsMade) {
    MakeSavedProject("Alt");
    EXPECT_FALSE(m_Doc->OpenProject(m_Projects.c_str(), "Fehlt"));
    EXPECT_TRUE(LogHas("E:2006 Die Datei \"" + ProjectDir("Fehlt") +
                       "Projekt.vlt\" kann nicht geöffnet werden., "
                       "Autoreturn: ok"));
    WriteFile(ProjectDir("Neuer") + "Projekt.vlt",
              "[Norvane Veltro]\r\nVersionHigh=1\r\nVersionMiddle=3\r\n");
    EXPECT_FALSE(m_Doc->OpenProject(m_Projects.c_str(), "Neuer"));
    EXPECT_TRUE(LogHas("E:2007 Fehler beim Lesen des Projektes: ungültige Projektdatei!, Autoreturn: ok"));
    EXPECT_FALSE(m_Doc->HasProject());

    CVLTProjectConfig config(m_Projects.c_str(), "Alt");
    config.ReadConfigFile();
    config.DeleteKey("Document", "ProjectID");
    config.WriteConfigFile();
    ASSERT_TRUE(m_Doc->OpenProject(m_Projects.c_str(), "Alt"));
    EXPECT_FALSE(m_Doc->ProjectId().IsEmpty());
    EXPECT_TRUE(m_Doc->IsModified());
    EXPECT_TRUE(LogHas("erzeugte Projekt-ID: " + std::string(m_Doc->ProjectId())));
}

TEST_F(VeltroDocTest, EngineVersionComesFromTheProjectOrTheApplication) {
    MakeSavedProject("P");
    CVLTProjectConfig config(m_Projects.c_str(), "P");
    config.ReadConfigFile();
    config.DeleteKey("Document", "AccessVersion");
    config.WriteConfigFile();
    // Right after start-up the application's setting (none: the newer engine) applies...
    ASSERT_TRUE(m_Doc->OpenProject(m_Projects.c_str(), "P"));
    EXPECT_EQ(1, CPkDbEngine::Version());
    ASSERT_TRUE(m_Doc->CloseDocument());
    // ...later in the run the older one, written back to the project file on saving.
    m_Doc.reset();
    InstallStatusTexts();
    const char* args[] = {"Veltro"};
    m_App->SetDocumentFactory([this](CVeltroApp& app) { return std::make_unique<CVeltroDoc>(app); });
    ASSERT_TRUE(m_App->InitInstance(1, args));
    auto* doc = dynamic_cast<CVeltroDoc*>(m_App->CurrentDocument());
    ASSERT_NE(nullptr, doc);
    ASSERT_TRUE(doc->OpenProject(m_Projects.c_str(), "P"));
    EXPECT_EQ(0, CPkDbEngine::Version());
    // The project is saved while modified, and the file afterwards holds AccessVersion 0.
    doc->SetModified(true);
    ASSERT_TRUE(doc->SaveProject());
    EXPECT_EQ(std::string("0"),
              static_cast<const char*>(ConfigValue(m_Projects, "P", "Document", "AccessVersion")));
}

TEST_F(VeltroDocTest, OpeningAnOlderDatabaseAddsVerStatDiff) {
    MakeSavedProject("Alt");
    {
        // Overwrites the saved project's database with an older layout: DatenNeu without
        // VerStatDiff, and SelectNeu reading DatenNeu alone.
        CPkDbDatabase db;
        db.Open((ProjectDir("Alt") + "VltDb.mdb").c_str());
        db.Execute(
            "CREATE TABLE DatenAlt (Nr INTEGER, Titel VARCHAR(255));"
            "CREATE TABLE DatenNeu (Nr INTEGER, Name VARCHAR(255), Namenszusatz TEXT, Vorname TEXT, Plz "
            "TEXT, "
            "Ort TEXT, Str TEXT, Hausnummer TEXT, Postfach TEXT, PF_PLZ TEXT, PF_Ort TEXT, User1 TEXT, "
            "User2 TEXT, User3 TEXT, VerStat INTEGER, ErgStat INTEGER, exported INTEGER);"
            "INSERT INTO DatenAlt VALUES (1, 'Dr.'), (2, '');"
            "INSERT INTO DatenNeu (Nr, Name, VerStat) VALUES (1, 'Meier', 9), (2, 'Schulz', 9);");
        db.CreateQueryDef("SelectNeu", "SELECT * FROM DatenNeu");
    }
    ASSERT_TRUE(m_Doc->OpenProject(m_Projects.c_str(), "Alt"));
    CPkDbDatabase& db = m_Doc->Database();
    // Opening must add VerStatDiff, fill it with the reset value from the status texts, and
    // replace SelectNeu with the current query. The current query also carries DatenAlt's Titel,
    // read here as field 17.
    EXPECT_TRUE(db.HasField("DatenNeu", "VerStatDiff"));
    EXPECT_EQ(SelectNeuSql(), db.QueryDef("SelectNeu").SQL().c_str());
    CPkDbRecordset rs;
    rs.Open(db, db.QueryDef("SelectNeu"));
    ASSERT_EQ(2, rs.RecordCount());
    EXPECT_EQ("Dr.", rs.GetField(17).AsText());
    EXPECT_EQ(m_App->StatusTexts().ResetVerStatDiff(), rs.GetField("VerStatDiff").AsLong());
    // A second opening finds nothing to do.
    EXPECT_FALSE(UpgradeProjectDatabase(db, 5));
}

// The child is created inside the master's directory and named by its new project ID. It gets a
// copy of the address file, now referred to by its bare file name, its own database, and an entry
// at index 0 of the project list.
TEST_F(VeltroDocTest, ChildProjectInheritsTheMasterAndGetsItsOwnIdAndDatabase) {
    MakeSavedProject("Master");
    CPkString masterId = ConfigValue(m_Projects, "Master", "Document", "ProjectID");
    CPkString dir, name;
    ASSERT_TRUE(m_Doc->CreateChildProject(m_Projects.c_str(), "Master", "", dir, name));
    EXPECT_EQ(ProjectDir("Master"), static_cast<const char*>(dir));
    std::string child = std::string(dir) + std::string(name) + "/";
    EXPECT_EQ(ReadFile(PathOf("adressen.csv")), ReadFile(child + "adressen.csv"));
    EXPECT_TRUE(std::filesystem::exists(child + "VltDb.mdb"));
    EXPECT_EQ(name, ConfigValue(std::string(dir), name, "Document", "ProjectID"));
    EXPECT_NE(masterId, name);
    EXPECT_EQ(std::string("adressen.csv"),
              static_cast<const char*>(ConfigValue(std::string(dir), name, "EntryStructure", "FileName")));
    EXPECT_EQ(0, m_Doc->ProjectList().FindById(name));
    ASSERT_TRUE(m_Doc->OpenProjectByPath((std::string(dir) + std::string(name)).c_str()));
    EXPECT_EQ(1, m_Doc->State());

    // A child whose address file cannot be copied leaves no directory behind.
    size_t before = std::distance(std::filesystem::directory_iterator(ProjectDir("Master")), {});
    EXPECT_FALSE(
        m_Doc->CreateChildProject(m_Projects.c_str(), "Master", PathOf("fehlt.csv").c_str(), dir, name));
    EXPECT_EQ(before, (size_t)std::distance(std::filesystem::directory_iterator(ProjectDir("Master")), {}));
    // A master that does not exist is refused, and the log names its directory and name.
    EXPECT_FALSE(m_Doc->CreateChildProject(m_Projects.c_str(), "Kein", "", dir, name));
    EXPECT_TRUE(LogHas("Masterprojekt " + m_Projects + ", Kein nicht vorhanden."));
}

// A copy gets a new ID while the source keeps its own, and copying a missing project creates no
// target. A move into an existing, non-empty directory of the target name fails and leaves the
// source in place. With an empty name the project keeps its name, its directory and list entry
// move, and its ID stays.
TEST_F(VeltroDocTest, CopyAndMoveLeaveTheSourceWholeOnFailure) {
    MakeSavedProject("Quelle");
    CPkString oldId = ConfigValue(m_Projects, "Quelle", "Document", "ProjectID"), newId;
    ASSERT_TRUE(m_Doc->CopyProject(ProjectDir("Quelle").c_str(), ProjectDir("Kopie").c_str(), newId));
    EXPECT_NE(oldId, newId);
    EXPECT_EQ(newId, ConfigValue(m_Projects, "Kopie", "Document", "ProjectID"));
    EXPECT_EQ(oldId, ConfigValue(m_Projects, "Quelle", "Document", "ProjectID"));
    EXPECT_FALSE(m_Doc->CopyProject(ProjectDir("Fehlt").c_str(), ProjectDir("Kopie2").c_str(), newId));
    EXPECT_FALSE(std::filesystem::exists(ProjectDir("Kopie2")));

    m_Doc->ProjectList().Add({m_Projects.c_str(), "Quelle", oldId});
    WriteFile(PathOf("voll/Ziel/datei.txt"), "x");
    EXPECT_FALSE(m_Doc->MoveProject(0, PathOf("voll").c_str(), "Ziel"));
    EXPECT_TRUE(std::filesystem::exists(ProjectDir("Quelle") + "Projekt.vlt"));
    ASSERT_TRUE(m_Doc->MoveProject(0, PathOf("neu").c_str(), ""));
    EXPECT_FALSE(std::filesystem::exists(ProjectDir("Quelle")));
    EXPECT_TRUE(std::filesystem::exists(PathOf("neu/Quelle/Projekt.vlt")));
    EXPECT_EQ(PathOf("neu") + "/", static_cast<const char*>(m_Doc->ProjectList()[0].m_Directory));
    CPkString id;
    ASSERT_TRUE(m_Doc->ReadProjectId(PathOf("neu").c_str(), "Quelle", id));
    EXPECT_EQ(oldId, id);
}

// DeleteProjects refuses while a project is open. With false it only removes the list entries and
// leaves the directories. With true it also deletes the directory.
TEST_F(VeltroDocTest, DeletingNeedsAClosedProject) {
    MakeSavedProject("A");
    MakeSavedProject("B");
    // AddExistingProject accepts the directory with or without a trailing slash.
    ASSERT_TRUE(m_Doc->AddExistingProject(ProjectDir("A").c_str()));
    ASSERT_TRUE(m_Doc->AddExistingProject((m_Projects + "B").c_str()));
    ASSERT_EQ(2, m_Doc->ProjectList().Count());
    ASSERT_TRUE(m_Doc->OpenProject(m_Projects.c_str(), "A"));
    EXPECT_FALSE(m_Doc->DeleteProjects({0}, true));
    EXPECT_TRUE(
        LogHas("E:2028 Schließen Sie das aktuelle Projekt (Menü Datei/Projekt schließen) bevor Sie Projekte "
               "löschen!, Autoreturn: ok"));
    ASSERT_TRUE(m_Doc->CloseDocument());
    EXPECT_TRUE(m_Doc->DeleteProjects({0, 1}, false));
    EXPECT_TRUE(std::filesystem::exists(ProjectDir("A")));
    ASSERT_TRUE(m_Doc->AddExistingProject(ProjectDir("A").c_str()));
    EXPECT_TRUE(m_Doc->DeleteProjects({0}, true));
    EXPECT_FALSE(std::filesystem::exists(ProjectDir("A")));
    EXPECT_EQ(0, m_Doc->ProjectList().Count());
}

// The order job's arguments make InitInstance create a child of the master, copy the address file
// into it, and keep it open with the order file as destination; the child's name is its project
// ID. After the pending jobs run and the application exits, the saved settings list the child.
TEST_F(VeltroDocTest, BatchOrderJobCreatesAndOpensTheChildProject) {
    MakeSavedProject("Master");
    m_Doc.reset();
    m_App->SetDocumentFactory([](CVeltroApp& app) { return std::make_unique<CVeltroDoc>(app); });
    std::string master = m_Projects + "Master", input = PathOf("adressen.csv"),
                output = PathOf("auftrag.dat");
    const char* args[] = {"Veltro",      "-auftrag", master.c_str(), "-eingabe",
                          input.c_str(), "-ausgabe", output.c_str()};
    ASSERT_TRUE(m_App->InitInstance(7, args));
    auto* doc = dynamic_cast<CVeltroDoc*>(m_App->CurrentDocument());
    ASSERT_NE(nullptr, doc);
    ASSERT_TRUE(doc->HasProject());
    EXPECT_EQ(ProjectDir("Master"), static_cast<const char*>(doc->Directory()));
    EXPECT_EQ(doc->ProjectId(), doc->Name());
    EXPECT_EQ(output, static_cast<const char*>(doc->OrderDestination()));
    EXPECT_TRUE(std::filesystem::exists(std::string(doc->ProjectDirectory()) + "adressen.csv"));
    EXPECT_TRUE(LogHas("Unterprojekt angelegt."));
    m_App->RunPendingJobs();
    m_App->CloseDocument();
    m_App->ExitInstance();
    // The child stays in the project list that the run saved.
    CUserSettings saved(SettingsPath().c_str());
    ASSERT_TRUE(saved.Load());
    CProjectList list;
    list.Load(saved);
    EXPECT_EQ(1, list.Count());
}

TEST_F(VeltroDocTest, OutputOfTheOpenProjectMarksItsRecordsAndRemembersTheFile) {
    ASSERT_TRUE(m_Doc->NewProject(m_Projects.c_str(), "Aus"));
    EXPECT_FALSE(m_Doc->HasOutputPage()); // no order yet
    CPkDbDatabase& db = m_Doc->Database();
    ASSERT_TRUE(CreateOrderTable(db, orderTableAlt));
    ASSERT_TRUE(CreateOrderTable(db, orderTableNeu));
    db.Execute("INSERT INTO DatenAlt (Nr, Name) VALUES (1, 'Meier'), (2, 'Kurz');"
               "INSERT INTO DatenNeu (Nr, Name, VerStat, ErgStat, exported, VerStatDiff) "
               "VALUES (1, 'Meier', 1, 0, 0, 10), (2, 'Kurz', 2, 0, 0, 20)");
    // The state is set to imported directly, because the order tables and their rows were inserted
    // by hand rather than by an import.
    m_Doc->SetState(CVeltroDoc::stateImported);
    ASSERT_TRUE(m_Doc->HasOutputPage());
    m_Doc->ProjectConfig()->SetValue("FilterConfig", "NStatus", "10:20:"); // no status texts read here
    m_Doc->ProjectConfig()->SetValue("FilterConfig", "EStatus", "0:");
    std::string out = PathOf("aus.csv");
    ASSERT_TRUE(m_Doc->WriteOutputFile(out.c_str()));
    std::string text = ReadFile(out);
    EXPECT_EQ(0u, text.find("NR;NAME;NAMEZUS;"));
    // NStatus lists the VerStatDiff values 10 and 20, and EStatus lists ErgStat 0, so both rows
    // pass. The line for row 2 ends with its VerStatDiff and ErgStat.
    EXPECT_NE(std::string::npos, text.find("\r\n2;Kurz;;;;;;;;;;;;;;20;0\r\n"));
    auto marks = [&] {
        CPkDbRecordset rows;
        rows.Open(db, "SELECT sum(exported) FROM DatenNeu");
        return rows.GetField(0).AsLong();
    };
    EXPECT_EQ(2, marks());
    // The marks are cleared by hand, and the count of 2 after the .dbf write shows that writing
    // sets them again.
    db.Execute("UPDATE DatenNeu SET exported = 0");
    CPkString stored;
    m_Doc->ProjectConfig()->GetValue("OutputStructure", "FileName", stored);
    EXPECT_EQ(out, static_cast<const char*>(stored));
    int format = -1;
    m_Doc->ProjectConfig()->GetValue("OutputStructure", "FileFormat", format);
    EXPECT_EQ(-1, format); // chosen by the extension, not stored
    ASSERT_TRUE(m_Doc->WriteOutputFile(PathOf("aus.dbf").c_str()));
    EXPECT_EQ('\x03', ReadFile(PathOf("aus.dbf")).at(0)); // dBase III, not delimited text
    // In batch mode with no handler the question is not confirmed, so AskToResetExported returns
    // false and the marks stay. With the handler answering Yes, every mark is reset to 0.
    PkBatchMessageBoxSetMode(true);
    EXPECT_FALSE(m_Doc->AskToResetExported());
    EXPECT_EQ(2, marks());
    PkBatchMessageBoxSetMode(false);
    PkBatchMessageBoxSetHandler(Answer);
    g_nAnswer = IDYES;
    EXPECT_TRUE(m_Doc->AskToResetExported());
    EXPECT_EQ(0, marks());
    // Closing the project puts the plain query back.
    ASSERT_TRUE(m_Doc->CloseDocument());
    CPkDbDatabase reopened;
    reopened.Open((ProjectDir("Aus") + "VltDb.mdb").c_str());
    EXPECT_EQ(SelectNeuSql(), reopened.QueryDef("SelectNeu").SQL().c_str());
}
