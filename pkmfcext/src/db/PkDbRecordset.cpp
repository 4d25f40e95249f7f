/*
 * Runs a query as a keyset: on open or requery it reads the keys of every matching row once, and
 * it fetches the row at the current position by those keys only when a field is asked for.
 * BuildStatements prepares a keyset statement and a fetch statement from the translated query.
 * When that fails, Run copies the result into a fresh temporary table on every run and uses its
 * row ids as the single key. The Move methods only change m_nPos, and FetchCurrent compares
 * m_nFetched with m_nPos to decide whether the row must be read again.
 */
#include <pkmfcext/PkDbException.h>
#include <pkmfcext/PkDbRecordset.h>
#include <pktools/PkCp1252.h>
#include <pktools/PkEncoding.h>

#include "PkDbJetSql.h"
#include "PkDbKeysetSql.h"
#include "PkDbSqlTokens.h"
#include "PkDbStatement.h"

#include <limits>

namespace {

// A key column of an outer join may be null; it is kept as this value.
constexpr std::int64_t kNullKey = std::numeric_limits<std::int64_t>::min();

// Shared by every recordset, so each temporary table gets a new number and a new name.
int g_nTempTables = 0;

std::string KeyName(int k) {
    // k counts from 0, and the names count from 1: k = 0 gives ":pkkey1", the name the fetch
    // statement of MaterializeInto uses.
    return PkDbNumbered(":pkkey", k + 1);
}

} // namespace

CPkDbRecordset::CPkDbRecordset() = default;

CPkDbRecordset::~CPkDbRecordset() {
    Close();
}

void CPkDbRecordset::Open(CPkDbDatabase& db, const char* sql) {
    Open(db, CPkDbQueryDef("", sql));
}

void CPkDbRecordset::Open(CPkDbDatabase& db, const CPkDbQueryDef& query) {
    // The recordset is attached only after Handle succeeds, so a closed database throws before
    // there is anything to undo.
    Close();
    db.Handle(); // throws when the database is not open
    m_pDb = &db;
    db.Attach(this);
    try {
        m_Query = query;
        // The text goes through Cp1252ToUtf8, then PkDbSplitParameters, then PkDbTranslateJet, in
        // that order.
        BuildStatements(PkDbTranslateJet(PkDbSplitParameters(Cp1252ToUtf8(query.SQL()))));
        Run();
    } catch (CPkException*) {
        // Close detaches the recordset and releases the half-built state before the exception is
        // passed on.
        Close();
        throw;
    }
}

void CPkDbRecordset::Close() {
    if (!m_pDb)
        return;
    m_pDb->Detach(this);
    Release();
}

// Clears everything without calling Detach; Close calls Detach first. The statements are dropped
// before the temporary table, and m_pDb is cleared only after it, because DropTempTable needs the
// connection.
void CPkDbRecordset::Release() {
    m_Keyset.reset();
    m_Fetch.reset();
    DropTempTable();
    m_pDb = nullptr;
    m_Query = CPkDbQueryDef();
    m_Keys.clear();
    m_FieldNames.clear();
    m_Row.clear();
    m_Materialize.clear();
    m_nCount = 0;
    m_nPos = -1;
    m_nFetched = -1;
}

void CPkDbRecordset::CheckOpen() const {
    if (!m_pDb)
        CPkDbException::Throw("Die Datensatzgruppe ist nicht geöffnet."_cp);
}

