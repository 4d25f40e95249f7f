/*
 * Works on one table directly. Open reads its fields, SetIndex chooses the index fields, and Seek
 * loads one matching row and its rowid as the current row. AddNew or Edit starts a change,
 * SetField marks values in m_Pending, and Update writes them with an insert or with an update
 * followed by a reload; CancelUpdate drops the change. Statements are prepared once per SQL text
 * and kept in m_Statements until the recordset is closed. Edit needs a current row from Seek or an
 * earlier edit.
 */
#include <pkmfcext/PkDbException.h>
#include <pkmfcext/PkDbTableRecordset.h>
#include <pktools/PkCp1252.h>
#include <pktools/PkEncoding.h>

#include "PkDbSqlTokens.h"
#include "PkDbStatement.h"

#include <algorithm>
#include <cstring>

namespace {

// The comparison of a seek and the index order in which its first match lies.
const char* SeekOrder(const char* op) {
    // For "=", ">=" and ">", the first match is the smallest key at or above the given one, so the
    // order is ascending.
    for (const char* up : {"=", ">=", ">"})
        if (std::strcmp(op, up) == 0)
            return " ASC";
    // For "<" and "<=", the first match is the largest key below the given one, so the order is
    // descending.
    for (const char* down : {"<=", "<"})
        if (std::strcmp(op, down) == 0)
            return " DESC";
    CPkDbException::Throw((std::string("Unbekannter Vergleich: ") + op).c_str());
}

std::string Numbered(int i) {
    return PkDbNumbered("?", i);
}

} // namespace

CPkDbTableRecordset::CPkDbTableRecordset() = default;

CPkDbTableRecordset::~CPkDbTableRecordset() {
    Close();
}

void CPkDbTableRecordset::Open(CPkDbDatabase& db, const char* table) {
    Close();
    // The fields are read before any state changes, so a missing table leaves the recordset
    // closed.
    std::vector<CPkDbFieldDef> fields = db.FieldDefs(table); // throws for a missing table
    m_pDb = &db;
    db.Attach(this);
    m_TableUtf8 = Cp1252ToUtf8(table);
    for (const CPkDbFieldDef& field : fields)
        m_FieldNames.push_back(field.m_Name);
    // m_Pending and m_IsPending run parallel to m_FieldNames, one entry per field.
    m_Pending.assign(fields.size(), CPkDbValue());
    m_IsPending.assign(fields.size(), false);
}

void CPkDbTableRecordset::Close() {
    if (!m_pDb)
        return;
    m_pDb->Detach(this);
    Release();
}

void CPkDbTableRecordset::Release() {
    m_Statements.clear();
    // m_pInsert points into m_Statements, which was just cleared.
    m_pInsert = nullptr;
    m_InsertFields.clear();
    m_pDb = nullptr;
    m_FieldNames.clear();
    m_IndexFields.clear();
    m_Pending.clear();
    m_IsPending.clear();
    m_Current.clear();
    m_Mode = none;
    m_bHasCurrent = false;
}

void CPkDbTableRecordset::CheckOpen() const {
    if (!m_pDb)
        CPkDbException::Throw("Die Datensatzgruppe ist nicht geöffnet."_cp);
}

CPkDbStatement& CPkDbTableRecordset::Cached(const std::string& utf8) {
    // The full SQL text is the key. If the prepare throws, the slot stays empty and the next call
    // tries again.
    std::unique_ptr<CPkDbStatement>& statement = m_Statements[utf8];
    if (!statement)
        statement = std::make_unique<CPkDbStatement>(m_pDb->Handle(), utf8);
    return *statement;
}

long CPkDbTableRecordset::RecordCount() {
    CheckOpen();
    // Counted anew on each call, so rows added since are included.
    CPkDbStatement& count = Cached("SELECT count(*) FROM " + PkDbQuote(m_TableUtf8));
    count.Step();
    long n = static_cast<long>(count.ColumnInt(0));
    count.Reset();
    return n;
}

std::string CPkDbTableRecordset::FieldName(int i) const {
    return i >= 0 && i < FieldCount() ? m_FieldNames[i] : std::string();
}

int CPkDbTableRecordset::FieldIndex(const char* name) const {
    return PkDbFindName(m_FieldNames, name);
}

