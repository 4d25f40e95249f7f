/*
 * Maps fields 1 to 16 of a result record onto DatenNeu columns through two prepared UPDATE
 * statements with the same parameters, one keyed by rowid and one by Nr. Write takes the number
 * from field 0 and asks CResultRowIds for its row. It uses the rowid statement when the row is
 * found and the Nr statement when the number comes out of order, and it writes nothing when the
 * row is missing.
 */
#include "ResultRowWriter.h"
#include "LeadingInt.h"

#include <pktools/PkString.h>

namespace {

// The DatenNeu column of each result field after the number (fields 1 to 16).
const char* const kResultColumns[] = {"Name",       "Namenszusatz", "Vorname", "Plz",        "Ort",   "Str",
                                      "Hausnummer", "Postfach",     "PF_PLZ",  "PF_Ort",     "User1", "User2",
                                      "User3",      "VerStat",      "ErgStat", "VerStatDiff"};
// Fields 14 to 16, that is VerStat, ErgStat and VerStatDiff, are bound as numbers; all earlier
// fields are bound as text.
const int kFirstNumberField = 14;
const int kResultColumnCount = 16;

// "PARAMETERS [pName] TEXT, ..., [pKey] LONG; UPDATE DatenNeu SET [Name] = [pName], ...,
// [exported] = 0 WHERE <key> = [pKey]": the record's values by position, the key last.
CPkString UpdateStatement(const char* key) {
    CPkString declare = "PARAMETERS ", assign;
    for (int i = 0; i < kResultColumnCount; ++i) {
        const char* name = kResultColumns[i];
        // Parameters are declared in column order, so Update can bind by index i; for i = 13 this
        // declares [pVerStat] LONG.
        declare += CPkString("[p") + name + (i + 1 >= kFirstNumberField ? "] LONG, " : "] TEXT, ");
        assign += CPkString("[") + name + "] = [p" + name + "], ";
    }
    return declare + "[pKey] LONG; UPDATE DatenNeu SET " + assign + "[exported] = 0 WHERE " + key +
           " = [pKey]";
}

} // namespace

CResultRowWriter::CResultRowWriter(CPkDbDatabase& db)
    : m_RowIds(db), m_ByRowId(db, UpdateStatement("rowid")), m_ByNr(db, UpdateStatement("[Nr]")) {}

long CResultRowWriter::Write(const CResultRecord& record) {
    long long nr = LeadingInt(record.Field(0).c_str()), rowId = 0;
    switch (m_RowIds.Find(nr, rowId)) {
    case CResultRowIds::found:
        return Update(m_ByRowId, record, rowId);
    case CResultRowIds::outOfOrder:
        return Update(m_ByNr, record, nr);
    default:
        return 0;
    }
}

long CResultRowWriter::Update(CPkDbCommand& update, const CResultRecord& record, long long key) {
    for (int i = 0; i < kResultColumnCount; ++i) {
        const std::string& value = record.Field(i + 1);
        if (i + 1 >= kFirstNumberField)
            update.SetInteger(i, LeadingInt(value.c_str()));
        else
            update.SetTextUncopied(i, value);
    }
    // The key is the last parameter, at index 16, after the sixteen column values.
    update.SetInteger(kResultColumnCount, key);
    return update.Execute();
}