void CPkDbRecordset::BuildStatements(const std::string& utf8) {
    SPkDbKeysetSql keyset;
    if (PkDbMakeKeysetSql(utf8, keyset)) {
        try {
            m_Keyset = std::make_unique<CPkDbStatement>(m_pDb->Handle(), keyset.m_Keyset);
            m_Fetch = std::make_unique<CPkDbStatement>(m_pDb->Handle(), keyset.m_Fetch);
            m_nKeyColumns = keyset.m_nKeys;
            // The key columns are the last ones of the keyset statement. For 5 columns and 2 keys
            // the offset is 3, so the keys are read from columns 3 and 4.
            m_nKeyOffset = m_Keyset->ColumnCount() - keyset.m_nKeys;
            return;
        } catch (CPkException* e) {
            e->Delete(); // e.g. a view in the FROM list: its rows have no ids
            m_Keyset.reset();
            m_Fetch.reset();
        }
    }
    // A non-empty m_Materialize tells Run to build a temporary table. This also happens when
    // PkDbMakeKeysetSql gives no keyset form at all.
    m_Materialize = utf8;
}

void CPkDbRecordset::DropTempTable() {
    if (m_TempTable.empty() || !m_pDb || !m_pDb->IsOpen())
        return;
    try {
        CPkDbStatement::ExecuteAll(m_pDb->Handle(), "DROP TABLE IF EXISTS temp." + PkDbQuote(m_TempTable));
    } catch (CPkException* e) {
        e->Delete(); // a temporary table goes with the connection anyway
    }
    // The name is cleared even when the drop failed, so it is never dropped twice.
    m_TempTable.clear();
}

// Runs a statement whose rows have no ids into a temporary table; its row ids are the keys.
void CPkDbRecordset::MaterializeInto(const std::string& utf8) {
    m_Keyset.reset();
    m_Fetch.reset();
    DropTempTable();
    // A new name on each run, so the table of the previous run cannot clash with the new one.
    std::string table = PkDbNumbered("pkks_", ++g_nTempTables);
    CPkDbStatement create(m_pDb->Handle(), "CREATE TEMP TABLE " + PkDbQuote(table) + " AS " + utf8);
    BindParameters(create);
    create.Step();
    // Set only after the table exists, so a failed CREATE leaves no name for DropTempTable.
    m_TempTable = table;
    std::string source = " FROM temp." + PkDbQuote(table);
    m_Keyset = std::make_unique<CPkDbStatement>(m_pDb->Handle(), "SELECT rowid" + source + " ORDER BY rowid");
    m_Fetch =
        std::make_unique<CPkDbStatement>(m_pDb->Handle(), "SELECT *" + source + " WHERE rowid IS :pkkey1");
    m_nKeyColumns = 1;
    m_nKeyOffset = 0;
}

void CPkDbRecordset::BindParameters(CPkDbStatement& statement) {
    // The parameters are bound by the names "?1", "?2", and so on, in the query's order. The named
    // Bind skips a name the statement does not have.
    for (int i = 0; i < m_Query.ParameterCount(); ++i)
        statement.Bind(PkDbNumbered("?", i + 1).c_str(), m_Query.Parameter(i));
}

void CPkDbRecordset::Run() {
    m_Keys.clear();
    m_Row.clear();
    // -1 drops the cached row, so the next field read fetches again.
    m_nFetched = -1;
    if (!m_Materialize.empty())
        MaterializeInto(m_Materialize);
    // The names come from the fetch statement, so in materialized form they are the columns of the
    // temporary table.
    m_FieldNames.clear();
    for (int i = 0; i < m_Fetch->ColumnCount(); ++i)
        m_FieldNames.push_back(m_Fetch->ColumnName(i));
    BindParameters(*m_Keyset);
    BindParameters(*m_Fetch);
    while (m_Keyset->Step())
        for (int k = 0; k < m_nKeyColumns; ++k) {
            CPkDbValue key = m_Keyset->Column(m_nKeyOffset + k);
            // Keys are stored row after row: key k of row r sits at r * m_nKeyColumns + k.
            m_Keys.push_back(key.IsNull() ? kNullKey : key.AsLong());
        }
    m_Keyset->Reset();
    // For example, 3 rows with 2 keys each give 6 entries and a count of 3.
    m_nCount = static_cast<long>(m_Keys.size() / m_nKeyColumns);
    m_nPos = m_nCount > 0 ? 0 : -1;
}

