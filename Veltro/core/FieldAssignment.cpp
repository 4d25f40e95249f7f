/*
 * Keeps which field code each column is assigned, stored in the project's "Configuration" section
 * as a colon-separated list with two further settings. Assign keeps the codes consistent: a used
 * code may sit in one column only, and some codes exclude others, for instance a name field
 * excludes both company fields. OrderColumnsOf turns an assignment into the column that feeds each
 * order field, with -1 for a field nothing feeds.
 */
#include "FieldAssignment.h"

#include "LeadingInt.h"

#include <pktools/PkCp1252.h>

#include <string>

namespace {

constexpr const char* kSection = "Configuration";

// Codes that an assigned code rules out for every column (besides itself).
std::set<int> RuledOutBy(int code) {
    switch (code) {
    case fieldName:
    case fieldVorname:
        return {fieldNameVorname, fieldFirma1, fieldFirma2};
    case fieldNameVorname:
        return {fieldName, fieldVorname, fieldFirma1, fieldFirma2};
    case fieldFirma1:
    case fieldFirma2:
        return {fieldName, fieldVorname, fieldNameVorname, fieldTitel};
    case fieldStrasse:
    case fieldHausnummer:
        return {fieldStrasseHausnummer};
    case fieldStrasseHausnummer:
        return {fieldStrasse, fieldHausnummer};
    default:
        return {};
    }
}

} // namespace

const char* FieldCodeText(int code) {
    static const char* const texts[fieldCodeCount] = {"nicht verwendet",
                                                      "Name",
                                                      "Vorname",
                                                      "Name + Vorname",
                                                      "Titel",
                                                      "Firma1",
                                                      "Firma2",
                                                      "Postleitzahl",
                                                      "Ort",
                                                      "Straße oder Postfach"_cp,
                                                      "Hausnummer",
                                                      "Straße + Hausnummer"_cp,
                                                      "benutzerdefiniert 1",
                                                      "benutzerdefiniert 2",
                                                      "benutzerdefiniert 3"};
    // Codes outside the table give an empty text rather than reading past it.
    return code >= 0 && code < fieldCodeCount ? texts[code] : "";
}

int CFieldAssignment::ColumnOf(int code) const {
    for (size_t i = 0; i < m_Codes.size(); ++i)
        if (m_Codes[i] == code)
            return static_cast<int>(i);
    return -1;
}

bool CFieldAssignment::HasCompany() const {
    return ColumnOf(fieldFirma1) >= 0 || ColumnOf(fieldFirma2) >= 0;
}

std::set<int> CFieldAssignment::DisabledCodes(int column) const {
    std::set<int> disabled;
    // A used code is closed to every other column, and whatever it rules out is closed to all
    // columns, the given one included; unused columns add nothing.
    for (size_t i = 0; i < m_Codes.size(); ++i) {
        if (m_Codes[i] == fieldUnused)
            continue;
        if (static_cast<int>(i) != column)
            disabled.insert(m_Codes[i]);
        std::set<int> ruled = RuledOutBy(m_Codes[i]);
        disabled.insert(ruled.begin(), ruled.end());
    }
    return disabled;
}

bool CFieldAssignment::Assign(int column, int code) {
    if (column < 0 || column >= static_cast<int>(m_Codes.size()) || code < 0 || code >= fieldCodeCount)
        return false;
    // The column's own code does not rule out its replacement.
    CFieldAssignment others = *this;
    others.m_Codes[column] = fieldUnused;
    // fieldUnused is always accepted, so any column can be cleared. Example: with the columns
    // Name, unused, Strasse, giving column 1 fieldFirma1 fails because Name rules it out, while
    // changing column 0 to fieldNameVorname succeeds, as only Strasse's rules remain.
    if (code != fieldUnused && others.DisabledCodes(column).count(code))
        return false;
    m_Codes[column] = code;
    return true;
}

// Each code is followed by ":", the last one included; ParseColumnValues reads this text back.
CPkString CFieldAssignment::ColumnValuesText() const {
    CPkString text;
    for (int code : m_Codes) {
        text += code;
        text += ":";
    }
    return text;
}

void CFieldAssignment::ParseColumnValues(const char* text) {
    m_Codes.clear();
    std::string all(text ? text : "");
    size_t start = 0;
    // Trace of "1:0:9:": the pieces "1", "0" and "9" are read and the loop stops when start
    // reaches the end, so a trailing colon adds no column; an empty or null text gives no columns.
    while (start < all.size()) {
        size_t colon = all.find(':', start);
        if (colon == std::string::npos)
            colon = all.size();
        m_Codes.push_back(LeadingInt(all.substr(start, colon - start).c_str()));
        start = colon + 1;
    }
}

void CFieldAssignment::Load(CProjectConfig& config) {
    CPkString values;
    config.GetValue(kSection, "ColumnValues", values);
    ParseColumnValues(values);
    // Both are set to 0 first, so 0 is what remains when GetValue does not set them.
    m_nAddPostfach = 0;
    m_nFormatStr = 0;
    config.GetValue(kSection, "AddPostfach", m_nAddPostfach);
    config.GetValue(kSection, "FormatStr", m_nFormatStr);
}

void CFieldAssignment::Save(CProjectConfig& config) const {
    config.SetValue(kSection, "ColumnValues", ColumnValuesText());
    config.SetValue(kSection, "AddPostfach", m_nAddPostfach);
    config.SetValue(kSection, "FormatStr", m_nFormatStr);
}

bool COrderColumns::Any() const {
    for (int column : m_nColumn)
        if (column >= 0)
            return true;
    return false;
}

COrderColumns OrderColumnsOf(const CFieldAssignment& assignment) {
    static const std::vector<int> sources[COrderColumns::kFields] = {
        {fieldName, fieldNameVorname, fieldFirma1},
        {fieldVorname, fieldFirma2},
        {fieldTitel},
        {fieldPlz},
        {fieldOrt},
        {fieldStrasse, fieldStrasseHausnummer},
        {fieldHausnummer},
        {},
        {fieldUser1},
        {fieldUser2},
        {fieldUser3}};
    COrderColumns columns;
    for (int field = 0; field < COrderColumns::kFields; ++field) {
        columns.m_nColumn[field] = -1;
        // The candidates are tried in order and the first assigned one wins; a field with no
        // assigned candidate keeps -1, as field 7, which has no candidates, always does.
        for (int code : sources[field]) {
            columns.m_nColumn[field] = assignment.ColumnOf(code);
            if (columns.m_nColumn[field] >= 0) {
                // m_bCombinedName is set only when the name field is found, true when it comes
                // from the combined column. Example: columns Plz, Name + Vorname, Ort map field 0
                // to column 1 as combined, field 3 to 0, field 4 to 2 and field 1 to -1.
                if (field == 0)
                    columns.m_bCombinedName = code == fieldNameVorname;
                break;
            }
        }
    }
    return columns;
}
