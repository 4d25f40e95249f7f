/*
 * Splits SQL text into tokens by looking at the first byte of each: blanks and comments, '...'
 * literals, quoted or bracketed names, numbers, words, and single punctuation bytes. Each scanner
 * returns the end of its token, and PkDbTokenize cuts the text at those ends. The remaining
 * functions compare names, take literals apart and build them, and put lists together for the SQL
 * texts built elsewhere.
 */
#include "PkDbSqlTokens.h"

#include <cctype>
#include <strings.h>

namespace {

bool IsWordChar(unsigned char c) {
    // Bytes from 0x80 up count as word bytes, so letters in UTF-8 or code page 1252 stay inside
    // words.
    return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
}

// The end of a run that starts at i with an opening quote and ends at the closing one;
// a doubled closing quote inside stays part of the run. An open run ends the text.
size_t QuotedEnd(const std::string& sql, size_t i, char close) {
    size_t j = i + 1;
    while (j < sql.size()) {
        if (sql[j] == close) {
            // Brackets have no doubled-quote escape; for the other quotes, 'it''s' runs on past
            // the doubled quote to the last one.
            if (close != ']' && j + 1 < sql.size() && sql[j + 1] == close) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return sql.size();
}

size_t CommentEnd(const std::string& sql, size_t i) {
    if (sql.compare(i, 2, "--") == 0) {
        size_t end = sql.find('\n', i);
        // A line comment takes its newline with it; an unclosed block comment runs to the end.
        return end == std::string::npos ? sql.size() : end + 1;
    }
    size_t end = sql.find("*/", i + 2);
    return end == std::string::npos ? sql.size() : end + 2;
}

size_t RunEnd(const std::string& sql, size_t i, bool (*belongs)(unsigned char)) {
    while (i < sql.size() && belongs(static_cast<unsigned char>(sql[i])))
        ++i;
    return i;
}

bool IsSpace(unsigned char c) {
    return std::isspace(c) != 0;
}
bool IsNumberChar(unsigned char c) {
    return std::isalnum(c) || c == '.';
}

// Classifies the token starting at i and returns its end.
size_t NextToken(const std::string& sql, size_t i, SPkDbToken::kind& kind) {
    unsigned char c = static_cast<unsigned char>(sql[i]);
    if (IsSpace(c) || sql.compare(i, 2, "--") == 0 || sql.compare(i, 2, "/*") == 0) {
        kind = SPkDbToken::space;
        return IsSpace(c) ? RunEnd(sql, i, IsSpace) : CommentEnd(sql, i);
    }
    if (c == '\'') {
        kind = SPkDbToken::string;
        return QuotedEnd(sql, i, '\'');
    }
    if (c == '"' || c == '`' || c == '[') {
        kind = SPkDbToken::name;
        return QuotedEnd(sql, i, c == '[' ? ']' : static_cast<char>(c));
    }
    // Digits are word bytes too, so this check must come before the word check: "12ab" is a number
    // and "a12" is a word.
    if (std::isdigit(c)) {
        kind = SPkDbToken::number;
        return RunEnd(sql, i, IsNumberChar);
    }
    if (IsWordChar(c)) {
        kind = SPkDbToken::word;
        return RunEnd(sql, i, IsWordChar);
    }
    kind = SPkDbToken::punct;
    // Every token has at least one byte, so the loop in PkDbTokenize always moves forward.
    return i + 1;
}

} // namespace

std::vector<SPkDbToken> PkDbTokenize(const std::string& sql) {
    std::vector<SPkDbToken> tokens;
    for (size_t i = 0; i < sql.size();) {
        SPkDbToken::kind kind;
        size_t end = NextToken(sql, i, kind);
        tokens.push_back({kind, sql.substr(i, end - i)});
        i = end;
    }
    return tokens;
}

bool PkDbEqualNoCase(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

bool PkDbIsKeyword(const SPkDbToken& token, const char* keyword) {
    return token.m_Kind == SPkDbToken::word && strcasecmp(token.m_Text.c_str(), keyword) == 0;
}

std::string PkDbNameOf(const SPkDbToken& token) {
    if (token.m_Kind == SPkDbToken::word)
        return token.m_Text;
    if (token.m_Kind != SPkDbToken::name || token.m_Text.size() < 2)
        return {};
    return token.m_Text.substr(1, token.m_Text.size() - 2);
}

bool PkDbIsClosedString(const std::string& literal) {
    // For "'a''b'", the quote at 2 is doubled and skipped, and the quote at 5 is last, so the
    // result is true. For "'a''", only a doubled quote is found, so the result is false.
    for (size_t i = 1; i < literal.size(); ++i) {
        if (literal[i] != '\'')
            continue;
        if (i + 1 == literal.size())
            return true;
        ++i; // a doubled quote inside
    }
    return false;
}

std::string PkDbStringContents(const std::string& literal) {
    std::string out;
    // The last quote is dropped only when there is one, so an open literal keeps all of its text.
    size_t end = literal.size() >= 2 && literal.back() == '\'' ? literal.size() - 1 : literal.size();
    for (size_t i = 1; i < end; ++i) {
        out += literal[i];
        if (literal[i] == '\'' && i + 1 < end && literal[i + 1] == '\'')
            ++i;
    }
    return out;
}

std::string PkDbQuoted(const std::string& text, char quote) {
    std::string out(1, quote);
    for (char c : text) {
        out += c;
        // With a grave accent as the quote, a`b becomes `a``b`.
        if (c == quote)
            out += quote;
    }
    return out + quote;
}

std::string PkDbStringLiteral(const std::string& contents) {
    return PkDbQuoted(contents, '\'');
}

int PkDbFindName(const std::vector<std::string>& names, const char* name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (PkDbEqualNoCase(names[i], name))
            return static_cast<int>(i);
    return -1;
}

std::string PkDbJoin(const std::vector<SPkDbToken>& tokens, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to && i < tokens.size(); ++i)
        out += tokens[i].m_Text;
    return out;
}

std::string PkDbNumbered(const char* prefix, long long n) {
    std::string out(prefix);
    out += std::to_string(n);
    return out;
}

void PkDbAppendItem(std::string& list, const char* separator, const std::string& item) {
    // Whether the list is empty decides, not how many items it has. After an empty first item, the
    // next item gets no separator.
    if (!list.empty())
        list += separator;
    list += item;
}
