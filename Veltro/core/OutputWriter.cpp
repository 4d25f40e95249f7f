#include "OutputWriter.h"

#include "ConfigKeys.h"
#include "OutputColumnSetup.h"
#include "OutputFormats.h"
#include "OutputMessages.h"

#include <pkmfcext/PkDaoOutputFilter.h>
#include <pkmfcext/PkLog.h>
#include <pkmfcext/PkMessageBox.h>
#include <pktools/PkCp1252.h>
#include <pktools/PkEncoding.h>
#include <pktools/PkException.h>
#include <pktools/PkOutputFile.h>
#include <pktools/PkOutputFilterDbase.h>

#include <filesystem>
#include <vector>

namespace {

CPkString WithPath(const char* format, const char* path) {
    CPkString text;
    text.Format(format, path);
    return text;
}

} // namespace

COutputWriter::COutputWriter(COutputProject& project) : m_Project(project) {}

COutputWriter::~COutputWriter() = default;

void COutputWriter::LoadSettings() {
    CProjectConfig& config = m_Project.OutputConfig();
    m_Settings.Load(config);
    SelectFormat(m_Settings.m_nFormat);
    if (!m_pFilter || !HasConfigSection(config, kOutputFilterSection))
        return;
    try {
        m_pFilter->ReadConfig(config.ConfigFile(), kOutputFilterSection);
        m_bSettingsLoaded = true;
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        _theLog << "Die Einstellungen der Ausgabe werden nicht verwendet: " << guard->Message()
                << CPkLog::endl;
        RebuildFilter();
    }
}

void COutputWriter::SaveSettings() {
    CProjectConfig& config = m_Project.OutputConfig();
    m_Settings.Save(config);
    config.DeleteSection(kOutputFilterSection);
    if (m_pFilter)
        m_pFilter->WriteConfig(config.ConfigFile(), kOutputFilterSection);
}

void COutputWriter::SelectFormat(int format) {
    if (format < 0 || format >= kOutputFormatCount)
        return;
    m_Settings.m_nFormat = format;
    if (format == m_nFilterFormat)
        return;
    m_nFilterFormat = format;
    RebuildFilter();
}

// A fresh writer of the current format; the settings read before no longer apply.
void COutputWriter::RebuildFilter() {
    m_pFilter.reset(CreateOutputFilter(m_nFilterFormat));
    m_bSettingsLoaded = false;
}

void COutputWriter::SetFileName(const char* path, bool confirmed) {
    m_Settings.m_FileName = path;
    m_bOverwriteConfirmed = confirmed;
}

COutputWriter::result COutputWriter::Write() {
    m_nRowsWritten = 0;
    if (m_Settings.m_FileName.IsEmpty()) {
        _theLog << "Es ist keine Ausgabedatei angegeben." << CPkLog::endl;
        return failed;
    }
    if (!m_pFilter)
        SelectFormat(OutputFormatForPath(m_Settings.m_FileName));
    if (!ConfirmOverwrite())
        return declined;
    bool ok = WriteInOneRead(m_Project.OutputRecords());
    m_bOverwriteConfirmed = false;
    return ok ? written : failed;
}

