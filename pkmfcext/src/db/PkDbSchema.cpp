// Table definitions of CPkDbDatabase: tables, fields and indexes as SQLite DDL.
#include <pkmfcext/PkDbDatabase.h>
#include <pkmfcext/PkDbException.h>
#include <pktools/PkCp1252.h>
#include <pktools/PkEncoding.h>

#include "PkDbSqlTokens.h"
#include "PkDbStatement.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace {

std::string Q(const std::string& name1252) {
    // PkDbQuote quotes with grave accents, so the name is converted to UTF-8 first.
    return PkDbQuote(Cp1252ToUtf8(name1252));
}

std::string TypeSql(const CPkDbFieldDef& field) {
    switch (field.m_Type) {
    case CPkDbFieldDef::longInt:
        return "INTEGER";
    case CPkDbFieldDef::real:
        return "REAL";
    case CPkDbFieldDef::text:
        // A size of 50 gives "VARCHAR(50)"; TypeOf reads that size back from the parentheses.
        return PkDbNumbered("VARCHAR(", field.m_nSize) + ")";
    default:
        // Memo fields and any other type become TEXT, which TypeOf reads back as memo.
        return "TEXT";
    }
}

std::string LiteralSql(const CPkDbValue& value) {
    if (value.Type() == CPkDbValue::text)
        return PkDbStringLiteral(Cp1252ToUtf8(value.AsText()));
    // Numbers go in as the text AsText gives for them.
    return value.IsNull() ? "NULL" : value.AsText();
}

// Texts compare without regard to case, as the program's queries and seeks expect.
std::string FieldSql(const CPkDbFieldDef& field, bool required) {
    bool isText = field.m_Type == CPkDbFieldDef::text || field.m_Type == CPkDbFieldDef::memo;
    std::string sql = Q(field.m_Name) + " " + TypeSql(field);
    // required comes from InRequiredIndex, so a field of a required or primary index gets NOT NULL
    // even when the field itself is not required.
    if (required || field.m_bRequired)
        sql += " NOT NULL";
    if (!field.m_Default.IsNull())
        sql += " DEFAULT " + LiteralSql(field.m_Default);
    if (isText)
        sql += " COLLATE NOCASE";
    if (isText && !field.m_bAllowZeroLength)
        sql += " CHECK (" + Q(field.m_Name) + " <> '')";
    return sql;
}

bool InRequiredIndex(const CPkDbTableDef& table, const std::string& field) {
    for (const CPkDbIndexDef& index : table.m_Indexes)
        for (const std::string& name : index.m_Fields)
            if ((index.m_bRequired || index.m_bPrimary) && PkDbEqualNoCase(name, field))
                return true;
    return false;
}

std::string IndexSql(const std::string& table, const CPkDbIndexDef& index) {
    std::string columns, notNull;
    for (const std::string& field : index.m_Fields) {
        PkDbAppendItem(columns, ", ", Q(field));
        PkDbAppendItem(notNull, " AND ", Q(field) + " IS NOT NULL");
    }
    // A primary index is always made unique, even when m_bUnique is not set.
    bool unique = index.m_bUnique || index.m_bPrimary;
    return std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " + Q(index.m_Name) + " ON " +
           Q(table) + " (" + columns + ")" + (index.m_bIgnoreNulls ? " WHERE " + notNull : "");
}

// True for a row whose key has a null field; prefix "NEW." inside a trigger.
std::string AnyNullSql(const CPkDbIndexDef& index, const char* prefix) {
    std::string anyNull;
    for (const std::string& field : index.m_Fields)
        PkDbAppendItem(anyNull, " OR ", std::string(prefix) + Q(field) + " IS NULL");
    return anyNull;
}

// A required index added to a filled table keeps refusing nulls through two triggers.
std::string RequiredTriggersSql(const std::string& table, const CPkDbIndexDef& index) {
    std::string anyNull = AnyNullSql(index, "NEW.");
    std::string raise =
        " BEGIN SELECT RAISE(ABORT, " +
        PkDbStringLiteral(Cp1252ToUtf8("Das Feld darf nicht leer sein (Index " + index.m_Name + ")")) +
        "); END;";
    // The two triggers, named after the index with "_insert" and "_update", are given as one text
    // for ExecuteAll. RAISE(ABORT) stops the writing statement with the message.
    return "CREATE TRIGGER " + Q(index.m_Name + "_insert") + " BEFORE INSERT ON " + Q(table) + " WHEN " +
           anyNull + raise + "CREATE TRIGGER " + Q(index.m_Name + "_update") + " BEFORE UPDATE ON " +
           Q(table) + " WHEN " + anyNull + raise;
}

// The engine's rules for a declared type: "INT" anywhere makes an integer.
CPkDbFieldDef::type TypeOf(std::string declared, int& size) {
    for (char& c : declared)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    size = 0;
    // "INT" is checked before anything else, so "BIGINT" becomes longInt.
    if (declared.find("INT") != std::string::npos)
        return CPkDbFieldDef::longInt;
    for (const char* real : {"REAL", "FLOA", "DOUB"})
        if (declared.find(real) != std::string::npos)
            return CPkDbFieldDef::real;
    size_t open = declared.find('(');
    // Only a positive number in parentheses makes a sized text: "VARCHAR(30)" gives text with size
    // 30. "TEXT", or "VARCHAR(0)", gives memo with size 0.
    if (open != std::string::npos && std::sscanf(declared.c_str() + open + 1, "%d", &size) == 1 && size > 0)
        return CPkDbFieldDef::text;
    return CPkDbFieldDef::memo;
}