void CPkDbRecordset::SetParameter(const char* name, const CPkDbValue& value) {
    CheckOpen();
    // This changes only the stored query; the new value takes effect at the next Requery.
    m_Query.SetParameter(name, value);
}

void CPkDbRecordset::Requery() {
    CheckOpen();
    Run();
}

void CPkDbRecordset::Requery(const CPkDbQueryDef& query) {
    CheckOpen();
    // The parameters are copied by name into the stored query; its SQL text stays as it was.
    for (int i = 0; i < query.ParameterCount(); ++i)
        m_Query.SetParameter(query.ParameterName(i).c_str(), query.Parameter(i));
    Run();
}

// Every move reads the row anew when a field is asked for, so changes made since show.
void CPkDbRecordset::MoveTo(long n) {
    m_nPos = n;
    m_nFetched = -1;
}

void CPkDbRecordset::MoveFirst() {
    MoveTo(m_nCount > 0 ? 0 : -1);
}

void CPkDbRecordset::MoveLast() {
    MoveTo(m_nCount - 1);
}

void CPkDbRecordset::MoveNext() {
    // The position can reach m_nCount, one past the last row, and it stops there. With 3 rows,
    // position 2 moves to 3, and 3 stays 3.
    MoveTo(m_nPos < m_nCount ? m_nPos + 1 : m_nPos);
}

void CPkDbRecordset::MovePrevious() {
    // Stops at -1, one before the first row.
    MoveTo(m_nPos >= 0 ? m_nPos - 1 : m_nPos);
}

bool CPkDbRecordset::SetAbsolutePosition(long n) {
    // Out of range, the position is left unchanged.
    if (n < 0 || n >= m_nCount)
        return false;
    MoveTo(n);
    return true;
}

std::string CPkDbRecordset::FieldName(int i) const {
    return i >= 0 && i < FieldCount() ? m_FieldNames[i] : std::string();
}

int CPkDbRecordset::FieldIndex(const char* name) const {
    return PkDbFindName(m_FieldNames, name);
}

void CPkDbRecordset::FetchCurrent() {
    CheckOpen();
    if (IsBOF() || IsEOF())
        CPkDbException::Throw("Kein aktueller Datensatz.");
    // The row read last is reused as long as the position has not moved.
    if (m_nFetched == m_nPos)
        return;
    for (int k = 0; k < m_nKeyColumns; ++k) {
        std::int64_t key = m_Keys[static_cast<size_t>(m_nPos) * m_nKeyColumns + k];
        m_Fetch->Bind(KeyName(k).c_str(),
                      key == kNullKey ? CPkDbValue() : CPkDbValue(static_cast<long long>(key)));
    }
    bool found = m_Fetch->Step();
    m_Row.clear();
    for (int i = 0; found && i < FieldCount(); ++i)
        m_Row.push_back(m_Fetch->Column(i));
    // Reset comes before the possible throw, so the statement can run again at the next attempt.
    m_Fetch->Reset();
    if (!found)
        CPkDbException::Throw("Der Datensatz wurde gelöscht."_cp);
    // Set only on success. After a deleted row, m_nFetched stays -1, so every later read tries
    // again.
    m_nFetched = m_nPos;
}

CPkDbValue CPkDbRecordset::GetField(int i) {
    // The fetch comes first, so a missing current row is reported before an unknown field index.
    FetchCurrent();
    if (i < 0 || i >= FieldCount())
        CPkDbException::Throw(PkDbNumbered("Unbekanntes Feld: ", i).c_str());
    return m_Row[i];
}

CPkDbValue CPkDbRecordset::GetField(const char* name) {
    // The name is looked up without regard to case; the first of equal names wins.
    int i = FieldIndex(name);
    if (i < 0)
        CPkDbException::Throw((std::string("Unbekanntes Feld: ") + name).c_str());
    return GetField(i);
}
