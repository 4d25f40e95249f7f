/*
 * Creates a project's order. After the state checks it loads the field assignment, opens a
 * transaction and recreates the DatenAlt and DatenNeu tables. For each address record it writes a
 * row to both tables and a line to VltOut.txt, whose bytes also feed the packing stream. Packing
 * and encryption run before the commit, so a failure there leaves no committed tables. Postcodes
 * with non-digits are counted along the way and reported once at the end.
 */
#include "OrderCreator.h"

#include "OrderPackStream.h"
#include "OrderTables.h"

#include <pkmfcext/PkDbIndexPause.h>
#include <pkmfcext/PkDbTableRecordset.h>
#include <pkmfcext/PkLog.h>
#include <pkmfcext/PkMessageBox.h>
#include <pktools/PkCp1252.h>

#include <exception>

namespace {

// Where the fields 1 to 11 of a record line go in DatenNeu (Titel is not kept there).
constexpr int kNeuColumnOfField[COrderColumns::kFields + 1] = {0, 1, 3, -1, 4, 5, 6, 7, 8, 11, 12, 13};
// The index of PLZ in the fields array: field 0 is the record number and PLZ is the fourth source
// field.
constexpr int kFieldPlz = 4;

void Log(const char* text) {
    _theLog << text << CPkLog::endl;
}

// Shows the error through PkBatchMessageBox and yields failed, so callers can return the result
// directly.
COrderCreator::result Fail(int id, const char* text) {
    PkBatchMessageBox(id, IDOK, text, MB_OK | MB_ICONERROR);
    return COrderCreator::failed;
}

} // namespace

COrderCreator::COrderCreator(COrderProject& project, COrderSettings& settings, COrderProgress& progress)
    : m_Project(project), m_Settings(settings), m_Progress(progress) {}

COrderCreator::result COrderCreator::Run() {
    // State 3 is refused outright; for state 2, MayCreate asks whether the existing order may be
    // overwritten.
    if (m_Project.OrderState() == 3)
        return Fail(2009,
                    "Für dieses Projekt wurde schon eine Auftragsdatei erstellt und \neine Ergebnisdatei "
                    "eingespielt. Sie können daher keine neue \nAuftragsdatei erstellen."_cp);
    if (!MayCreate())
        return declined;
    Log("Auftragsdatei erstellen...");
    m_Progress.Status("Auftragsdatei wird vorbereitet ...");
    if (!PrepareColumns())
        return failed;
    try {
        return CreateInTransaction();
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        return Fail(2010, guard->Message());
    } catch (const std::exception& e) {
        return Fail(2010, e.what());
    }
}

