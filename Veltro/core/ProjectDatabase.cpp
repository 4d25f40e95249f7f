/*
 * Creates the project database file, and upgrades an older DatenNeu by adding VerStatDiff with its
 * index and setting the stored query SelectNeu from SelectNeuSql.
 */
#include "ProjectDatabase.h"

#include <pkmfcext/PkDbException.h>
#include <pktools/PkEncoding.h>

#include <cerrno>
#include <unistd.h>

CPkString SelectNeuSql() {
    CPkString sql;
    // The two table names fill the FROM clause; the WHERE condition pairs each DatenNeu row with
    // the DatenAlt row of the same Nr, so a number missing from either table gives no row.
    sql.Format(
        "SELECT [n].[Nr], [n].[Name], [n].[Namenszusatz], [n].[Vorname], [n].[Plz], [n].[Ort], [n].[Str], "
        "[n].[Hausnummer], [n].[Postfach], [n].[PF_PLZ], [n].[PF_Ort], [n].[User1], [n].[User2], "
        "[n].[User3], [n].[VerStat], [n].[ErgStat], [n].[exported], [a].[Titel], [n].[VerStatDiff] "
        "FROM %s AS n, %s AS a WHERE [a].[Nr]=[n].[Nr]",
        kTableNeu, kTableAlt);
    return sql;
}

void CreateProjectDatabase(CPkDbDatabase& db, const char* projectDirectory) {
    db.Close();
    CPkString path = CPkString(projectDirectory) + kProjectDatabaseFile;
    std::string utf8 = Cp1252ToUtf8(static_cast<const char*>(path));
    // A missing file (ENOENT) is fine for a new project; any other unlink error throws before
    // anything is created.
    if (unlink(utf8.c_str()) != 0 && errno != ENOENT)
        CPkDbException::Throw(CPkString("Die Datenbank kann nicht ersetzt werden: ") + path);
    unlink((utf8 + "-journal").c_str()); // a journal left by a crash belongs to the old file
    db.Create(path, kProjectDatabaseLocale);
}

bool UpgradeProjectDatabase(CPkDbDatabase& db, int resetValue) {
    if (!db.TableExists(kTableNeu) || db.HasField(kTableNeu, "VerStatDiff"))
        return false;
    CPkDbTransaction transaction(db);
    db.AddField(kTableNeu, CPkDbFieldDef::Long("VerStatDiff"));
    CPkString update;
    update.Format("update %s set [VerStatDiff] = %d;", kTableNeu, resetValue);
    db.Execute(update);
    db.CreateIndex(kTableNeu, CPkDbIndexDef::On("idxneu4", "VerStatDiff", false, false, false, true));
    if (db.QueryDefExists("SelectNeu"))
        db.SetQuerySql("SelectNeu", SelectNeuSql());
    else
        db.CreateQueryDef("SelectNeu", SelectNeuSql());
    // Commit is the last step, so a throw from any step above leaves the transaction uncommitted.
    transaction.Commit();
    return true;
}
