/*
 * Runs an import in three steps that must come in this order. Unpack turns the delivered file into
 * the plain VltIn.txt, ReadHeader scans it for the order ID and the number of lines up to "Daten",
 * and UpdateRows reopens it, skips those lines and writes the remaining records inside one
 * transaction. The records go through CResultRecordFeed and CResultRowWriter. m_OrderId and
 * m_nUpdated are filled along the way, and each failure ends in a PkBatchMessageBox message.
 */
#include "ResultReader.h"
#include "OrderTables.h"
#include "ResultRecordFeed.h"
#include "ResultRowWriter.h"
#include <fstream>
#include <pkmfcext/PkDbIndexPause.h>
#include <pkmfcext/PkDbRecordset.h>
#include <pkmfcext/PkLog.h>
#include <pkmfcext/PkMessageBox.h>
#include <pktools/PkCp1252.h>
#include <pktools/PkException.h>
#include <pktools/PkFile.h>
#include <pktools/PkOutputFile.h>
#ifdef VELTRO_WITH_PKCRYVEX
#include <pkcryvex/PkCryvex.h>
#include <pkcryvex/PkCryvexException.h>
#endif

namespace {

bool Fail(int id, const char* text) {
    PkBatchMessageBox(id, IDOK, text, MB_OK | MB_ICONERROR);
    return false;
}

// A record whose first field starts with "EOF:" ends the data, so nothing after it is written.
bool IsTrailer(const CResultRecord& record) {
    return record.Field(0).compare(0, 4, "EOF:") == 0;
}

} // namespace

CResultReader::CResultReader(CResultProject& project, COrderSettings& settings, COrderProgress& progress)
    : m_Project(project), m_Settings(settings), m_Progress(progress) {}

bool CResultReader::Read(const CPkString& delivered) {
    _theLog << "Ergebnisdatei einlesen..." << CPkLog::endl;
    m_Progress.Status("Ergebnisdatei wird entschl\xFC"
                      "sselt und entpackt ...");
    CPkString plain = m_Project.ResultProjectDirectory() + "VltIn.txt";
    if (!Unpack(delivered, plain))
        return false;
    long headerLines = ReadHeader(plain);
    if (headerLines < 0 || !UpdateRows(plain, headerLines))
        return false;
    m_Progress.Status("Ergebnisdatei wurde eingelesen.");
    _theLog << "Ergebnisdatei eingespielt." << CPkLog::endl;
    return true;
}

// The header ends with the first line beginning with "Daten"; -1 after a message.
long CResultReader::ReadHeader(const CPkString& plain) {
    std::ifstream in(static_cast<const char*>(plain), std::ios::binary);
    if (!in) {
        CPkString text;
        text.Format("Die Datei \"%s\" kann nicht ge\xF6"
                    "ffnet werden.",
                    static_cast<const char*>(plain));
        Fail(2015, text);
        return -1;
    }
    // This default stays when no AUFTRAGID: line comes before the "Daten" line.
    m_OrderId = "unbekannt";
    std::string line;
    for (long count = 1; std::getline(in, line); ++count) {
        // The key is matched on the first ten characters without regard to case; the value is the
        // rest of the line without trailing line ends.
        if (CPkString(line.substr(0, 10).c_str()).CompareNoCase("AUFTRAGID:") == 0) {
            std::string id = line.substr(10);
            while (!id.empty() && (id.back() == '\r' || id.back() == '\n'))
                id.pop_back();
            m_OrderId = id.c_str();
        }
        if (line.compare(0, 5, "Daten") == 0)
            return count;
    }
    Fail(2016, "Ung\xFCltige Ergebnisdatei!");
    return -1;
}

bool CResultReader::UpdateRows(const CPkString& plain, long headerLines) {
    std::ifstream in(static_cast<const char*>(plain), std::ios::binary);
    std::string skipped;
    for (long i = 0; i < headerLines; ++i)
        std::getline(in, skipped);
    m_Progress.Status("Ergebnisdatei wird eingelesen ...");
    CPkDbDatabase& db = m_Project.ResultDatabase();
    try {
        // Every row update happens inside this transaction; an exception skips Commit, so DatenNeu
        // keeps its earlier content.
        CPkDbTransaction transaction(db);
        // The progress range is the row count of DatenNeu while Step counts records, so the bar
        // reaches its end only when every row comes back once.
        m_Progress.Start(RowCount(db));
        // Nearly every status changes: the status indexes are built once at the end.
        CPkDbIndexPause statusIndexes(db, "DatenNeu");
        WriteRecords(db, in);
        statusIndexes.Resume();
        transaction.Commit();
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        m_Progress.Finish();
        return Fail(2017, CPkString(guard->Message()).Left(512));
    }
    m_Progress.Finish();
    // The project gets its state, order ID and modified mark only after the commit.
    m_Project.ResultImported(m_OrderId);
    return true;
}

// The row pass and the statements end here, before the indexes are built again.
void CResultReader::WriteRecords(CPkDbDatabase& db, std::istream& in) {
    CResultRowWriter rows(db);
    CResultRecordFeed records(in);
    long done = 0;
    // The loop ends at the end of the input or at the trailer; leaving early is handled by the
    // feed's destructor, which stops its thread.
    for (const CResultRecord* record = records.Next(); record && !IsTrailer(*record);
         record = records.Next()) {
        // Write returns 0 for a record without a matching row, so m_nUpdated can stay below the
        // number of records read.
        m_nUpdated += rows.Write(*record);
        m_Progress.Step(++done);
    }
}

long CResultReader::RowCount(CPkDbDatabase& db) {
    CPkDbRecordset count;
    count.Open(db, "SELECT count(*) FROM DatenNeu");
    return count.IsEOF() ? 0 : count.GetField(0).AsLong();
}

#ifndef VELTRO_WITH_PKCRYVEX
bool CResultReader::Unpack(const CPkString& delivered, const CPkString& plain) {
    if (m_Settings.m_bNoEncryption)
        return CopyDelivered(delivered, plain);
    return Fail(2014, "Dieses Programm wurde ohne die Packbibliothek erstellt.");
}
#else
bool CResultReader::Unpack(const CPkString& delivered, const CPkString& plain) {
    if (m_Settings.m_bNoEncryption)
        return CopyDelivered(delivered, plain);
    try {
        CPkCryvex cryvex(m_Settings.m_bBatch);
        return cryvex.Unpack(delivered, plain, m_Settings.m_Customer.m_Username, m_Settings.m_KeyFile);
    } catch (CPkCryvexException* e) {
        CPkCryvexExceptionGuard guard(e);
        return Fail(2014, guard->Message());
    }
}
#endif

// Through a temporary file, so that a failed copy leaves no half file.
bool CResultReader::CopyDelivered(const CPkString& delivered, const CPkString& plain) {
    CPkFile from;
    CPkOutputFile to;
    // The chain stops at its first failing step, and any failure (opening, copying or committing)
    // gives the same message naming the delivered file.
    if (from.Open(delivered, CPkFile::read | CPkFile::binary) &&
        to.Open(plain, CPkFile::write | CPkFile::create | CPkFile::binary) && to.Copy(from) && to.Commit())
        return true;
    CPkString text;
    text.Format("Die Datei \"%s\" kann nicht ge\xF6"
                "ffnet werden.",
                static_cast<const char*>(delivered));
    return Fail(2014, text);
}