bool COrderCreator::MayCreate() {
    if (m_Project.OrderState() != 2)
        return true;
    static const char* const question =
        "In diesem Projekt wurde schon eine Auftragsdatei erstellt. Sie \nkönnen diese Datei problemlos "
        "überschreiben, falls Sie diese \nnoch nicht zur Verarbeitung weitergesendet haben. Für den \nFall, "
        "daß die schon erstellte Datei schon weiterverarbeitet \nwurde, laufen Sie Gefahr, daß die "
        "zurückgelieferten Daten \nnicht weiterverarbeitet werden können!\n\nWollen Sie wirklich eine neue "
        "Auftragsdatei erstellen?"_cp;
    // The default button is No, so overwriting needs an explicit confirmation.
    return PkBatchMessageBox(1000, IDYES, question, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES;
}

bool COrderCreator::PrepareColumns() {
    m_Assignment.Load(m_Project.OrderConfig());
    m_Columns = OrderColumnsOf(m_Assignment);
    m_pRecords = m_Project.OrderRecords();
    // Fails when no field of the record line has a column or when the project has no record
    // source.
    if (m_Columns.Any() && m_pRecords)
        return true;
    Fail(2032,
         "Sie haben noch keine Zuordnung der einzelnen Felder \ngetroffen. Geben Sie die Zuordnung auf der "
         "\nKonfigurationsseite an!");
    return false;
}

// The transaction is opened first so that it ends last: the record sets are closed
// before it commits or rolls back.
COrderCreator::result COrderCreator::CreateInTransaction() {
    CPkDbDatabase& db = m_Project.OrderDatabase();
    if (!OrderDatabaseOpen(db)) {
        Log("Fehler beim Erstellen der DB-Tabellen");
        return failed;
    }
    CPkDbTransaction transaction(db);
    // Packing starts before the tables are created, so the stream exists when WriteRecords hands
    // it to the file writer.
    std::unique_ptr<COrderPackStream> packing = StartPacking();
    if (!CreateOrderTable(db, orderTableAlt) || !CreateOrderTable(db, orderTableNeu)) {
        Log("Fehler beim Erstellen der DB-Tabellen");
        return failed;
    }
    {
        // The tables are new and every row gets the next number: one sort per index
        // after the rows instead of an index update per row.
        CPkDbIndexPause altIndexes(db, "DatenAlt", CPkDbIndexPause::all);
        CPkDbIndexPause neuIndexes(db, "DatenNeu", CPkDbIndexPause::all);
        CPkDbTableRecordset alt, neu;
        alt.Open(db, "DatenAlt");
        neu.Open(db, "DatenNeu");
        if (!WriteRecords(alt, neu, packing.get()))
            return Fail(2010, "Die Auftragsdatei kann nicht geschrieben werden.");
        // Resume runs only after every row is written, so each index is sorted once.
        altIndexes.Resume();
        neuIndexes.Resume();
    }
    m_Progress.Status("Auftragsdatei wird gepackt und verschlüsselt ..."_cp);
    if (!Pack(packing.get())) {
        Log("Fehler beim Packen/Verschlüsseln der Auftragsdatei"_cp);
        return failed;
    }
    // The commit comes only after packing has succeeded; every earlier return leaves the
    // transaction uncommitted.
    transaction.Commit();
    m_Project.OrderCreated();
    Log("Auftragsdatei erzeugt.");
    if (m_nBadPostcodes > 0)
        PkBatchMessageBox(2051, IDOK,
                          PostcodeWarning(m_nBadPostcodes, m_nRecords, m_nFirstBad, m_FirstBadPlz),
                          MB_OK | MB_ICONERROR);
    m_Progress.Status("Auftragsdatei wurde erstellt.");
    return created;
}

bool COrderCreator::WriteRecords(CPkDbTableRecordset& alt, CPkDbTableRecordset& neu,
                                 COrderBytesSink* packing) {
    m_nRecords = m_nBadPostcodes = m_nFirstBad = 0;
    m_FirstBadPlz = "";
    if (!m_Writer.Begin(m_Project.OrderProjectDirectory() + "VltOut.txt", Header(), packing))
        return false;
    Log("Header geschrieben.");
    // An empty address file writes only the header, and the progress is never started.
    if (m_pRecords->FirstRecord()) {
        m_Progress.Start(m_pRecords->RecordCount());
        do {
            if (!WriteRecord(alt, neu))
                return false;
            m_Progress.Step(m_nRecords);
        } while (m_pRecords->NextRecord());
        m_Progress.Finish();
    }
    return m_Writer.Finish();
}

bool COrderCreator::WriteRecord(CPkDbTableRecordset& alt, CPkDbTableRecordset& neu) {
    CPkString fields[COrderFileWriter::kFields];
    ++m_nRecords;
    // Field 0 is the running record number followed by a colon, e.g. "12:", the same number both
    // tables get in their first column.
    fields[0] = CPkString(m_nRecords) + ":";
    alt.AddNew();
    neu.AddNew();
    alt.SetField(0, CPkDbValue(m_nRecords));
    neu.SetField(0, CPkDbValue(m_nRecords));
    for (int field = 1; field <= COrderColumns::kFields; ++field) {
        int column = m_Columns.m_nColumn[field - 1];
        // A field without a source column stays empty, but it is still written to DatenAlt and,
        // unless it is Titel, to DatenNeu.
        if (column >= 0)
            m_pRecords->Value(column, fields[field]);
        alt.SetField(field, CPkDbValue(static_cast<const char*>(fields[field])));
        if (kNeuColumnOfField[field] >= 0)
            neu.SetField(kNeuColumnOfField[field], CPkDbValue(static_cast<const char*>(fields[field])));
    }
    CheckPostcode(fields[kFieldPlz]);
    // Fields 12 to 14 go only to the text line: the post-office-box switch, whether Name came from
    // Name + Vorname, and the FormatStr value.
    fields[12] = CPkString(m_Assignment.m_nAddPostfach);
    fields[13] = m_Columns.m_bCombinedName ? "1" : "0";
    fields[14] = CPkString(m_Assignment.m_nFormatStr);
    // DatenNeu starts each row with the initial status values. The post-office-box variant of
    // ErgStat applies when AddPostfach is set, and column 16 starts at 0.
    neu.SetField(14, CPkDbValue(m_Settings.m_nInitialVerStat));
    neu.SetField(15, CPkDbValue(m_Assignment.m_nAddPostfach ? m_Settings.m_nInitialErgStatPostfach
                                                            : m_Settings.m_nInitialErgStat));
    neu.SetField(16, CPkDbValue(0));
    neu.SetField(17, CPkDbValue(m_Settings.m_nInitialVerStatDiff));
    // Both rows are stored before the text line is written; the method's result reflects only the
    // text write.
    alt.Update();
    neu.Update();
    return m_Writer.WriteRecord(fields);
}

void COrderCreator::CheckPostcode(const CPkString& plz) {
    // Only the first non-digit matters: the record counts once and the scan stops. E.g. "12a45" in
    // record 7, as the first bad one, sets m_nFirstBad to 7; an empty PLZ counts as valid.
    for (const char* p = plz; *p; ++p) {
        if (*p < '0' || *p > '9') {
            if (m_nBadPostcodes++ == 0) {
                m_nFirstBad = m_nRecords;
                m_FirstBadPlz = plz;
            }
            return;
        }
    }
}

COrderHeader COrderCreator::Header() {
    COrderHeader header;
    header.m_Customer = m_Settings.m_Customer;
    header.m_ShortVersion = m_Settings.m_ShortVersion;
    header.m_ProjectId = m_Project.OrderProjectId();
    header.m_ProjectName = m_Project.OrderProjectName();
    return header;
}

// Fills in the counts and the first bad record, e.g. 3 of 120 records, first in record 7 with its
// PLZ text.
CPkString COrderCreator::PostcodeWarning(long bad, long total, long first, const char* plz) {
    CPkString text;
    text.Format(
        "An %ld von %ld Datensätzen befinden sich nicht numerische Zeichen im Feld PLZ (z.B. in Satz "
        "%ld: \"%s\")\nDie betroffenen Datensätze werden in der nachfolgenden Anschriftenprüfung\n"
        "wahrscheinlich mit dem Status \"55 Nicht prüfbar, sonstiges\" bewertet werden.\nWir empfehlen "
        "die Auftragsdatei aus diesem Projekt nicht weiter zu verwenden.\nWir empfehlen weiterhin, Ihre "
        "Adressdaten bezüglich dieses Fehlers zu bereinigen\nund die Daten in einem neuen Projekt noch "
        "einmal zu verarbeiten.\n\nBei Fragen hilft Ihnen die technische Hotline des Prüfdienstes gern "
        "weiter:\nTelefon 0000 000000-0, E-Mail hotline@pruefdienst.example"_cp,
        bad, total, first, plz);
    return text;
}
