/*
 * Maps outer columns (those of a file read through a CPkInputFilter or written through a
 * CPkOutputFilter) to inner columns, in one of two modes chosen at construction. Each outer column
 * keeps an ordered list of assignments, and each assignment names an inner column by id together
 * with the separator that comes before its part. Inner columns are marked used once an assignment
 * names them. Columns are looked up by id in the Find methods and in AddAssignment, but by
 * position in the getters, setters and delete methods.
 */
#include <pktools/MultiColumnHandler.h>

CMultiColumnHandler::CMultiColumnHandler(type mode) : m_nMode(mode) {}

// The mode is set here and CopyFrom copies everything else; the copy refers to the same filter and
// output source objects as the original.
CMultiColumnHandler::CMultiColumnHandler(const CMultiColumnHandler& other) : m_nMode(other.m_nMode) {
    CopyFrom(other);
}

CMultiColumnHandler& CMultiColumnHandler::operator=(const CMultiColumnHandler& other) {
    if (this != &other) {
        m_nMode = other.m_nMode;
        CopyFrom(other);
    }
    return *this;
}

void CMultiColumnHandler::CopyFrom(const CMultiColumnHandler& other) {
    // Only the addresses are copied, not the filters or the source they point to.
    m_pReadFilter = other.m_pReadFilter;
    m_pWriteFilter = other.m_pWriteFilter;
    m_pWriteOutputSource = other.m_pWriteOutputSource;
    m_bAlwaysUseOuterNames = other.m_bAlwaysUseOuterNames;
    // The assignments live inside the outer columns, so copying the vectors copies the whole
    // mapping.
    m_aOuter = other.m_aOuter;
    m_aInner = other.m_aInner;
}

CMultiColumnHandler::~CMultiColumnHandler() {
    DetachAdaptors();
}

// Ignored when writing. A null filter clears the pointer but keeps the old outer columns.
// Otherwise the outer columns are rebuilt, one per filter column with the id equal to its
// position, which drops every earlier assignment while the inner columns keep their used flags.
void CMultiColumnHandler::SetReadFilter(CPkInputFilter* filter) {
    if (!Reading())
        return;
    m_pReadFilter = filter;
    if (!filter)
        return;
    m_aOuter.clear();
    for (int i = 0; i < filter->NumCols(); ++i) {
        CColumn column;
        column.m_nId = i;
        filter->ColName(i, column.m_Name);
        m_aOuter.push_back(column);
    }
}

// Unlike SetReadFilter, this leaves the outer columns alone; when writing they come from
// AddOuterColumn.
void CMultiColumnHandler::SetWriteFilter(CPkOutputFilter* filter) {
    if (Writing())
        m_pWriteFilter = filter;
}

void CMultiColumnHandler::SetWriteOutputSource(CPkOutputSource* source) {
    if (Writing())
        m_pWriteOutputSource = source;
}

// Works in either mode and does not check for a repeated id; FindInner returns the first column
// with a given id. A length below 1 makes GetSourceDataLength return -1.
void CMultiColumnHandler::AddInnerColumn(int id, long function, const char* name, int length) {
    CColumn column;
    column.m_nId = id;
    column.m_nFunction = function;
    column.m_Name = name;
    column.m_nLength = length;
    m_aInner.push_back(column);
}

// Only when writing, because reading takes its outer columns from the read filter. Ids are not
// checked for repeats; GetNextFreeOuterColumnId gives one not yet used.
void CMultiColumnHandler::AddOuterColumn(int id, const char* name) {
    if (!Writing())
        return;
    CColumn column;
    column.m_nId = id;
    column.m_Name = name;
    m_aOuter.push_back(column);
}

// Both ids are looked up by id, not position; if either is unknown it returns false and changes
// nothing. The assignment is appended, so the order of calls fixes the order of the parts, and a
// repeated assignment is not rejected.
bool CMultiColumnHandler::AddAssignment(int outerId, int innerId, const char* separator, bool always) {
    CColumn* outer = FindOuter(outerId);
    CColumn* inner = FindInner(innerId);
    if (!outer || !inner)
        return false;
    CAssignment assignment;
    assignment.m_nInnerId = innerId;
    assignment.m_Separator = separator;
    assignment.m_bAlways = always;
    outer->m_aAssignments.push_back(assignment);
    inner->m_bUsed = true;
    return true;
}

void CMultiColumnHandler::ClearAssignments() {
    for (CColumn& column : m_aOuter)
        column.m_aAssignments.clear();
    for (CColumn& column : m_aInner)
        column.m_bUsed = false;
}

// Assignments that name deleted inner ids stay in place; FindInner then fails for them, so
// composing and parsing skip them.
void CMultiColumnHandler::DeleteColumns(bool inner) {
    (inner ? m_aInner : m_aOuter).clear();
}

// A true flag selects the inner list here, the opposite of ChangeColumnName. An index out of range
// is ignored.
void CMultiColumnHandler::DeleteColumn(bool inner, int index) {
    if (inner ? IsInner(index) : IsOuter(index)) {
        std::vector<CColumn>& columns = inner ? m_aInner : m_aOuter;
        columns.erase(columns.begin() + index);
    }
}

void CMultiColumnHandler::ChangeColumnName(bool outer, int index, const CPkString& name) {
    if (outer ? IsOuter(index) : IsInner(index))
        (outer ? m_aOuter : m_aInner)[index].m_Name = name;
}

