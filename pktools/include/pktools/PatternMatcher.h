#pragma once
// CPatternMatcher: tests whether a whole text matches a wildcard pattern.
//
//   "*"      any run of characters, also an empty one
//   "?"      exactly one character
//   "[...]"  one character of a class: "a-z" ranges, "!" right after "[" inverts,
//            a backslash takes the next character literally
//   "\x"     the character x literally
//
// Without case sensitivity only the letters A-Z and a-z are folded. A pattern that does
// not compile throws CPkException* (codes 0..9, see CPkTools::Message) and leaves the
// matcher without a pattern: it then matches no text.
#include <bitset>
#include <string>
#include <vector>

// A set of byte values, one position of a pattern segment.
class CCharClass {
public:
    explicit CCharClass(bool caseSensitive = true) : m_bCaseSensitive(caseSensitive) {}
    void Add(unsigned char byte);
    // Adds every byte from low to high, both taken as signed 8-bit values.
    void AddRange(signed char low, signed char high);
    void AddAll() { m_Bytes.set(); }
    // Adds the other case of every letter in the set (when not case-sensitive), then
    // inverts when asked; folding first keeps "[!a]" from matching "A".
    void Finish(bool invert);
    bool Contains(unsigned char byte) const { return m_Bytes.test(byte); }

private:
    std::bitset<256> m_Bytes;
    bool m_bCaseSensitive;
};

// One piece of a pattern between two "*": a class per character position.
class CExtString {
public:
    CExtString(bool starBefore, bool caseSensitive)
        : m_bStarBefore(starBefore), m_bCaseSensitive(caseSensitive) {}
    void Append(const CCharClass& position) { m_Classes.push_back(position); }
    void StarAfter(bool star) { m_bStarAfter = star; }
    bool StarBefore() const { return m_bStarBefore; }
    bool StarAfter() const { return m_bStarAfter; }
    bool CaseSensitive() const { return m_bCaseSensitive; }
    int GetLength() const { return static_cast<int>(m_Classes.size()); }
    // True when the segment fits at text[at] and ends at or before end.
    bool FitsAt(const unsigned char* text, int at, int end) const;
    // The first place in [from, end) where the segment fits, -1 when there is none.
    int FindForward(const unsigned char* text, int from, int end) const;

private:
    bool m_bStarBefore;
    bool m_bStarAfter = false;
    bool m_bCaseSensitive;
    std::vector<CCharClass> m_Classes;
};

class CPatternMatcher {
public:
    // Compiles the pattern (case-sensitive); throws CPkException* when it is invalid.
    explicit CPatternMatcher(const char* pattern);
    CPatternMatcher(const CPatternMatcher& other) = default;
    CPatternMatcher& operator=(const CPatternMatcher& other) = default;
    virtual ~CPatternMatcher() = default;

    // Compiles a new pattern; throws CPkException* when it is invalid.
    CPatternMatcher& operator=(const char* pattern);
    // Sets the flag and compiles the current pattern again.
    void CaseSensitive(bool caseSensitive);
    bool CaseSensitive() const { return m_bCaseSensitive; }

    // Whole-text match; a null text counts as empty.
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }
    bool NoWildcards() const { return m_bNoWildcards; }
    bool AllPossible() const { return m_bAllPossible; }

private:
    void Compile();
    void ScanFlags();
    bool MatchSegments(const unsigned char* text, int length) const;
    bool EqualsPatternText(const char* text) const;

    bool m_bCaseSensitive = true;
    bool m_bValid = false;
    std::string m_Source;      // the pattern as given
    std::string m_PatternText; // the pattern with its escapes removed
    bool m_bNoWildcards = false;
    bool m_bAllPossible = false;
    std::vector<CExtString> m_Segments;
};
