/*
 * Compiles a wildcard pattern into segments, each holding one character class per position between
 * stars. CSegmentParser walks the pattern once. Each literal, "?" or bracket class becomes one
 * CCharClass that is appended to the current segment, and a segment is opened when the first class
 * arrives. A star closes the open segment and makes every later segment start with a star before
 * it, so "**" yields no empty segment. Faults throw through CPkException::Throw with the codes of
 * the enum.
 */
#include "PatternCompiler.h"

#include <pktools/PkException.h>

namespace pk::detail {
namespace {

// Codes of CPkTools::Message for the faults of a pattern.
enum : int {
    kTrailingBackslash = 1,
    kEmptyClass = 2,
    kNestedClass = 3,
    kUnclosedClass = 4,
    kMisplacedBang = 5,
    kWildcardInClass = 6,
    kMisplacedDash = 7,
    kBackslashAtClassEnd = 8,
    kReversedRange = 9,
};

class CSegmentParser {
public:
    // Only a reference to the pattern is kept, so it must outlive the parser; CompileSegments
    // keeps it alive for the parser's whole life.
    CSegmentParser(const std::string& pattern, bool caseSensitive)
        : m_Pattern(pattern), m_bCaseSensitive(caseSensitive) {}

    std::vector<CExtString> Parse() {
        while (m_nPos < m_Pattern.size())
            ParseItem();
        // A pattern that ends in a star has already closed its last segment with a star after, so
        // this call only marks a final segment that has none. "ab*" gives "ab" with a star after,
        // and "*ab" gives "ab" with a star before only.
        CloseSegment(false);
        return std::move(m_Segments);
    }

private:
    // "a?c" gives one segment of three positions, the middle one matching any character. A "]"
    // outside a class is reported as an unclosed class.
    void ParseItem() {
        char c = m_Pattern[m_nPos];
        if (c == '*') {
            CloseSegment(true);
            // This flag stays set, since every later segment has a star somewhere before it.
            m_bStarBefore = true;
            ++m_nPos;
        } else if (c == '?') {
            CCharClass any(m_bCaseSensitive);
            any.AddAll();
            Append(any);
            ++m_nPos;
        } else if (c == '[') {
            Append(ParseClass());
        } else if (c == ']') {
            CPkException::Throw(kUnclosedClass);
        } else {
            CCharClass single(m_bCaseSensitive);
            single.Add(LiteralOutsideClass());
            single.Finish(false);
            Append(single);
        }
    }

    // A backslash makes the next character literal, including "*", "?", "[" and "]".
    unsigned char LiteralOutsideClass() {
        if (m_Pattern[m_nPos] == '\\') {
            if (m_nPos + 1 >= m_Pattern.size())
                CPkException::Throw(kTrailingBackslash);
            ++m_nPos;
        }
        return static_cast<unsigned char>(m_Pattern[m_nPos++]);
    }

    // At "[": the class runs to the next "]" unless a fault stops it before.
    CCharClass ParseClass() {
        ++m_nPos;
        // "!" inverts the class only directly after "["; "[]" and "[!]" are empty-class faults.
        bool invert = Peek() == '!';
        if (invert)
            ++m_nPos;
        if (Peek() == ']')
            CPkException::Throw(kEmptyClass);
        CCharClass set(m_bCaseSensitive);
        while (Peek() != ']')
            ParseClassMember(set);
        ++m_nPos;
        set.Finish(invert);
        return set;
    }

    // A dash as the first member or just before "]" is a fault. Bounds are compared as signed
    // char, so a byte above 127 sorts below every ASCII character: 0xE9 counts as -23, and a range
    // from "a" up to it is reported as reversed.
    void ParseClassMember(CCharClass& set) {
        unsigned char low = ClassCharacter();
        if (Peek() != '-') {
            set.Add(low);
            return;
        }
        ++m_nPos;
        if (Peek() == ']')
            CPkException::Throw(kMisplacedDash);
        unsigned char high = ClassCharacter();
        if (static_cast<signed char>(high) < static_cast<signed char>(low))
            CPkException::Throw(kReversedRange);
        set.AddRange(static_cast<signed char>(low), static_cast<signed char>(high));
    }

    // One character of a class (or a range bound), its escape resolved.
    unsigned char ClassCharacter() {
        switch (Peek()) {
        case 0:
            CPkException::Throw(kUnclosedClass);
        case '[':
            CPkException::Throw(kNestedClass);
        case '!':
            CPkException::Throw(kMisplacedBang);
        case '*':
        case '?':
            CPkException::Throw(kWildcardInClass);
        case '-':
            CPkException::Throw(kMisplacedDash);
        case '\\':
            ++m_nPos;
            if (Peek() == ']')
                CPkException::Throw(kBackslashAtClassEnd);
            if (m_nPos >= m_Pattern.size())
                CPkException::Throw(kTrailingBackslash);
            break;
        default:
            break;
        }
        return static_cast<unsigned char>(m_Pattern[m_nPos++]);
    }

    // The current character; 0 at the end (a pattern is a C string, so it holds no NUL).
    char Peek() const { return m_nPos < m_Pattern.size() ? m_Pattern[m_nPos] : 0; }

    void Append(const CCharClass& position) {
        if (!m_pCurrent) {
            m_Segments.emplace_back(m_bStarBefore, m_bCaseSensitive);
            // m_pCurrent points into m_Segments and stays valid because a segment is added only
            // while m_pCurrent is null.
            m_pCurrent = &m_Segments.back();
        }
        m_pCurrent->Append(position);
    }

    // With no open segment, as at a leading star or a second star in a row, there is nothing to
    // mark.
    void CloseSegment(bool starAfter) {
        if (m_pCurrent)
            m_pCurrent->StarAfter(starAfter);
        m_pCurrent = nullptr;
    }

    const std::string& m_Pattern;
    bool m_bCaseSensitive;
    size_t m_nPos = 0;
    bool m_bStarBefore = false;
    CExtString* m_pCurrent = nullptr; // the segment being filled, the last of m_Segments
    std::vector<CExtString> m_Segments;
};

} // namespace

std::vector<CExtString> CompileSegments(const std::string& pattern, bool caseSensitive) {
    return CSegmentParser(pattern, caseSensitive).Parse();
}

} // namespace pk::detail
