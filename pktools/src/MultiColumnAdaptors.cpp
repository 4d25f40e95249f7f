// The three adaptors of the multi-column handler and their bookkeeping: each adaptor is
// listed in its handler while both live, so whichever goes first can tell the other.
#include <pktools/MultiColumnHandler.h>

namespace {

template <class T> void Forget(CPkArray<T*, T*&>& list, T* adaptor) {
    // Removes only the first entry equal to adaptor; a list without the adaptor is left unchanged.
    for (int i = 0; i < list.GetSize(); ++i)
        if (list[i] == adaptor) {
            list.RemoveAt(i);
            return;
        }
}

} // namespace

void CMultiColumnHandler::DetachAdaptors() {
    // Nulling each adaptor's handler makes surviving adaptors answer with empty results and keeps
    // their destructors from calling Forget; the lists are then emptied.
    auto DetachAll = [](auto& list) {
        for (int i = 0; i < list.GetSize(); ++i)
            list[i]->m_pHandler = nullptr;
        list.RemoveAll();
    };
    DetachAll(m_aInputFilters);
    DetachAll(m_aOutputFilters);
    DetachAll(m_aOutputSources);
}

CPkInputFilter* CMultiColumnHandler::CreateMultiColumnInputFilter() {
    // Null when the handler is not reading; the new adaptor is listed so the handler can later
    // detach it.
    if (!Reading())
        return nullptr;
    CInputFilter* adaptor = new CInputFilter(this);
    m_aInputFilters.Add(adaptor);
    return adaptor;
}

CPkOutputFilter* CMultiColumnHandler::CreateMultiColumnOutputFilter() {
    // Null unless the handler is writing; the output source adaptor below follows the same rule.
    if (!Writing())
        return nullptr;
    COutputFilter* adaptor = new COutputFilter(this);
    m_aOutputFilters.Add(adaptor);
    return adaptor;
}

CPkOutputSource* CMultiColumnHandler::CreateMultiColumnOutputSource() {
    if (!Writing())
        return nullptr;
    CMCOutputSource* adaptor = new CMCOutputSource(this);
    m_aOutputSources.Add(adaptor);
    return adaptor;
}

// ---- input adaptor ----

CMultiColumnHandler::CInputFilter::CInputFilter(CMultiColumnHandler* handler) : m_pHandler(handler) {
    // The type is copied once, from the read filter present at construction; without a read filter
    // the adaptor keeps its default type.
    if (handler->m_pReadFilter)
        m_nType = handler->m_pReadFilter->InputFilterType();
}

CMultiColumnHandler::CInputFilter::~CInputFilter() {
    // Unlists itself only while the handler still lives; after DetachAdaptors the pointer is null
    // and nothing is done.
    if (m_pHandler)
        Forget(m_pHandler->m_aInputFilters, this);
}

void CMultiColumnHandler::CInputFilter::ColName(int col, CPkString& name) {
    if (m_pHandler)
        m_pHandler->GetInnerColName(col, name, false);
}

int CMultiColumnHandler::CInputFilter::NumCols() const {
    return m_pHandler ? m_pHandler->NumInnerColumns() : 0;
}

long CMultiColumnHandler::CInputFilter::NumRows() {
    // Rows count the handler's outer rows, while NumCols reports its inner columns.
    return m_pHandler ? m_pHandler->NumOuterRows() : 0;
}

bool CMultiColumnHandler::CInputFilter::FirstRow() {
    // Without a handler, row movement fails, so a reading loop stops at once.
    return m_pHandler && m_pHandler->FirstRow();
}

bool CMultiColumnHandler::CInputFilter::NextRow() {
    return m_pHandler && m_pHandler->NextRow();
}

bool CMultiColumnHandler::CInputFilter::AbsoluteRow(long row) {
    return m_pHandler && m_pHandler->AbsoluteRow(row);
}

