/*
 * Holds the fixed table of result columns and looks entries up by index or by display name.
 * FilterColumnName and FilterColumnField both go through FilterColumn, so an index outside the
 * table yields "".
 */
#include "FilterColumns.h"

#include <pktools/PkCp1252.h>

#include <cstring>

namespace {

// Entries must stay in EFilterColumn order, because indices stored in the project file select
// them; only Name and Namenszusatz carry company variants.
const SFilterColumn kColumns[kFilterColumnCount] = {
    {"Nr", nullptr, 'n', "Nr", "NR", nullptr},
    {"Name", "Firma1", 'n', "Name", "NAME", "FIRMA1"},
    {"Namenszusatz", "Firma2", 'n', "Namenszusatz", "NAMEZUS", "FIRMA2"},
    {"Vorname", nullptr, 'n', "Vorname", "VORNAME", nullptr},
    {"Titel", nullptr, 'a', "Titel", "TITEL", nullptr},
    {"Straße/Postfach"_cp, nullptr, 'n', "Str", "STRASSE-PF", nullptr},
    {"Hausnummer", nullptr, 'n', "Hausnummer", "HNR", nullptr},
    {"PLZ", nullptr, 'n', "Plz", "PLZ", nullptr},
    {"Ort", nullptr, 'n', "Ort", "ORT", nullptr},
    {"Postfach", nullptr, 'n', "Postfach", "POSTFACH", nullptr},
    {"Postfach-PLZ", nullptr, 'n', "PF_PLZ", "PFPLZ", nullptr},
    {"Postfach-Ort", nullptr, 'n', "PF_Ort", "PFORT", nullptr},
    {"benutzerdefiniert 1", nullptr, 'n', "User1", "USER1", nullptr},
    {"benutzerdefiniert 2", nullptr, 'n', "User2", "USER2", nullptr},
    {"benutzerdefiniert 3", nullptr, 'n', "User3", "USER3", nullptr},
    {"Status Anschrift", nullptr, 'n', "VerStat", "STATUS", nullptr},
    {"Status Postfachergänzung"_cp, nullptr, 'n', "ErgStat", "ESTATUS", nullptr},
};

} // namespace

const SFilterColumn* FilterColumn(int index) {
    return index >= 0 && index < kFilterColumnCount ? &kColumns[index] : nullptr;
}

const char* FilterColumnName(int index, bool output, bool company) {
    const SFilterColumn* column = FilterColumn(index);
    if (!column)
        return "";
    // The company variant is used only when company is set and the column has one: index 1 with
    // company gives Firma1 on screen and FIRMA1 in output, while index 3 gives Vorname either way.
    const char* plain = output ? column->m_pOutput : column->m_pDisplay;
    const char* variant = output ? column->m_pCompanyOutput : column->m_pCompanyDisplay;
    return company && variant ? variant : plain;
}

int FindFilterColumn(const char* displayName) {
    if (!displayName)
        return -1;
    // The plain and the company name resolve to the same index, so a sort or search stored under
    // "Firma1" still finds column 1.
    for (int i = 0; i < kFilterColumnCount; ++i) {
        const SFilterColumn& column = kColumns[i];
        if (strcmp(column.m_pDisplay, displayName) == 0 ||
            (column.m_pCompanyDisplay && strcmp(column.m_pCompanyDisplay, displayName) == 0))
            return i;
    }
    return -1;
}

CPkString FilterColumnField(int index) {
    const SFilterColumn* column = FilterColumn(index);
    CPkString field;
    if (column)
        field.Format("[%c].[%s]", column->m_cAlias, column->m_pField);
    return field;
}
