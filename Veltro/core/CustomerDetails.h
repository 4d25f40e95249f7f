#pragma once
// CCustomerDetails: who sends the addresses to the service; stored in the per-user
// settings under "User" and written into the head of every order file.
#include <pktools/PkString.h>

class CUserSettings;

class CCustomerDetails {
public:
    virtual ~CCustomerDetails() = default;

    // Missing values read as "".
    void Load(const CUserSettings& settings);
    void Save(CUserSettings& settings) const;

    CPkString m_Name;
    CPkString m_Vorname;
    CPkString m_Titel;
    CPkString m_Firma;
    CPkString m_Plz;
    CPkString m_Ort;
    CPkString m_Strasse;
    CPkString m_Hausnummer;
    CPkString m_Postfach;
    CPkString m_Telefon;
    CPkString m_Telefax;
    CPkString m_Email;
    CPkString m_Username;
};

// The check that confirming the customer details dialog runs: the e-mail address
// must have the form name@domain.tld, then the lengths are checked in the order of the
// form. The first failure is shown (message 2035 for the e-mail address, 2036 to 2047
// for the lengths) and its id returned; 0 when everything passes.
int CheckCustomerDetails(const CCustomerDetails& details);
