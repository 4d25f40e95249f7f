// Delimited text reader: opening, counting the records, guessing the column count, the
// column names and the index file.
#include "PkLineSource.h"

#include <pktools/PkInputFilterText.h>

namespace {
const long kSampleRecords = 100;
const long kAskAbove = 50000;
const long kStatusEvery = 250;

// Restores a flag when the scope ends, also when an exception passes through.
class CFlagSaver {
public:
    CFlagSaver(bool& flag, bool value) : m_rFlag(flag), m_bSaved(flag) { flag = value; }
    ~CFlagSaver() { m_rFlag = m_bSaved; }
    CFlagSaver(const CFlagSaver&) = delete;
    CFlagSaver& operator=(const CFlagSaver&) = delete;

private:
    bool& m_rFlag;
    bool m_bSaved;
};
} // namespace

void CPkInputFilterTextVar::ResetReading() {
    m_pSource->Reset();
    m_pSource->SetPos(0);
    ClearCache();
    // An index belongs to the file it was built from.
    delete m_pIndexFile;
    m_pIndexFile = nullptr;
    m_bHasIndex = false;
    m_bFaultyEnd = false;
    m_n64CutEnd = -1;
}

void CPkInputFilterTextVar::Init(const CPkString& fileName) {
    m_nLine = -1;
    CPkInputFilter::Init(fileName);
    ResetReading();
    // With a count from the settings only the names are read again.
    if (m_nRecords == 0 || fileName.IsEmpty())
        CountRecords(fileName);
    if (m_bFirstRowHasNames)
        LoadColumnNames();
}

// The record count that the first records' average length suggests for the whole file.
long CPkInputFilterTextVar::EstimateRecords(long count, long bytes) const {
    long perRecord = bytes / count;
    return static_cast<long>(m_pFile->GetSize() / (perRecord > 1 ? perRecord : 1));
}

void CPkInputFilterTextVar::CountRecords(const CPkString& fileName) {
    bool known = m_nRecords != 0;
    m_nCols = 0;
    m_nColumns = 0;
    m_bParseFields = true;
    // Counting is no reading: a wrong record ends the count and asks nobody.
    CFlagSaver quiet(m_bReportWrongInput, false);
    long count = 0, sum = 0, samples = 0, bytes = 0;
    bool asked = false;
    if (FirstRow()) {
        count = 1;
        sum = m_nRowFields;
        samples = 1;
        while (NextRow()) {
            ++count;
            if (asked && count % kStatusEvery == 0) {
                CPkString status;
                status.Format("Analyse: %ld", count);
                CPkInterActive::ShowStatus(status);
            }
            bytes += m_strActRow.GetLength();
            if (count <= kSampleRecords) {
                sum += m_nRowFields;
                ++samples;
            }
            if (count == kSampleRecords && !ContinueAfterSample(fileName, count, bytes, asked))
                break;
        }
    }
    CPkInterActive::ShowStatus(nullptr);
    m_nColumns = samples > 0 ? static_cast<int>((2 * sum + samples) / (2 * samples)) : 0;
    m_bParseFields = true;
    if (!known)
        m_nRecords = count + (m_bFirstRowHasNames ? 1 : 0);
}

// After the sampled records the fields are no longer split. Counting stops there on a
// re-initialisation, or when the user accepts the estimate (message 20) of a large file;
// false then (count holds the estimate when accepted). asked: the user wants the exact count.
bool CPkInputFilterTextVar::ContinueAfterSample(const CPkString& fileName, long& count, long bytes,
                                                bool& asked) {
    m_bParseFields = false;
    if (bytes <= 0)
        return true;
    if (fileName.IsEmpty())
        return false;
    long estimate = EstimateRecords(count, bytes);
    if (estimate <= kAskAbove)
        return true;
    CPkString question;
    question.Format(CPkTools::Message(20), estimate);
    if (CPkInterActive::YesNoMsg(question)) {
        count = estimate;
        return false;
    }
    asked = true;
    return true;
}

void CPkInputFilterTextVar::LoadColumnNames() {
    if (!m_pFile || !m_pFile->IsOpen())
        return;
    m_pSource->SetPos(0);
    m_nLine = -1;
    CFlagSaver parse(m_bParseFields, true);
    if (!ReadNextLine())
        return;
    try {
        GetFields();
    } catch (CPkException* e) {
        // A header with an open quote still names the columns it could split.
        CPkExceptionGuard guard(e);
    }
    int columns = NumCols();
    SetColNameSize(columns);
    for (int i = 0; i < columns; ++i)
        m_aColNames[i] = m_vecFields.Value(i);
}

bool CPkInputFilterTextVar::CreateIndexFile(CPkInterActive::CProgressDisplay* progress) {
    if (!m_pFile || !m_pFile->IsOpen())
        return false;
    if (progress)
        progress->SetTotal(static_cast<long>(m_pFile->GetSize()));
    delete m_pIndexFile;
    m_bHasIndex = false;
    m_pIndexFile = new CPkTempFile();
    if (!m_pIndexFile->IsOpen()) {
        delete m_pIndexFile;
        m_pIndexFile = nullptr;
        return false;
    }
    return WriteIndex(progress);
}

bool CPkInputFilterTextVar::WriteIndex(CPkInterActive::CProgressDisplay* progress) {
    long count = 0;
    for (bool ok = FirstRow(); ok; ok = NextRow()) {
        unsigned char entry[8];
        unsigned long long offset = static_cast<unsigned long long>(m_n64RowStart);
        for (int i = 0; i < 8; ++i, offset >>= 8)
            entry[i] = static_cast<unsigned char>(offset & 0xFF);
        if (m_pIndexFile->Write(entry, 8, true) != 8)
            return false;
        ++count;
        if (progress)
            progress->SetPosition(static_cast<long>(m_n64RowStart));
    }
    // The count of a text reader includes the header line, as Init's does.
    m_nRecords = count + (m_bFirstRowHasNames ? 1 : 0);
    m_pIndexFile->Flush();
    m_pIndexFile->SeekToBegin();
    m_bHasIndex = true;
    return true;
}
