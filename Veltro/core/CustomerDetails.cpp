/*
 * Keeps the customer details in the per-user settings and checks them before they are accepted.
 * One table, kFields, drives loading, saving and the length checks through pointers to members,
 * and an entry's position in it also fixes its message id.
 */
#include "CustomerDetails.h"

#include <pkmfcext/PkMessageBox.h>
#include <pkmfcext/UserSettings.h>
#include <pktools/PatternMatcher.h>
#include <pktools/PkCp1252.h>

namespace {

struct SField {
    CPkString CCustomerDetails::*member;
    const char* valueName; // in the settings key "User"
    int maxLength;         // 0: not checked
    const char* messageName;
};

// In the order in which the lengths are checked; the message ids follow this order.
const SField kFields[] = {
    {&CCustomerDetails::m_Firma, "Firma", 50, "Firma"},
    {&CCustomerDetails::m_Titel, "Titel", 10, "Titel"},
    {&CCustomerDetails::m_Name, "Name", 30, "Name"},
    {&CCustomerDetails::m_Vorname, "Vorname", 30, "Vorname"},
    {&CCustomerDetails::m_Strasse, "Straße"_cp, 50, "Straße"_cp},
    {&CCustomerDetails::m_Hausnummer, "Hausnummer", 10, "Hausnummer"},
    {&CCustomerDetails::m_Postfach, "Postfach", 6, "Postfach"},
    {&CCustomerDetails::m_Plz, "Plz", 5, "PLZ"},
    {&CCustomerDetails::m_Ort, "Ort", 50, "Ort"},
    {&CCustomerDetails::m_Telefon, "Telefon", 20, "Telefon"},
    {&CCustomerDetails::m_Telefax, "Telefax", 20, "Fax"},
    {&CCustomerDetails::m_Email, "Email", 80, "Email"},
    {&CCustomerDetails::m_Username, "Username", 0, nullptr},
};

constexpr int kEmailMessage = 2035;
constexpr int kFirstLengthMessage = 2036;

// Something, "@", something, ".", something.
bool IsEmailAddress(const CPkString& text) {
    // The pattern is built once and shared by every later call.
    static const CPatternMatcher pattern("?*@?*.?*");
    return pattern == text;
}

int ShowMessage(int id, const char* text) {
    PkBatchMessageBox(id, IDOK, text, MB_OK | MB_ICONWARNING, 0);
    return id;
}

} // namespace

void CCustomerDetails::Load(const CUserSettings& settings) {
    for (const SField& field : kFields)
        this->*field.member = settings.GetString("User", field.valueName);
}

void CCustomerDetails::Save(CUserSettings& settings) const {
    for (const SField& field : kFields)
        settings.SetString("User", field.valueName, this->*field.member);
}

int CheckCustomerDetails(const CCustomerDetails& details) {
    // The e-mail check runs first, so with a bad address no length is reported.
    if (!IsEmailAddress(details.m_Email))
        return ShowMessage(kEmailMessage,
                           "Bitte geben Sie eine E-Mail-Adresse in der Form "
                           "name@domain.de ein (Name, '@', Domäne, '.', Top-Level-Domäne)."_cp);
    // The loop stops at the first entry whose maxLength is 0, so Username, the last entry, is
    // neither checked nor given a message; every checked entry must come before it.
    for (int i = 0; kFields[i].maxLength > 0; ++i) {
        const SField& field = kFields[i];
        if ((details.*field.member).GetLength() <= field.maxLength)
            continue;
        CPkString text;
        text.Format("Die Länge des Feldes '%s' darf %d Zeichen nicht überschreiten!"_cp, field.messageName,
                    field.maxLength);
        // The id counts from 2036 in table order: Firma gives 2036, Plz (index 7) 2043 and Email
        // (index 11) 2047; a Plz of six characters fails since 6 is more than 5.
        return ShowMessage(kFirstLengthMessage + i, text);
    }
    return 0;
}
