/*
 * Tokenizes program SQL to split off a leading PARAMETERS declaration, then rewrites the body.
 * Each token naming a declared parameter becomes its numbered placeholder, and a string literal
 * after LIKE becomes a SQLite pattern with an ESCAPE clause. PkDbSplitParameters runs first and
 * its result feeds PkDbTranslateJet.
 */
#include "PkDbJetSql.h"

#include "PkDbSqlTokens.h"

namespace {

using Tokens = std::vector<SPkDbToken>;

size_t SkipSpace(const Tokens& tokens, size_t i) {
    while (i < tokens.size() && tokens[i].m_Kind == SPkDbToken::space)
        ++i;
    return i;
}

bool IsPunct(const Tokens& tokens, size_t i, char c) {
    return i < tokens.size() && tokens[i].m_Kind == SPkDbToken::punct && tokens[i].m_Text[0] == c;
}

// Reads "name type, name type ..." up to the closing ";"; returns the index after it,
// 0 when there is no ";".
size_t ReadDeclarations(const Tokens& tokens, size_t i, std::vector<std::string>& names) {
    // Example: "[a] LONG, b TEXT(50); SELECT ..." yields the names a and b. The type words are
    // passed over because expectName stays false until the next top-level comma, and the depth
    // count keeps the parenthesised length from ending the list.
    bool expectName = true;
    int depth = 0;
    for (; i < tokens.size(); ++i) {
        if (IsPunct(tokens, i, '('))
            ++depth;
        else if (IsPunct(tokens, i, ')'))
            --depth;
        else if (depth == 0 && IsPunct(tokens, i, ';'))
            return i + 1;
        else if (depth == 0 && IsPunct(tokens, i, ','))
            expectName = true;
        else if (expectName && !PkDbNameOf(tokens[i]).empty()) {
            names.push_back(PkDbNameOf(tokens[i]));
            expectName = false;
        }
    }
    // Zero cannot be a real result: the scan starts after PARAMETERS, so a found ";" returns at
    // least 2.
    return 0;
}

// Names match without regard to case. The first match wins, and the result is counted from 1, with
// 0 meaning none.
int ParameterNumber(const std::vector<std::string>& params, const std::string& name) {
    for (size_t k = 0; k < params.size(); ++k)
        if (PkDbEqualNoCase(params[k], name))
            return static_cast<int>(k) + 1;
    return 0;
}

// The previous and next tokens other than blanks.
bool NextToDot(const Tokens& tokens, size_t i) {
    size_t prev = i;
    while (prev > 0 && tokens[prev - 1].m_Kind == SPkDbToken::space)
        --prev;
    // A name with a dot before or after it is a qualifier such as t.p, not the parameter.
    return (prev > 0 && IsPunct(tokens, prev - 1, '.')) || IsPunct(tokens, SkipSpace(tokens, i + 1), '.');
}

// True for a single UTF-8 code point: every byte after the first must be a continuation byte. "é"
// passes, "ab" does not.
bool IsOneCharacter(const std::string& text) {
    if (text.empty())
        return false;
    for (size_t k = 1; k < text.size(); ++k)
        if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80)
            return false;
    return true;
}

void AppendLiteral(std::string& out, const std::string& text) {
    for (char c : text) {
        // Backslash is the ESCAPE character named in the translated statement, so it is escaped
        // itself along with SQLite's wildcards.
        if (c == '%' || c == '_' || c == '\\')
            out += '\\';
        out += c;
    }
}

} // namespace

SPkDbJetText PkDbSplitParameters(const std::string& sql) {
    Tokens tokens = PkDbTokenize(sql);
    size_t first = SkipSpace(tokens, 0);
    SPkDbJetText result;
    if (first < tokens.size() && PkDbIsKeyword(tokens[first], "PARAMETERS")) {
        size_t body = ReadDeclarations(tokens, first + 1, result.m_Params);
        if (body != 0) {
            result.m_Body = PkDbJoin(tokens, body, tokens.size());
            return result;
        }
        // Without the closing ";" the declared names are discarded and the whole text is body.
        result.m_Params.clear();
    }
    result.m_Body = sql;
    return result;
}

std::string PkDbJetPattern(const std::string& pattern) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        size_t close = c == '[' ? pattern.find(']', i + 1) : std::string::npos;
        if (c == '*') {
            out += '%';
        } else if (c == '?') {
            out += '_';
        } else if (close != std::string::npos && IsOneCharacter(pattern.substr(i + 1, close - i - 1))) {
            AppendLiteral(out, pattern.substr(i + 1, close - i - 1));
            i = close;
        } else {
            AppendLiteral(out, std::string(1, c));
        }
    }
    return out;
}

std::string PkDbTranslateJet(const SPkDbJetText& text) {
    Tokens tokens = PkDbTokenize(text.m_Body);
    std::string out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const SPkDbToken& token = tokens[i];
        int number = ParameterNumber(text.m_Params, PkDbNameOf(token));
        // Names inside string literals and qualified names stay as written.
        if (number > 0 && token.m_Kind != SPkDbToken::string && !NextToDot(tokens, i)) {
            out += PkDbNumbered("?", number);
            continue;
        }
        out += token.m_Text;
        size_t next = SkipSpace(tokens, i + 1);
        // Only a closed string literal is rewritten. The blanks between LIKE and the literal are
        // copied unchanged. Example: LIKE 'A*' becomes LIKE 'A%' ESCAPE '\'.
        if (PkDbIsKeyword(token, "LIKE") && next < tokens.size() &&
            tokens[next].m_Kind == SPkDbToken::string && PkDbIsClosedString(tokens[next].m_Text)) {
            out += PkDbJoin(tokens, i + 1, next);
            out +=
                PkDbStringLiteral(PkDbJetPattern(PkDbStringContents(tokens[next].m_Text))) + " ESCAPE '\\'";
            // Skips the literal, which has already been written out.
            i = next;
        }
    }
    return out;
}
