/*
 * Prepares one reusable statement from program SQL. The text is converted to UTF-8, its PARAMETERS
 * prefix is split off and the body is translated. Parameters are then bound by zero-based index,
 * and Execute runs the statement once and resets it for the next set of values.
 */
#include <pkmfcext/PkDbCommand.h>

#include "PkDbJetSql.h"
#include "PkDbStatement.h"

#include <pkmfcext/PkDbDatabase.h>
#include <pktools/PkEncoding.h>

#include <sqlite3.h>

CPkDbCommand::CPkDbCommand(CPkDbDatabase& db, const char* sql) : m_Db(db) {
    SPkDbJetText text = PkDbSplitParameters(Cp1252ToUtf8(sql));
    m_pStatement = std::make_unique<CPkDbStatement>(db.Handle(), PkDbTranslateJet(text));
    m_nParameters = static_cast<int>(text.m_Params.size());
    m_Values.resize(m_nParameters);
    m_Converted.resize(m_nParameters);
}

CPkDbCommand::~CPkDbCommand() = default;

void CPkDbCommand::SetParameter(int i, CPkDbValue value) {
    // Indexes outside the declared parameters are ignored; SQLite counts parameters from 1, hence
    // i + 1.
    if (i < 0 || i >= m_nParameters)
        return;
    // The value is kept in m_Values before binding so the bound data lives as long as the command.
    m_Values[i] = std::move(value);
    m_pStatement->BindUncopied(i + 1, m_Values[i]);
}

void CPkDbCommand::SetTextUncopied(int i, const std::string& text) {
    if (i < 0 || i >= m_nParameters)
        return;
    m_pStatement->BindUncopied(i + 1, text, m_Converted[i]);
}

void CPkDbCommand::SetInteger(int i, long long value) {
    if (i >= 0 && i < m_nParameters)
        m_pStatement->BindInteger(i + 1, value);
}

long CPkDbCommand::Execute() {
    m_pStatement->Step();
    m_pStatement->Reset();
    // The count is read from the connection, so it reflects the most recent completed INSERT,
    // UPDATE or DELETE on it.
    return sqlite3_changes(m_Db.Handle());
}
