/*
 * Builds field and index definitions: MakeField sets name, type and fixed flag, and Text adds a
 * size and an empty-text default. On builds a one-field index.
 */
#include <pkmfcext/PkDbTableDef.h>

namespace {

CPkDbFieldDef MakeField(const char* name, CPkDbFieldDef::type type, bool fixed) {
    CPkDbFieldDef field;
    field.m_Name = name;
    field.m_Type = type;
    field.m_bFixed = fixed;
    return field;
}

} // namespace

CPkDbFieldDef CPkDbFieldDef::Text(const char* name, int size) {
    CPkDbFieldDef field = MakeField(name, text, false);
    field.m_nSize = size;
    field.m_Default = CPkDbValue("");
    return field;
}

CPkDbFieldDef CPkDbFieldDef::Long(const char* name) {
    return MakeField(name, longInt, true);
}

CPkDbFieldDef CPkDbFieldDef::Memo(const char* name) {
    return MakeField(name, memo, false);
}

CPkDbFieldDef CPkDbFieldDef::Real(const char* name) {
    return MakeField(name, real, true);
}

CPkDbIndexDef CPkDbIndexDef::On(const char* name, const char* field, bool primary, bool unique, bool required,
                                bool ignoreNulls) {
    CPkDbIndexDef index;
    index.m_Name = name;
    index.m_Fields.push_back(field);
    index.m_bPrimary = primary;
    // A primary index is made unique and required, so InRequiredIndex and CreateIndex treat it as
    // a required unique index.
    index.m_bUnique = unique || primary;
    index.m_bRequired = required || primary;
    index.m_bIgnoreNulls = ignoreNulls;
    return index;
}