int CPkDbTableRecordset::CheckedIndex(int i) const {
    if (i < 0 || i >= FieldCount())
        CPkDbException::Throw(PkDbNumbered("Unbekanntes Feld: ", i).c_str());
    return i;
}

void CPkDbTableRecordset::SetIndex(const char* index) {
    CheckOpen();
    CPkDbStatement fields(m_pDb->Handle(),
                          "SELECT i.name FROM sqlite_master AS m, pragma_index_info(m.name) AS i "
                          "WHERE m.type = 'index' AND m.name = ?1 COLLATE NOCASE "
                          "AND m.tbl_name = ?2 COLLATE NOCASE ORDER BY i.seqno");
    fields.Bind(1, CPkDbValue(index));
    // Converted back to code page 1252 because a text CPkDbValue is converted to UTF-8 when it is
    // bound.
    fields.Bind(2, CPkDbValue(Utf8ToCp1252(m_TableUtf8)));
    std::vector<std::string> names;
    while (fields.Step())
        names.push_back(fields.ColumnUtf8(0));
    if (names.empty())
        CPkDbException::Throw(("Der Index '" + std::string(index) + "' existiert nicht.").c_str());
    m_IndexFields = names;
}

bool CPkDbTableRecordset::Seek(const char* op, const std::vector<CPkDbValue>& key) {
    CheckOpen();
    const char* order = SeekOrder(op);
    // The key may be shorter than the index and then matches its first fields. For index (A, B),
    // key {5} and ">=": WHERE (`A`) >= (?1) ORDER BY `A` ASC LIMIT 1.
    if (m_IndexFields.empty() || key.empty() || key.size() > m_IndexFields.size())
        CPkDbException::Throw("Seek braucht einen Index und einen passenden Schlüssel."_cp);
    std::string fields, values, orderBy;
    for (size_t k = 0; k < key.size(); ++k) {
        PkDbAppendItem(fields, ", ", PkDbQuote(m_IndexFields[k]));
        PkDbAppendItem(values, ", ", Numbered(static_cast<int>(k) + 1));
        PkDbAppendItem(orderBy, ", ", PkDbQuote(m_IndexFields[k]) + order);
    }
    CPkDbStatement& seek = Cached("SELECT rowid, * FROM " + PkDbQuote(m_TableUtf8) + " WHERE (" + fields +
                                  ") " + op + " (" + values + ") ORDER BY " + orderBy + " LIMIT 1");
    for (size_t k = 0; k < key.size(); ++k)
        seek.Bind(static_cast<int>(k) + 1, key[k]);
    // Cleared first, so a miss leaves no current row.
    m_bHasCurrent = false;
    if (seek.Step())
        LoadCurrent(seek);
    seek.Reset();
    return m_bHasCurrent;
}

void CPkDbTableRecordset::LoadCurrent(CPkDbStatement& statement) {
    m_nCurrentRowId = statement.ColumnInt(0);
    m_Current.clear();
    // Column 0 is the rowid, so field i is column i + 1. This depends on the "rowid, *" order of
    // every query passed here.
    for (int i = 1; i < statement.ColumnCount(); ++i)
        m_Current.push_back(statement.Column(i));
    m_bHasCurrent = true;
}

void CPkDbTableRecordset::AddNew() {
    CheckOpen();
    m_Mode = adding;
    // The current row stays loaded; only the marks are cleared.
    ClearPending();
}

void CPkDbTableRecordset::Edit() {
    CheckOpen();
    if (!m_bHasCurrent)
        CPkDbException::Throw("Kein aktueller Datensatz.");
    m_Mode = editing;
    ClearPending();
}

void CPkDbTableRecordset::SetField(int i, const CPkDbValue& value) {
    CheckOpen();
    if (m_Mode == none)
        CPkDbException::Throw("Ein Feld kann nur nach AddNew oder Edit gesetzt werden.");
    int field = CheckedIndex(i);
    m_Pending[field] = value;
    m_IsPending[field] = true;
}

void CPkDbTableRecordset::SetField(const char* name, const CPkDbValue& value) {
    int i = FieldIndex(name);
    if (i < 0)
        CPkDbException::Throw((std::string("Unbekanntes Feld: ") + name).c_str());
    SetField(i, value);
}