// Each copy is fed by exactly one assignment with an empty separator.
void CMultiColumnHandler::CreatePassthrough() {
    // The copies take only id and name. Here from refers to the list that is not replaced, so it
    // still holds the originals when the loop at the end assigns each id to itself. For example,
    // reading with outer A(0), B(1) gives inner A(0), B(1), with outer 0 fed by inner 0 and outer
    // 1 by inner 1.
    const std::vector<CColumn>& from = Reading() ? m_aOuter : m_aInner;
    std::vector<CColumn> copies;
    for (const CColumn& column : from) {
        CColumn copy;
        copy.m_nId = column.m_nId;
        copy.m_Name = column.m_Name;
        copies.push_back(copy);
    }
    (Reading() ? m_aInner : m_aOuter) = copies;
    ClearAssignments();
    for (const CColumn& column : from)
        AddAssignment(column.m_nId, column.m_nId, "", false);
}

// The pointer stays valid only until m_aInner grows or shrinks.
CMultiColumnHandler::CColumn* CMultiColumnHandler::FindInner(int id) {
    for (CColumn& column : m_aInner)
        if (column.m_nId == id)
            return &column;
    return nullptr;
}

// Also reports the position, which ComposeFromSource uses as the column index of the output
// source.
const CMultiColumnHandler::CColumn* CMultiColumnHandler::FindInner(int id, int* position) const {
    for (int i = 0; i < NumInnerColumns(); ++i)
        if (m_aInner[i].m_nId == id) {
            if (position)
                *position = i;
            return &m_aInner[i];
        }
    return nullptr;
}

CMultiColumnHandler::CColumn* CMultiColumnHandler::FindOuter(int id) {
    for (CColumn& column : m_aOuter)
        if (column.m_nId == id)
            return &column;
    return nullptr;
}

// An index out of range leaves name as it was.
void CMultiColumnHandler::GetOuterColName(int index, CPkString& name) const {
    if (IsOuter(index))
        name = m_aOuter[index].m_Name;
}

// An inner column that no outer column feeds keeps its own name.
void CMultiColumnHandler::GetInnerColName(int index, CPkString& name, bool own) const {
    if (!IsInner(index))
        return;
    // The outer name is the one from the first outer column that feeds this inner column.
    if (m_bAlwaysUseOuterNames && !own && GetOuterNameOfInnerColumn(index, name) >= 0)
        return;
    name = m_aInner[index].m_Name;
}

// Returns the outer id, not its position, or -1 with name unchanged.
int CMultiColumnHandler::GetOuterNameOfInnerColumn(int innerIndex, CPkString& name) const {
    if (!IsInner(innerIndex))
        return -1;
    int id = m_aInner[innerIndex].m_nId;
    for (const CColumn& outer : m_aOuter)
        for (const CAssignment& assignment : outer.m_aAssignments)
            if (assignment.m_nInnerId == id) {
                name = outer.m_Name;
                return outer.m_nId;
            }
    return -1;
}

// Assignments (Street, "") and (No, " ") give "Street No". A separator is added even when its
// inner id is no longer found.
void CMultiColumnHandler::GetInnerNamesOfOuterColumn(int outerIndex, CPkString& text) const {
    if (!IsOuter(outerIndex))
        return;
    text.Empty();
    for (const CAssignment& assignment : m_aOuter[outerIndex].m_aAssignments) {
        text += assignment.m_Separator;
        if (const CColumn* inner = FindInner(assignment.m_nInnerId, nullptr))
            text += inner->m_Name;
    }
}

bool CMultiColumnHandler::HasOuterColName(const CPkString& name) const {
    for (const CColumn& column : m_aOuter)
        if (column.m_Name == name)
            return true;
    return false;
}

// Outer ids 0 and 2 give 3, and an empty list gives 1, so 0 is never returned.
int CMultiColumnHandler::GetNextFreeOuterColumnId() const {
    int largest = 0;
    for (const CColumn& column : m_aOuter)
        if (column.m_nId > largest)
            largest = column.m_nId;
    return largest + 1;
}

// -1 for an index out of range, as in GetOuterFunction.
long CMultiColumnHandler::GetInnerFunction(int index) const {
    return IsInner(index) ? m_aInner[index].m_nFunction : -1;
}

long CMultiColumnHandler::GetOuterFunction(int index) const {
    return IsOuter(index) ? m_aOuter[index].m_nFunction : -1;
}

bool CMultiColumnHandler::IsInnerFunctionUsed(int index) const {
    return IsInner(index) && m_aInner[index].m_bUsed;
}

long CMultiColumnHandler::NumOuterRows() const {
    return m_pReadFilter ? m_pReadFilter->NumRows() : 0;
}

bool CMultiColumnHandler::GetFirstRowHasNames() const {
    return Reading() && m_pReadFilter && m_pReadFilter->GetFirstRowHasNames();
}

void CMultiColumnHandler::ReportWrongInput(bool on) {
    if (Reading() && m_pReadFilter)
        m_pReadFilter->ReportWrongInput(on);
}

void CMultiColumnHandler::NoCache(bool on) {
    if (Reading() && m_pReadFilter)
        m_pReadFilter->NoCache(on);
}

// One line per column: "Name[id]", and for an outer column also " innerId<separator> (true)" or
// "(false)" per assignment.
CPkString CMultiColumnHandler::GetDescription() const {
    CPkString text("inner:\r\n");
    for (const CColumn& column : m_aInner)
        text += column.m_Name + "[" + column.m_nId + "]\r\n";
    text += "outer:\r\n";
    for (const CColumn& column : m_aOuter) {
        text += column.m_Name + "[" + column.m_nId + "]";
        for (const CAssignment& assignment : column.m_aAssignments) {
            text += CPkString(" ") + assignment.m_nInnerId + "<";
            text += assignment.m_Separator + "> " + (assignment.m_bAlways ? "(true) " : "(false) ");
        }
        text += "\r\n";
    }
    return text;
}