void CMultiColumnHandler::CInputFilter::Value(int col, CPkString& value) {
    if (m_pHandler)
        m_pHandler->GetValue(col, value);
}

bool CMultiColumnHandler::CInputFilter::GetFirstRowHasNames() const {
    return m_pHandler && m_pHandler->GetFirstRowHasNames();
}

void CMultiColumnHandler::CInputFilter::ReportWrongInput(bool on) {
    if (m_pHandler)
        m_pHandler->ReportWrongInput(on);
}

void CMultiColumnHandler::CInputFilter::NoCache(bool on) {
    if (m_pHandler)
        m_pHandler->NoCache(on);
}

__int64 CMultiColumnHandler::CInputFilter::getActPosInFile() const {
    return m_pHandler ? m_pHandler->getActPosInFile() : 0;
}

// ---- output adaptor ----

CMultiColumnHandler::COutputFilter::COutputFilter(CMultiColumnHandler* handler)
    : CPkOutputFilter(handler->m_pWriteFilter ? handler->m_pWriteFilter->OutputFilterType() : 0),
      m_pHandler(handler) {}

CMultiColumnHandler::COutputFilter::~COutputFilter() {
    if (m_pHandler)
        Forget(m_pHandler->m_aOutputFilters, this);
}

bool CMultiColumnHandler::COutputFilter::WriteHeader(CPkString* out) {
    return m_pHandler && m_pHandler->WriteHeader(out);
}

bool CMultiColumnHandler::COutputFilter::WriteRow(CPkString* out) {
    return m_pHandler && m_pHandler->WriteRow(out);
}

void CMultiColumnHandler::COutputFilter::Value(int i, const CPkString& value) {
    // Values go to the handler, not into the base filter's value array, so the base's row
    // bookkeeping stays unused.
    if (m_pHandler)
        m_pHandler->SetValue(i, value);
}

void CMultiColumnHandler::COutputFilter::InitRow() {
    if (m_pHandler)
        m_pHandler->InitRow();
}

// The count is ignored: the column count always comes from the handler's inner columns.
void CMultiColumnHandler::COutputFilter::NumCols(int) {}

int CMultiColumnHandler::COutputFilter::NumCols() const {
    return m_pHandler ? m_pHandler->NumInnerColumns() : 0;
}

void CMultiColumnHandler::COutputFilter::ReleaseFile() {
    // Only the handler releases its file; the base class's ReleaseFile is not run, so the
    // adaptor's own file pointer stays as it was.
    if (m_pHandler)
        m_pHandler->ReleaseFile();
}

// ---- output source adaptor ----

CMultiColumnHandler::CMCOutputSource::CMCOutputSource(CMultiColumnHandler* handler) : m_pHandler(handler) {}

CMultiColumnHandler::CMCOutputSource::~CMCOutputSource() {
    if (m_pHandler)
        Forget(m_pHandler->m_aOutputSources, this);
}

int CMultiColumnHandler::CMCOutputSource::GetNumColumns() {
    // Column and row counts are 0 without a handler, so the source looks empty.
    return m_pHandler ? m_pHandler->GetNumSourceColumns() : 0;
}

long CMultiColumnHandler::CMCOutputSource::GetNumRows() {
    return m_pHandler ? m_pHandler->GetNumSourceRows() : 0;
}

void CMultiColumnHandler::CMCOutputSource::GetValue(long row, int column, CPkString& value) {
    if (m_pHandler)
        m_pHandler->GetSourceValue(row, column, value);
}

void CMultiColumnHandler::CMCOutputSource::GetColumnName(int column, CPkString& name) {
    // Source columns take the handler's outer names, while the input adaptor asks for inner names.
    if (m_pHandler)
        m_pHandler->GetOuterColName(column, name);
}

int CMultiColumnHandler::CMCOutputSource::GetDataLength(int column) {
    // Returns -1 without a handler, the value that means no known length.
    return m_pHandler ? m_pHandler->GetSourceDataLength(column) : -1;
}
