#pragma once
// The SQL that the program writes for the desktop database engine, made fit for SQLite:
// the "PARAMETERS [p] LONG, ...;" prefix becomes numbered parameters (?1, ?2, ...) and
// the patterns of LIKE literals get SQLite's wildcards. Square-bracket names and AS
// aliases are valid SQLite and stay as they are.
#include <string>
#include <vector>

struct SPkDbJetText {
    std::vector<std::string> m_Params; // declared names without brackets, in order
    std::string m_Body;                // the statement after the prefix
};

// Splits off the PARAMETERS prefix; a text without one (or without the closing ";") is
// all body.
SPkDbJetText PkDbSplitParameters(const std::string& sql);
// Replaces the declared parameter names in the body by ?1, ?2, ... and translates the
// LIKE literals.
std::string PkDbTranslateJet(const SPkDbJetText& text);
// A LIKE pattern: "*" any run, "?" one character, "[x]" the character x itself. The
// characters that SQLite treats as wildcards ("%", "_") are escaped with "\", which the
// translated statement names as its ESCAPE character. Character lists ("[a-z]", "[!a]")
// and "#" are taken as plain text.
std::string PkDbJetPattern(const std::string& pattern);
