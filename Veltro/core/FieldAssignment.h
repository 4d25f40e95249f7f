#pragma once
// The field assignment: which address field each column of the address file holds, the
// rules that keep the choice consistent, and its form in the project file
// ("Configuration"/"ColumnValues", "AddPostfach", "FormatStr").
#include <pkmfcext/ProjectConfig.h>
#include <pktools/PkString.h>

#include <set>
#include <vector>

enum EFieldCode {
    fieldUnused = 0,
    fieldName = 1,
    fieldVorname = 2,
    fieldNameVorname = 3,
    fieldTitel = 4,
    fieldFirma1 = 5,
    fieldFirma2 = 6,
    fieldPlz = 7,
    fieldOrt = 8,
    fieldStrasse = 9,
    fieldHausnummer = 10,
    fieldStrasseHausnummer = 11,
    fieldUser1 = 12,
    fieldUser2 = 13,
    fieldUser3 = 14,
    fieldCodeCount = 15
};

// The text of a field code in the choice list (code page 1252); "" outside 0 .. 14.
const char* FieldCodeText(int code);

class CFieldAssignment {
public:
    // One code per column of the address file, in column order.
    std::vector<int> m_Codes;
    int m_nAddPostfach = 0;
    int m_nFormatStr = 0;

    // The column that holds the code; -1 when none does.
    int ColumnOf(int code) const;
    // True when any column is assigned "Firma1" or "Firma2".
    bool HasCompany() const;
    // The codes the choice list of column offers disabled: codes held by another
    // column and the codes the assigned ones rule out (code 0 is never disabled).
    std::set<int> DisabledCodes(int column) const;
    // Assigns code to column when the rules allow it; false (nothing changed) otherwise.
    bool Assign(int column, int code);

    // "1:0:7:" for the codes 1, 0, 7.
    CPkString ColumnValuesText() const;
    // The inverse; parts that are not numbers count as 0.
    void ParseColumnValues(const char* text);
    // "Configuration" of the project file; a missing switch reads as 0.
    void Load(CProjectConfig& config);
    void Save(CProjectConfig& config) const;
};

// The columns of the address file that feed the fields 1 to 11 of an order record line
// (Name, Vorname, Titel, PLZ, Ort, Straße, Hausnummer, Postfach, User1 to User3); -1
// where no column is assigned. A field takes the first of its codes that has a column:
// Name from Name, else Name + Vorname, else Firma1; Vorname from Vorname, else Firma2;
// Straße from Straße oder Postfach, else Straße + Hausnummer. Postfach has no source.
struct COrderColumns {
    static constexpr int kFields = 11;
    int m_nColumn[kFields];
    // Name came from "Name + Vorname".
    bool m_bCombinedName = false;

    bool Any() const;
};
COrderColumns OrderColumnsOf(const CFieldAssignment& assignment);
