/*
 * Holds a stored query's name and text, with the parameter names read from its PARAMETERS prefix
 * and one value slot per name. Values are set by case-insensitive name, and lookups by an index
 * out of range return an empty name or value.
 */
#include <pkmfcext/PkDbException.h>
#include <pkmfcext/PkDbQueryDef.h>

#include "PkDbJetSql.h"
#include "PkDbSqlTokens.h"

CPkDbQueryDef::CPkDbQueryDef(const char* name, const char* sql)
    : m_Name(name), m_Sql(sql), m_ParamNames(PkDbSplitParameters(m_Sql).m_Params),
      m_ParamValues(m_ParamNames.size()) {}

std::string CPkDbQueryDef::ParameterName(int i) const {
    return i >= 0 && i < ParameterCount() ? m_ParamNames[i] : std::string();
}

CPkDbValue CPkDbQueryDef::Parameter(int i) const {
    return i >= 0 && i < ParameterCount() ? m_ParamValues[i] : CPkDbValue();
}

void CPkDbQueryDef::SetParameter(const char* name, const CPkDbValue& value) {
    for (int i = 0; i < ParameterCount(); ++i) {
        if (PkDbEqualNoCase(m_ParamNames[i], name)) {
            m_ParamValues[i] = value;
            return;
        }
    }
    // Setting a name the query does not declare throws.
    CPkDbException::Throw((std::string("Unbekannter Parameter: ") + name).c_str());
}
