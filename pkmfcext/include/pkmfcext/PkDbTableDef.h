#pragma once
// Table definitions for CPkDbDatabase::CreateTable: typed fields and named indexes.
#include <pkmfcext/PkDbValue.h>

#include <string>
#include <vector>

// One field. Text fields hold at most m_nSize characters by declaration (the size is
// recorded in the database; longer values are stored unchanged, so no data is lost).
class CPkDbFieldDef {
public:
    enum type { longInt = 4, real = 7, text = 10, memo = 12 };

    std::string m_Name;
    type m_Type = text;
    int m_nSize = 255;              // text fields only
    bool m_bRequired = false;       // NOT NULL
    bool m_bAllowZeroLength = true; // text and memo: "" is a valid value
    bool m_bFixed = false;          // numbers are of fixed length; kept for the callers' record
    CPkDbValue m_Default;           // null: no default

    // Text of size 255, variable length, zero length allowed, default "".
    static CPkDbFieldDef Text(const char* name, int size = 255);
    // Long integer of fixed length, no default.
    static CPkDbFieldDef Long(const char* name);
    static CPkDbFieldDef Memo(const char* name);
    static CPkDbFieldDef Real(const char* name);
};

// One index over one or more fields, all ascending. A primary index is unique and
// required; a required index refuses null values in its fields; an index that ignores
// nulls leaves rows with a null key out of the index.
class CPkDbIndexDef {
public:
    std::string m_Name;
    std::vector<std::string> m_Fields;
    bool m_bPrimary = false;
    bool m_bUnique = false;
    bool m_bRequired = false;
    bool m_bIgnoreNulls = false;

    static CPkDbIndexDef On(const char* name, const char* field, bool primary, bool unique, bool required,
                            bool ignoreNulls = false);
};

class CPkDbTableDef {
public:
    explicit CPkDbTableDef(const char* name) : m_Name(name) {}
    std::string m_Name;
    std::vector<CPkDbFieldDef> m_Fields;
    std::vector<CPkDbIndexDef> m_Indexes;

    CPkDbTableDef& Add(const CPkDbFieldDef& field) {
        m_Fields.push_back(field);
        return *this;
    }
    CPkDbTableDef& Add(const CPkDbIndexDef& index) {
        m_Indexes.push_back(index);
        return *this;
    }
};
