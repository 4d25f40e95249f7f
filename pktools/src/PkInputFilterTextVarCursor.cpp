// Delimited text reader: the cursor (first, next and absolute row) and the repair protocol
// for malformed records.
#include "PkLineSource.h"

#include <pktools/PkInputFilterText.h>

namespace {
// The number of following records joined to a wrongly counted record to show it in context.
const int kContextRecords = 9;
// The record text shown in messages is cut to this many characters.
const int kMessageTextLength = 500;
} // namespace

bool CPkInputFilterTextVar::NextRow() {
    m_bFaultyEnd = false;
    // The loop runs again only when the user chose to skip a faulty record. The next record is
    // then read in its place.
    for (;;) {
        m_bEmptyRow = true;
        if (!ReadNextLine()) {
            EmptyFields();
            return false;
        }
        // With parsing off (fast counting), a line is read but never split or checked.
        if (!m_bParseFields)
            return true;
        RowCheck fault = SplitAndCheck();
        if (fault == RowCheck::ok) {
            MarkEmptyRow();
            return true;
        }
        m_strStopMessage = FaultMessage(fault);
        // When wrong input is not reported, SplitAndCheck only fails on an open quote, and reading
        // ends there with m_bFaultyEnd set.
        RepairOutcome outcome = m_bReportWrongInput ? RunRepair(fault) : RepairOutcome::givenUp;
        if (outcome == RepairOutcome::repaired) {
            MarkEmptyRow();
            return true;
        }
        if (outcome == RepairOutcome::givenUp) {
            m_bFaultyEnd = true;
            EmptyFields();
            return false;
        }
    }
}

// Splits the record; a wrong field count only counts while wrong input is reported, and
// then the following records are gathered as context for the user.
CPkInputFilterTextVar::RowCheck CPkInputFilterTextVar::SplitAndCheck() {
    int fields;
    try {
        fields = GetFields();
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        // The source position just after the faulty record. RunRepair never resumes before it.
        m_n64FaultyEnd = m_pSource->Pos();
        return RowCheck::badQuote;
    }
    if (!m_bReportWrongInput || fields == m_nColumns)
        return RowCheck::ok;
    // This is recorded before GatherContext reads ahead, so a resume lands behind the faulty
    // record and not behind its context.
    m_n64FaultyEnd = m_pSource->Pos();
    GatherContext();
    return RowCheck::badCount;
}

void CPkInputFilterTextVar::GatherContext() {
    __int64 start = m_n64RowStart;
    int line = m_nLine;
    CPkString joined = m_strActRow;
    for (int i = 0; i < kContextRecords && ReadNextLine(); ++i) {
        joined += "\r\n";
        joined += m_strActRow;
    }
    // The row start and line are restored so that the message names the faulty record. The source
    // stays behind the gathered records until RunRepair moves it.
    m_strActRow = joined;
    m_n64RowStart = start;
    m_nLine = line;
}

CPkString CPkInputFilterTextVar::FaultMessage(RowCheck fault) const {
    CPkString text = m_strActRow.Left(kMessageTextLength);
    CPkString message;
    if (fault == RowCheck::badQuote)
        message.Format(CPkTools::Message(21), static_cast<long>(m_nLine + 1), static_cast<const char*>(text));
    else
        message.Format(CPkTools::Message(22), static_cast<long>(m_nLine + 1), m_nRowFields, m_nColumns,
                       static_cast<const char*>(text));
    return message;
}