bool COutputWriter::ConfirmOverwrite() {
    std::error_code error;
    if (m_bOverwriteConfirmed ||
        !std::filesystem::exists(Cp1252ToUtf8(static_cast<const char*>(m_Settings.m_FileName)), error))
        return true;
    CPkString text = WithPath("%s ist bereits vorhanden.\nVorhandene Datei ersetzen?", m_Settings.m_FileName);
    return PkBatchMessageBox(kMsgOutputOverwrite, IDYES, text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Selecting, reading and marking every row inside one transaction takes the database's
// lock once instead of once per row, which makes reading many times faster, and no other
// writer can change the rows between selecting and marking them: the marks go to exactly
// the rows written, without a list of them.
bool COutputWriter::WriteInOneRead(COutputFilterSource& source) {
    try {
        CPkDbTransaction reading(m_Project.OutputDatabase());
        source.SetStatusTextMode(false);
        source.Rebuild();
        m_Written.Clear();
        m_Written.SetSelection(source.RecordNumbersQuery());
        bool ok = !source.Failed() && FormatHoldsRows(source) && PrepareColumns(source) &&
                  WriteFile(source) && MarkWritten();
        reading.Commit();
        return ok;
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        return Incomplete(guard->Message());
    }
}

// dBase II counts its records in 16 bits. A limit as small as that is checked before
// anything is written; counting up to a larger one would cost a pass over the rows, and
// no project comes near dBase III's.
bool COutputWriter::FormatHoldsRows(COutputFilterSource& source) {
    constexpr long kLargestCountedLimit = 65535;
    auto* dbase = dynamic_cast<CPkOutputFilterDbase*>(m_pFilter.get());
    if (!dbase || dbase->MaxRecords() > kLargestCountedLimit || source.CountRows() <= dbase->MaxRecords())
        return !source.Failed();
    return Incomplete(nullptr);
}

// The delimited writer keeps no columns in its settings: it always takes the source's.
bool COutputWriter::PrepareColumns(COutputFilterSource& source) {
    if (source.GetNumColumns() == 0)
        return Incomplete("Es ist keine Spalte f\xFCr die Ausgabe ausgew\xE4hlt.");
    try {
        if (m_bSettingsLoaded && m_nFilterFormat == outputTextVar)
            NameOutputColumns(*m_pFilter, source);
        else if (!m_bSettingsLoaded || !OutputColumnsFit(*m_pFilter, source))
            SetUpOutputColumns(*m_pFilter, source);
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        return Incomplete(guard->Message());
    }
    return true;
}

bool COutputWriter::WriteFile(COutputFilterSource& source) {
    return m_nFilterFormat == outputDatabase ? WriteToTable(source) : WriteToFile(source);
}

// One string per column keeps its buffer from row to row.
bool COutputWriter::WriteRows(COutputFilterSource& source) {
    const int columns = source.GetNumColumns();
    std::vector<CPkString> values(static_cast<size_t>(columns));
    for (long row = 0; source.HasRow(row); ++row) {
        m_pFilter->InitRow();
        for (int c = 0; c < columns; ++c) {
            source.GetValue(row, c, values[c]);
            m_pFilter->Value(c, values[c]);
        }
        m_Written.Add(source.GetRecordNumber());
        if (!m_pFilter->WriteRow())
            return false;
        ++m_nRowsWritten;
    }
    return !source.Failed();
}

// After the file is complete: the rows the source selected are the rows written.
bool COutputWriter::MarkWritten() {
    _theLog << "Ausgabedatei " << m_Settings.m_FileName << " (" << OutputFormatName(m_nFilterFormat)
            << "): " << m_nRowsWritten << " S\xE4tze geschrieben." << CPkLog::endl;
    return m_Written.IsEmpty() || m_Project.MarkWritten(m_Written);
}

// Written under a temporary name and renamed when complete.
bool COutputWriter::WriteToFile(COutputFilterSource& source) {
    CPkOutputFile file;
    if (!file.Open(m_Settings.m_FileName, CPkFile::write | CPkFile::create | CPkFile::binary))
        return CannotCreate();
    bool ok = false;
    CPkString reason;
    try {
        m_pFilter->UseFile(&file, false);
        ok = m_pFilter->Init() && m_pFilter->WriteHeader() && WriteRows(source);
        m_pFilter->ReleaseFile();
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        reason = guard->Message();
        m_pFilter->ReleaseFile();
    }
    if (ok && file.Commit())
        return true;
    file.Discard();
    return Incomplete(reason);
}

// The table is replaced in one transaction: a writer dropped before ReleaseDB rolls it back.
bool COutputWriter::WriteToTable(COutputFilterSource& source) {
    auto* table = static_cast<CPkOutputFilterDao*>(m_pFilter.get());
    try {
        table->UseDB(m_Settings.m_FileName);
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        _theLog << guard->Message() << CPkLog::endl;
        table->ReleaseDB();
        return CannotCreate();
    }
    CPkString reason;
    try {
        if (table->Init() && table->WriteHeader() && WriteRows(source)) {
            table->ReleaseFile();
            table->ReleaseDB();
            return true;
        }
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        reason = guard->Message();
    }
    bool loaded = m_bSettingsLoaded;
    RebuildFilter();
    if (loaded)
        LoadSettings();
    return Incomplete(reason);
}

bool COutputWriter::CannotCreate() {
    PkBatchMessageBox(kMsgOutputNotCreated, IDOK,
                      WithPath("Die Datei '%s' kann nicht angelegt werden!", m_Settings.m_FileName),
                      MB_OK | MB_ICONERROR);
    return false;
}

bool COutputWriter::Incomplete(const char* reason) {
    CPkString text = WithPath("Die Datei '%s' kann nicht vollst\xE4ndig geschrieben werden. Es wurde kein "
                              "Satz als exportiert markiert.",
                              m_Settings.m_FileName);
    if (reason && *reason)
        text += CPkString("\n") + reason;
    PkBatchMessageBox(kMsgOutputIncomplete, IDOK, text, MB_OK | MB_ICONERROR);
    return false;
}
