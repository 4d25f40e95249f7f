// Moving rows through the handler: splitting outer values into inner columns on reading,
// joining inner values into outer columns on writing and for the output source.
#include <pktools/MultiColumnHandler.h>

// A successful move makes ReadMoved split the new row into the inner columns. Returns false when
// writing or when no read filter is set.
bool CMultiColumnHandler::FirstRow() {
    return Reading() && m_pReadFilter && ReadMoved(m_pReadFilter->FirstRow());
}

bool CMultiColumnHandler::NextRow() {
    return Reading() && m_pReadFilter && ReadMoved(m_pReadFilter->NextRow());
}

bool CMultiColumnHandler::AbsoluteRow(long row) {
    return Reading() && m_pReadFilter && ReadMoved(m_pReadFilter->AbsoluteRow(row));
}

bool CMultiColumnHandler::ReadMoved(bool moved) {
    if (moved)
        ParseInput();
    return moved;
}

// Gives the value parsed from the row last moved to; the index is a position.
void CMultiColumnHandler::GetValue(int innerIndex, CPkString& value) const {
    if (Reading() && IsInner(innerIndex))
        value = m_aInner[innerIndex].m_Value;
}

__int64 CMultiColumnHandler::getActPosInFile() const {
    return Reading() && m_pReadFilter ? m_pReadFilter->getActPosInFile() : 0;
}

// Every inner value is cleared first, so an inner column that this row does not feed reads empty.
// Outer column i is read from filter column i, which holds because SetReadFilter builds the outer
// columns in filter order. Callers check m_pReadFilter before calling.
void CMultiColumnHandler::ParseInput() {
    for (CColumn& inner : m_aInner)
        inner.m_Value.Empty();
    for (int i = 0; i < NumOuterColumns(); ++i) {
        const std::vector<CAssignment>& assignments = m_aOuter[i].m_aAssignments;
        CPkString text;
        m_pReadFilter->Value(i, text);
        if (text.IsEmpty() || assignments.empty())
            continue;
        if (assignments.size() == 1)
            SetInnerValue(assignments[0].m_nInnerId, text);
        else
            ParseInputColumn(text, assignments);
    }
}

// The separator of an assignment marks where its inner column begins, so the first
// assignment's separator is never looked for; a separator that is missing from the rest
// leaves its inner column empty.
void CMultiColumnHandler::ParseInputColumn(const CPkString& text, std::vector<CAssignment> assignments) {
    // For "Main St 5, Apt 2" with (A, "") and (B, ", "), ", " is found at 9, so A gets "Main St 5"
    // and B gets "Apt 2". With (A, ""), (B, "/"), (C, ",") and "a,b", B's assignment is dropped, A
    // gets "a" and C gets "b". The list is a copy, so erasing leaves the column's own list intact.
    CPkString rest = text;
    while (assignments.size() >= 2) {
        const CPkString& separator = assignments[1].m_Separator;
        int at = separator.IsEmpty() ? -1 : rest.Find(separator);
        if (at < 0) {
            assignments.erase(assignments.begin() + 1);
            continue;
        }
        SetInnerValue(assignments[0].m_nInnerId, rest.Left(at));
        rest = rest.Mid(at + separator.GetLength());
        assignments.erase(assignments.begin());
    }
    SetInnerValue(assignments[0].m_nInnerId, rest);
}

// An unknown id is ignored; the stored value is trimmed.
void CMultiColumnHandler::SetInnerValue(int id, const CPkString& text) {
    if (CColumn* inner = FindInner(id)) {
        inner->m_Value = text;
        inner->m_Value.Trim();
    }
}

// Clears the values so that inner columns left unset on this row do not carry over values from the
// previous row.
void CMultiColumnHandler::InitRow() {
    if (!Writing())
        return;
    for (CColumn& inner : m_aInner)
        inner.m_Value.Empty();
}

void CMultiColumnHandler::SetValue(int innerIndex, const CPkString& value) {
    if (Writing() && IsInner(innerIndex))
        m_aInner[innerIndex].m_Value = value;
}

