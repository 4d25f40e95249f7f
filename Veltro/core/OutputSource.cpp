#include "OutputSource.h"

#include "FieldAssignment.h"
#include "FilterClause.h"
#include "FilterColumns.h"
#include "OutputMessages.h"
#include "PlannerStatistics.h"
#include "ProjectDatabase.h"

#include <pkmfcext/PkLog.h>
#include <pkmfcext/PkMessageBox.h>
#include <pktools/PkCp1252.h>
#include <pktools/PkException.h>

namespace {

constexpr const char* kSelectNeu = "SelectNeu";
constexpr const char* kSelectAlt = "SelectAlt";

} // namespace

COutputSource::COutputSource(CPkDbDatabase& db, CProjectConfig* config, const CStatusTexts& texts)
    : m_Db(db), m_pConfig(config), m_Texts(texts), m_pNeu(std::make_unique<CPkDbRecordset>()),
      m_pAlt(std::make_unique<CPkDbRecordset>()), m_pStream(std::make_unique<CPkDbForwardRecordset>()) {}

COutputSource::~COutputSource() {
    Close();
}

bool COutputSource::Rebuild() {
    if (!m_pConfig)
        return false;
    CFilterSettings settings;
    settings.LoadForQuery(*m_pConfig, m_Texts);
    bool changed = TakeColumns(settings.ActiveColumns());
    changed = TakeSwitches(settings) || changed;
    m_bNewState = settings.m_bNewState;
    CFieldAssignment assignment;
    assignment.Load(*m_pConfig);
    m_bCompany = assignment.HasCompany();
    Close();
    m_bQueryFailed = false;
    OpenQuery(settings);
    m_nCurrentRow = -1;
    return changed;
}

bool COutputSource::TakeColumns(const std::vector<int>& columns) {
    if (columns == m_Columns)
        return false;
    m_Columns = columns;
    return true;
}

bool COutputSource::TakeSwitches(const CFilterSettings& settings) {
    const SFilterSwitches& switches = settings;
    if (switches == m_Switches)
        return false;
    m_Switches = switches;
    return true;
}

void COutputSource::OpenQuery(const CFilterSettings& settings) {
    try {
        EnsurePlannerStatistics(m_Db);
        KeepBaseQuery(m_Db.QueryDef(kSelectNeu));
        SFilterSearch search{m_SearchColumn, m_SearchPattern};
        // Without a sort column the rows keep the order of the address file rather than
        // whatever order the engine's plan happens to give.
        CPkString sort = SortClause(m_SortColumn.IsEmpty() ? "Nr" : static_cast<const char*>(m_SortColumn));
        m_SelectedSql = m_BaseQuery + FilterClause(&settings, m_Texts, search);
        m_ComposedSql = m_SelectedSql + sort;
        m_Db.SetQuerySql(kSelectNeu, m_ComposedSql);
        m_bComposed = true;
        OpenPass(m_ComposedSql);
        m_bOpen = true;
    } catch (CPkException* e) {
        QueryFailed(e);
    }
}

// A stored statement may end in ";"; the clauses go before it. A run that ended without
// Close left its clauses in the stored query: they must not become part of the base, or
// every later rebuild would add its clauses behind them.
void COutputSource::KeepBaseQuery(const CPkDbQueryDef& query) {
    if (m_bHaveBase)
        return;
    CPkString stored = query.SQL().c_str();
    CPkString plain = SelectNeuSql();
    if (stored.Left(plain.GetLength()) == plain) {
        m_BaseQuery = plain;
    } else {
        int semicolon = stored.FindReverse(';');
        m_BaseQuery = semicolon >= 0 ? stored.Left(semicolon) : stored;
    }
    m_bHaveBase = true;
}

// The field of a column's value (the 17 columns' fields, then VerStatDiff).
const char* COutputSource::FieldName(int field) {
    return field == kVerStatDiffField ? "VerStatDiff" : FilterColumn(field)->m_pField;
}

long COutputSource::GetNumRows() {
    return OpenKeyset() ? m_nRecords : 0;
}

// A statement that fails only when it runs is shown like one the engine refuses.
bool COutputSource::OpenKeyset() {
    if (!m_bOpen)
        return false;
    if (m_pNeu->IsOpen())
        return true;
    try {
        m_pNeu->Open(m_Db, m_Db.QueryDef(kSelectNeu));
        m_nRecords = m_pNeu->RecordCount();
        for (int i = 0; i < kFieldCount; ++i)
            m_aFieldIndex[i] = m_pNeu->FieldIndex(FieldName(i));
        return true;
    } catch (CPkException* e) {
        QueryFailed(e);
        return false;
    }
}

// The engine counts without handing out a row; the keyset is used when it exists.
long COutputSource::CountRows() {
    if (!m_bOpen || m_pNeu->IsOpen())
        return GetNumRows();
    try {
        CPkDbForwardRecordset count;
        count.Open(m_Db, CPkDbQueryDef("", CPkString("SELECT count(*) FROM (") + m_SelectedSql + ")"));
        return count.MoveNext() ? static_cast<long>(count.Long(0)) : 0;
    } catch (CPkException* e) {
        QueryFailed(e);
        return 0;
    }
}

CPkString COutputSource::RecordNumbersQuery() const {
    return m_bOpen ? m_SelectedSql : CPkString();
}

void COutputSource::QueryFailed(CPkException* e) {
    CPkExceptionGuard guard(e);
    CPkString text("Die Auswahl der Ergebnisse kann nicht ausgeführt werden.\nDie Datenbank meldet: "_cp);
    text += guard->Message();
    PkBatchMessageBox(kMsgOutputQuery, IDOK, text, MB_OK | MB_ICONERROR);
    Close();
    m_bQueryFailed = true;
}

void COutputSource::Close() {
    m_pStream->Close();
    m_bFromStream = false;
    m_pNeu->Close();
    m_pAlt->Close();
    m_bOpen = false;
    m_nRecords = 0;
    m_nCurrentRow = -1;
    m_nAltRecord = -1;
    m_bReadFailed = false;
    if (!m_bComposed || !m_Db.IsOpen())
        return;
    m_bComposed = false;
    try {
        m_Db.SetQuerySql(kSelectNeu, m_BaseQuery);
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        _theLog << "Die Abfrage " << kSelectNeu << " kann nicht zurückgesetzt werden: "_cp << guard->Message()
                << CPkLog::endl;
    }
}

// The delivered record is fetched only when asked for: the output never needs it, and
// running its query for every row would slow every output down.
CPkDbRecordset* COutputSource::OldRecord() {
    if (m_nCurrentRow < 0 || !m_Db.IsOpen())
        return nullptr;
    try {
        if (!m_pAlt->IsOpen()) {
            m_pAlt->Open(m_Db, m_Db.QueryDef(kSelectAlt));
            m_nAltRecord = -1;
        }
        if (m_nAltRecord != m_nRecordNumber) {
            m_pAlt->SetParameter("NrParam", CPkDbValue(m_nRecordNumber));
            m_pAlt->Requery();
            m_nAltRecord = m_nRecordNumber;
        }
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        _theLog << "Der gelieferte Satz kann nicht gelesen werden: " << guard->Message() << CPkLog::endl;
        return nullptr;
    }
    return m_pAlt->IsEOF() ? nullptr : m_pAlt.get();
}

void COutputSource::GetColumnName(int column, CPkString& name, bool output) {
    if (column < 0 || column >= GetNumColumns()) {
        name = "Error";
        return;
    }
    name = FilterColumnName(m_Columns[column], output, m_bCompany);
}