// The hook's "extra" may count from the start of the faulty record or from its end; the
// reader resumes at whichever lies further, so a record is never read twice in a loop.
CPkInputFilterTextVar::RepairOutcome CPkInputFilterTextVar::RunRepair(RowCheck fault) {
    __int64 start = m_n64RowStart;
    CPkString record = m_strActRow.Left(kMessageTextLength);
    CPkString message;
    // For a count fault, the hook gets the stop message up to its first colon. For a quote fault
    // it gets an empty message.
    if (fault == RowCheck::badCount) {
        int colon = m_strStopMessage.Find(':');
        message = colon < 0 ? m_strStopMessage : m_strStopMessage.Left(colon);
    }
    int extra = 0;
    int result = CPkInterActive::RepairRecord(message, record, extra);
    record.TrimNewline();
    // For example, with start 1000 and faulty end 1050: extra 30 resumes at 1050, and extra 80
    // resumes at 1080.
    __int64 resume = start + (extra > 0 ? extra : 0);
    if (resume < m_n64FaultyEnd)
        resume = m_n64FaultyEnd;
    // 1 means the hook returned repaired text, and 2 means skip the record. Any other result gives
    // up.
    if (result == 1)
        return TryRepaired(record, resume) ? RepairOutcome::repaired : RepairOutcome::givenUp;
    if (result != 2)
        return RepairOutcome::givenUp;
    // The skipped record is not counted; the next ReadNextLine raises m_nLine again.
    --m_nLine;
    m_n64RowStart = resume;
    m_pSource->SetPos(resume);
    return RepairOutcome::skipped;
}

bool CPkInputFilterTextVar::TryRepaired(CPkString record, __int64 resume) {
    // This loops until the corrected text splits into exactly m_nColumns fields, or until
    // CorrectRepair returns 0. An open quote counts as -1 fields and never matches.
    for (;;) {
        m_strActRow = record;
        int fields;
        try {
            fields = GetFields();
        } catch (CPkException* e) {
            CPkExceptionGuard guard(e);
            fields = -1;
        }
        if (fields == m_nColumns) {
            m_n64RowStart = resume;
            m_pSource->SetPos(resume);
            return true;
        }
        if (CPkInterActive::CorrectRepair(record) == 0)
            return false;
    }
}

void CPkInputFilterTextVar::MarkEmptyRow() {
    // NextRow set m_bEmptyRow to true beforehand. Only fields within both the row's count and the
    // slots are checked.
    for (int i = 0; i < m_nRowFields && i < m_vecFields.size(); ++i) {
        if (!m_vecFields.IsEmpty(i)) {
            m_bEmptyRow = false;
            return;
        }
    }
}

bool CPkInputFilterTextVar::SkipLeadingLines() {
    // While skipping, ReadChunks accepts empty lines instead of ending the data, so skipped lines
    // may be blank.
    m_bSkipping = true;
    bool ok = true;
    for (int i = 0; ok && i < m_nSkip; ++i)
        ok = ReadNextLine();
    m_bSkipping = false;
    return ok;
}

// The header line is the very first line; the skipped lines follow it.
bool CPkInputFilterTextVar::FirstRow() {
    m_pSource->SetPos(0);
    m_nLine = -1;
    if (m_bFirstRowHasNames && !ReadNextLine())
        return false;
    if (!SkipLeadingLines())
        return false;
    return NextRow();
}

bool CPkInputFilterTextVar::AbsoluteRowFromIndex(long row) {
    if (!m_bHasIndex || !m_pIndexFile)
        return false;
    unsigned char entry[8];
    // Each row has an 8-byte entry at row * 8, holding the record's offset least significant byte
    // first.
    __int64 at = static_cast<__int64>(row) * 8;
    if (m_pIndexFile->Seek(at, CPkFile::begin) != at || m_pIndexFile->Read(entry, 8, true) != 8)
        return false;
    unsigned long long offset = 0;
    for (int i = 7; i >= 0; --i)
        offset = (offset << 8) | entry[i];
    m_pSource->SetPos(static_cast<__int64>(offset));
    // m_nLine is set one before the row's line, since NextRow's read adds one. For example, row 3
    // with a header and skip 2 gives 5, which becomes 6.
    m_nLine = static_cast<int>(row + (m_bFirstRowHasNames ? 1 : 0) + m_nSkip - 1);
    return true;
}

bool CPkInputFilterTextVar::AbsoluteRow(long row) {
    if (row < 0)
        return false;
    if (AbsoluteRowFromIndex(row))
        return NextRow();
    long target = row + (m_bFirstRowHasNames ? 1 : 0) + m_nSkip;
    if (target <= m_nLine && !FirstRow()) {
        m_nLine = -1;
        return false;
    }
    while (m_nLine < target)
        if (!NextRow())
            return false;
    return true;
}
