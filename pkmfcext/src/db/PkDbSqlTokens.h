#pragma once
// Splits SQL text into tokens without losing a byte: the texts of all tokens, joined,
// give the input back. Works on UTF-8 and code page 1252 alike (only ASCII matters).
#include <string>
#include <vector>

struct SPkDbToken {
    enum kind { space, word, name, string, number, punct };
    kind m_Kind;
    std::string m_Text;
};

std::vector<SPkDbToken> PkDbTokenize(const std::string& sql);
// True for a bare word equal to the keyword without regard to case.
bool PkDbIsKeyword(const SPkDbToken& token, const char* keyword);
// A bare word or a quoted or bracketed name, without its quotes; "" for other tokens.
std::string PkDbNameOf(const SPkDbToken& token);
bool PkDbEqualNoCase(const std::string& a, const std::string& b);
// The contents of a '...' literal with doubled quotes made single, and back.
// True for a '...' literal that is closed (an open one runs to the end of the text).
bool PkDbIsClosedString(const std::string& literal);
std::string PkDbStringContents(const std::string& literal);
std::string PkDbStringLiteral(const std::string& contents);
// The text between two quote characters, each quote inside doubled.
std::string PkDbQuoted(const std::string& text, char quote);
// The position of a name in a list (without regard to case; the first of equal names),
// -1 when it is not there.
int PkDbFindName(const std::vector<std::string>& names, const char* name);
// Appends an item to a list, with the separator before every item but the first.
void PkDbAppendItem(std::string& list, const char* separator, const std::string& item);
// The prefix followed by the decimal number (built so that GCC 12 sees no overlap).
std::string PkDbNumbered(const char* prefix, long long n);
// Joins the token texts of [from, to).
std::string PkDbJoin(const std::vector<SPkDbToken>& tokens, size_t from, size_t to);
