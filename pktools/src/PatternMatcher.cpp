#include "PatternCompiler.h"

#include <pktools/PatternMatcher.h>
#include <pktools/PkException.h>

#include <cstring>

namespace {

const int kEmptyPattern = 0;
const int kTrailingBackslash = 1;

unsigned char FoldLetter(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

} // namespace

CPatternMatcher::CPatternMatcher(const char* pattern) {
    *this = pattern;
}

CPatternMatcher& CPatternMatcher::operator=(const char* pattern) {
    m_Source = pattern ? pattern : "";
    Compile();
    return *this;
}

void CPatternMatcher::CaseSensitive(bool caseSensitive) {
    m_bCaseSensitive = caseSensitive;
    Compile();
}

// Leaves the matcher unusable until the whole pattern has compiled.
void CPatternMatcher::Compile() {
    m_bValid = false;
    m_bNoWildcards = m_bAllPossible = false;
    m_Segments.clear();
    if (m_Source.empty())
        CPkException::Throw(kEmptyPattern);
    ScanFlags();
    if (!m_bNoWildcards && !m_bAllPossible)
        m_Segments = pk::detail::CompileSegments(m_Source, m_bCaseSensitive);
    m_bValid = true;
}

void CPatternMatcher::ScanFlags() {
    bool noWildcards = true, allPossible = true;
    m_PatternText.clear();
    for (size_t i = 0; i < m_Source.size(); ++i) {
        char c = m_Source[i];
        if (c == '\\') {
            if (i + 1 == m_Source.size())
                CPkException::Throw(kTrailingBackslash);
            c = m_Source[++i];
            allPossible = false;
        } else if (c == '*') {
            noWildcards = false;
        } else if (c == '?' || c == '[' || c == ']') {
            noWildcards = allPossible = false;
        } else {
            allPossible = false;
        }
        m_PatternText += c;
    }
    m_bNoWildcards = noWildcards;
    m_bAllPossible = allPossible;
}

bool CPatternMatcher::operator==(const char* text) const {
    if (!m_bValid)
        return false;
    if (!text)
        text = "";
    if (m_bAllPossible)
        return true;
    if (m_bNoWildcards)
        return EqualsPatternText(text);
    int length = static_cast<int>(strlen(text));
    return length > 0 && MatchSegments(reinterpret_cast<const unsigned char*>(text), length);
}

bool CPatternMatcher::EqualsPatternText(const char* text) const {
    if (m_bCaseSensitive)
        return m_PatternText == text;
    if (m_PatternText.size() != strlen(text))
        return false;
    for (size_t i = 0; i < m_PatternText.size(); ++i)
        if (FoldLetter(static_cast<unsigned char>(m_PatternText[i])) !=
            FoldLetter(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// The first segment is tied to the front unless a star stands before it, the last one to
// the back unless a star stands after it; the segments between take their first fit from
// the front. As every position matches exactly one character, the first fit never spoils
// a placement that would have let the rest match.
bool CPatternMatcher::MatchSegments(const unsigned char* text, int length) const {
    int front = 0, back = length;
    size_t first = 0, last = m_Segments.size();
    if (!m_Segments.front().StarBefore()) {
        if (!m_Segments.front().FitsAt(text, 0, back))
            return false;
        front = m_Segments.front().GetLength();
        ++first;
    }
    if (first < last && !m_Segments.back().StarAfter()) {
        int at = back - m_Segments.back().GetLength();
        if (at < front || !m_Segments.back().FitsAt(text, at, back))
            return false;
        back = at;
        --last;
    }
    for (size_t i = first; i < last; ++i) {
        int at = m_Segments[i].FindForward(text, front, back);
        if (at < 0)
            return false;
        front = at + m_Segments[i].GetLength();
    }
    // What is left over lies under a star, unless the pattern has none.
    bool hasStar = m_Segments.size() > 1 || m_Segments.front().StarBefore() || m_Segments.front().StarAfter();
    return front == back || hasStar;
}