CPkDbValue DefaultOf(const CPkDbValue& stored) {
    // The stored value is the SQL text of the default as written in the table definition.
    std::string text = stored.AsText();
    if (stored.IsNull() || strcasecmp(text.c_str(), "NULL") == 0)
        return {};
    // A quoted default has its quotes removed and its doubled quotes made single: "'it''s'" gives
    // it's.
    if (!text.empty() && text[0] == '\'')
        return CPkDbValue(Utf8ToCp1252(PkDbStringContents(text)));
    // A dot or an exponent letter makes a real: "1.5" gives 1.5. Any other text is read as an
    // integer: "42" gives 42.
    if (text.find_first_of(".eE") != std::string::npos)
        return CPkDbValue(std::strtod(text.c_str(), nullptr));
    return CPkDbValue(std::strtoll(text.c_str(), nullptr, 10));
}

} // namespace

void CPkDbDatabase::CreateTable(const CPkDbTableDef& table) {
    std::string sql = "CREATE TABLE " + Q(table.m_Name) + " (";
    std::string fields;
    for (const CPkDbFieldDef& field : table.m_Fields)
        PkDbAppendItem(fields, ", ", FieldSql(field, InRequiredIndex(table, field.m_Name)));
    sql += fields + ");";
    for (const CPkDbIndexDef& index : table.m_Indexes)
        sql += IndexSql(table.m_Name, index) + ";";
    // The table and all its indexes run as one text; Commit is reached only when ExecuteAll did
    // not throw.
    CPkDbTransaction transaction(*this);
    CPkDbStatement::ExecuteAll(Handle(), sql);
    transaction.Commit();
}

void CPkDbDatabase::DropTable(const char* table) {
    // IF EXISTS makes dropping a missing table no error.
    CPkDbStatement::ExecuteAll(Handle(), "DROP TABLE IF EXISTS " + Q(table));
}

bool CPkDbDatabase::TableExists(const char* table) {
    CPkDbStatement select(Handle(),
                          "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    select.Bind(1, CPkDbValue(table));
    return select.Step();
}

std::vector<std::string> CPkDbDatabase::TableNames() {
    // The escape makes "_" literal, so only names that start with "sqlite_" are left out. The two
    // tables named in the list are left out too, and the rest come in creation order.
    CPkDbStatement select(Handle(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                    "'sqlite\\_%' ESCAPE '\\' AND name NOT IN ('PkDbInfo', 'PkDbQueries') "
                                    "ORDER BY rowid");
    std::vector<std::string> names;
    while (select.Step())
        names.push_back(select.Column(0).AsText());
    return names;
}

std::vector<CPkDbFieldDef> CPkDbDatabase::FieldDefs(const char* table) {
    // "notnull" is quoted because NOTNULL is an SQLite keyword.
    CPkDbStatement select(Handle(), "SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?1)");
    select.Bind(1, CPkDbValue(table));
    std::vector<CPkDbFieldDef> fields;
    while (select.Step()) {
        CPkDbFieldDef field;
        field.m_Name = select.Column(0).AsText();
        // The declared type is read as raw UTF-8 and never converted to code page 1252.
        field.m_Type = TypeOf(select.ColumnUtf8(1), field.m_nSize);
        field.m_bRequired = select.ColumnInt(2) != 0;
        field.m_bFixed = field.m_Type == CPkDbFieldDef::longInt || field.m_Type == CPkDbFieldDef::real;
        field.m_Default = DefaultOf(select.Column(3));
        fields.push_back(field);
    }
    if (fields.empty())
        CPkDbException::Throw(("Die Tabelle '" + std::string(table) + "' existiert nicht.").c_str());
    return fields;
}

bool CPkDbDatabase::HasField(const char* table, const char* field) {
    // Throws through FieldDefs when the table does not exist; it does not just return false.
    for (const CPkDbFieldDef& def : FieldDefs(table))
        if (PkDbEqualNoCase(def.m_Name, field))
            return true;
    return false;
}

void CPkDbDatabase::AddField(const char* table, const CPkDbFieldDef& field) {
    // The field's own required flag still adds NOT NULL here. The engine accepts that in ADD
    // COLUMN only with a non-null default.
    CPkDbStatement::ExecuteAll(Handle(), "ALTER TABLE " + Q(table) + " ADD COLUMN " + FieldSql(field, false));
}

void CPkDbDatabase::CreateIndex(const char* table, const CPkDbIndexDef& index) {
    std::string sql = IndexSql(table, index) + ";";
    // Existing rows with a null key field are refused before anything changes. The triggers then
    // keep new nulls out, since an existing column cannot be made NOT NULL afterwards.
    if (index.m_bRequired || index.m_bPrimary) {
        CPkDbStatement check(Handle(),
                             "SELECT 1 FROM " + Q(table) + " WHERE " + AnyNullSql(index, "") + " LIMIT 1");
        if (check.Step())
            CPkDbException::Throw(("Der Index '" + index.m_Name + "' verlangt Werte, die Tabelle '" +
                                   std::string(table) + "' enthält aber leere Felder."_cp)
                                      .c_str());
        sql += RequiredTriggersSql(table, index);
    }
    CPkDbTransaction transaction(*this);
    CPkDbStatement::ExecuteAll(Handle(), sql);
    transaction.Commit();
}