void CPkDbTableRecordset::ClearPending() {
    // Only the marks are cleared; old values remain in m_Pending but are not bound.
    std::fill(m_IsPending.begin(), m_IsPending.end(), false);
}

// The values stay in m_Pending until the statement has run, so they are bound uncopied.
void CPkDbTableRecordset::BindPending(CPkDbStatement& statement) {
    int n = 0;
    for (size_t field = 0; field < m_Pending.size(); ++field)
        if (m_IsPending[field])
            statement.BindUncopied(++n, m_Pending[field]);
}

CPkDbStatement& CPkDbTableRecordset::InsertStatement() {
    // The cached insert is reused only for the same set of marked fields.
    if (m_pInsert && m_InsertFields == m_IsPending)
        return *m_pInsert;
    std::string fields, values;
    int n = 0;
    for (size_t field = 0; field < m_Pending.size(); ++field) {
        if (!m_IsPending[field])
            continue;
        PkDbAppendItem(fields, ", ", PkDbQuote(Cp1252ToUtf8(m_FieldNames[field])));
        PkDbAppendItem(values, ", ", Numbered(++n));
    }
    std::string table = PkDbQuote(m_TableUtf8);
    m_pInsert = &Cached(n == 0 ? "INSERT INTO " + table + " DEFAULT VALUES"
                               : "INSERT INTO " + table + " (" + fields + ") VALUES (" + values + ")");
    m_InsertFields = m_IsPending;
    return *m_pInsert;
}

void CPkDbTableRecordset::WriteNew() {
    CPkDbStatement& insert = InsertStatement();
    BindPending(insert);
    // The new row does not become the current row.
    insert.Step();
    insert.Reset();
}

void CPkDbTableRecordset::WriteEdit() {
    std::string assignments;
    int n = 0;
    for (size_t field = 0; field < m_Pending.size(); ++field) {
        if (!m_IsPending[field])
            continue;
        PkDbAppendItem(assignments, ", ",
                       PkDbQuote(Cp1252ToUtf8(m_FieldNames[field])) + " = " + Numbered(n + 1));
        ++n;
    }
    std::string table = PkDbQuote(m_TableUtf8);
    if (n > 0) {
        CPkDbStatement& update =
            Cached("UPDATE " + table + " SET " + assignments + " WHERE rowid = " + Numbered(n + 1));
        BindPending(update);
        update.Bind(n + 1, CPkDbValue(static_cast<long long>(m_nCurrentRowId)));
        update.Step();
        update.Reset();
    }
    // The row is read back even when nothing was set, so m_Current shows the stored values. A row
    // deleted meanwhile leaves no current row.
    CPkDbStatement& reload = Cached("SELECT rowid, * FROM " + table + " WHERE rowid = ?1");
    reload.Bind(1, CPkDbValue(static_cast<long long>(m_nCurrentRowId)));
    m_bHasCurrent = false;
    if (reload.Step())
        LoadCurrent(reload);
    reload.Reset();
}

void CPkDbTableRecordset::Update() {
    CheckOpen();
    if (m_Mode == adding)
        WriteNew();
    else if (m_Mode == editing)
        WriteEdit();
    else
        CPkDbException::Throw("Update ohne AddNew oder Edit.");
    // Reached only when the write succeeded; after a throw, the mode and the marks remain, so the
    // caller can try again or cancel.
    CancelUpdate();
}

void CPkDbTableRecordset::CancelUpdate() {
    m_Mode = none;
    ClearPending();
}

CPkDbValue CPkDbTableRecordset::GetField(int i) const {
    CheckOpen();
    if (!m_bHasCurrent)
        CPkDbException::Throw("Kein aktueller Datensatz.");
    // Returns the values loaded at the last Seek or edit, without reading the table again.
    return m_Current[CheckedIndex(i)];
}

CPkDbValue CPkDbTableRecordset::GetField(const char* name) const {
    int i = FieldIndex(name);
    if (i < 0)
        CPkDbException::Throw((std::string("Unbekanntes Feld: ") + name).c_str());
    return GetField(i);
}