void CMultiColumnHandler::ReleaseFile() {
    if (Writing() && m_pWriteFilter)
        m_pWriteFilter->ReleaseFile();
}

// Requires m_pWriteFilter to be set; both callers check it first.
void CMultiColumnHandler::InitOutputFilter() {
    m_pWriteFilter->NumCols(NumOuterColumns());
    for (int i = 0; i < NumOuterColumns(); ++i)
        m_pWriteFilter->ColumnName(i, m_aOuter[i].m_Name);
}

bool CMultiColumnHandler::WriteHeader(CPkString* out) {
    if (!Writing() || !m_pWriteFilter)
        return false;
    InitOutputFilter();
    return m_pWriteFilter->WriteHeader(out);
}

bool CMultiColumnHandler::WriteRow(CPkString* out) {
    if (!Writing() || !m_pWriteFilter)
        return false;
    // The filter is set up again only when the column count differs, so a renamed outer column
    // reaches the filter only through WriteHeader.
    if (m_pWriteFilter->NumCols() != NumOuterColumns())
        InitOutputFilter();
    m_pWriteFilter->InitRow();
    for (int i = 0; i < NumOuterColumns(); ++i)
        m_pWriteFilter->Value(i, ComposeFromValues(m_aOuter[i]));
    return m_pWriteFilter->WriteRow(out);
}

// An empty inner value drops its separator unless the assignment says always.
static void AppendPart(CPkString& text, const CMultiColumnHandler::CAssignment& assignment,
                       const CPkString& value) {
    // The first separator is treated the same way: separators "" and ", " with values "Main St"
    // and "" give "Main St", or "Main St, " when the second assignment is marked always.
    if (assignment.m_bAlways || !value.IsEmpty())
        text += assignment.m_Separator;
    text += value;
}

// An assignment whose inner id is unknown adds neither separator nor value.
CPkString CMultiColumnHandler::ComposeFromValues(const CColumn& outer) const {
    CPkString text;
    for (const CAssignment& assignment : outer.m_aAssignments)
        if (const CColumn* inner = FindInner(assignment.m_nInnerId, nullptr))
            AppendPart(text, assignment, inner->m_Value);
    return text;
}

// The inner column's position, not its id, is the column asked of the output source. Requires
// m_pWriteOutputSource, which GetSourceValue checks.
CPkString CMultiColumnHandler::ComposeFromSource(const CColumn& outer, long row) const {
    CPkString text;
    for (const CAssignment& assignment : outer.m_aAssignments) {
        int position = 0;
        if (!FindInner(assignment.m_nInnerId, &position))
            continue;
        CPkString value;
        m_pWriteOutputSource->GetValue(row, position, value);
        AppendPart(text, assignment, value);
    }
    return text;
}

long CMultiColumnHandler::GetNumSourceRows() const {
    return Writing() && m_pWriteOutputSource ? m_pWriteOutputSource->GetNumRows() : 0;
}

int CMultiColumnHandler::GetNumSourceColumns() const {
    // Seen from outside, the source's columns are the outer columns.
    return Writing() && m_pWriteOutputSource ? NumOuterColumns() : 0;
}

void CMultiColumnHandler::GetSourceValue(long row, int outerIndex, CPkString& value) const {
    if (Writing() && m_pWriteOutputSource && IsOuter(outerIndex))
        value = ComposeFromSource(m_aOuter[outerIndex], row);
}

// Assignments ("", length 30) and (", ", length 10) give 42. An assignment with an unknown inner
// id is skipped, and an outer column with no assignments gives 0.
int CMultiColumnHandler::GetSourceDataLength(int outerIndex) const {
    if (!Writing() || !IsOuter(outerIndex))
        return -1;
    int sum = 0;
    for (const CAssignment& assignment : m_aOuter[outerIndex].m_aAssignments) {
        const CColumn* inner = FindInner(assignment.m_nInnerId, nullptr);
        if (!inner)
            continue;
        if (inner->m_nLength < 1)
            return -1;
        sum += assignment.m_Separator.GetLength() + inner->m_nLength;
    }
    return sum;
}
