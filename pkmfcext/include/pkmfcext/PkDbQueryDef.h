#pragma once
// CPkDbQueryDef: a copy of a stored query: its name, its SQL text and the values of the
// parameters that its "PARAMETERS [p] LONG, ...;" prefix declares.
#include <pkmfcext/PkDbValue.h>

#include <string>
#include <vector>

class CPkDbQueryDef {
public:
    CPkDbQueryDef() = default;
    // Parses the parameter declarations of the text; all values start as null.
    CPkDbQueryDef(const char* name, const char* sql);

    const std::string& Name() const { return m_Name; }
    const std::string& SQL() const { return m_Sql; }
    int ParameterCount() const { return static_cast<int>(m_ParamNames.size()); }
    // The declared name without brackets; "" outside 0 .. count-1.
    std::string ParameterName(int i) const;
    // The value by position; null outside 0 .. count-1.
    CPkDbValue Parameter(int i) const;
    // Sets a value by name (without regard to case); throws CPkDbException* for a name
    // the query does not declare.
    void SetParameter(const char* name, const CPkDbValue& value);

private:
    std::string m_Name;
    std::string m_Sql;
    std::vector<std::string> m_ParamNames;
    std::vector<CPkDbValue> m_ParamValues;
};
