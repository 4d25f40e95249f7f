#include "PkDelimiterSearch.h"

#include "PkEnclosedCount.h"

#include <algorithm>

namespace pk::detail {
namespace {

const char kRun = 'X'; // a run of ordinary bytes in a skeleton

bool IsOrdinary(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '\r' || c == '\n';
}

bool IsLineEnd(unsigned char c) {
    return c == '\r' || c == '\n';
}
} // namespace

CLineShape::CLineShape(const std::string& line) {
    bool inRun = false;
    for (char ch : line) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (!IsOrdinary(c)) {
            skeleton += ch;
            if (c >= 0x01 && c <= 0x7F)
                ++counts[c];
            inRun = false;
        } else if (!IsLineEnd(c) && !inRun) {
            skeleton += kRun;
            inRun = true;
        }
    }
}

CDelimiterSearch::CDelimiterSearch(const std::vector<std::string>& lines) {
    m_Lines.reserve(lines.size());
    for (const std::string& line : lines)
        m_Lines.emplace_back(line);
}

int CDelimiterSearch::Run() {
    int result = Search();
    if (result == kLayoutFound && m_nEncloser == 0)
        LookForQuotesAroundWholeValues();
    return Done(result);
}

int CDelimiterSearch::Search() {
    if (m_Lines.empty())
        return kNoDelimiterCandidate;
    CountCandidates();
    if (TakeTheOnlySpecialOfTheFirstLine()) {
        FindTheEncloserOfUnevenLines();
        return kLayoutFound;
    }
    if (Count(m_Delimiters) == 0)
        return kNoDelimiterCandidate;
    ChooseReferenceLine();
    ThinEnclosers();
    ThinDelimiters();
    if (Count(m_Delimiters) == 0)
        return kNoDelimiterCandidate;
    if (DecideByTheOnlyDelimiter())
        return kLayoutFound;
    DecideByTheEndOfTheReference();
    PreferTheMostFields();
    return m_nDelimiter == 0 ? DecideByCounts() : kLayoutFound;
}

// Files that enclose a value only when it needs it (it holds the encloser itself, say)
// show their encloser in a few lines only: a quote that wraps a whole value.
void CDelimiterSearch::LookForQuotesAroundWholeValues() {
    for (const CLineShape& line : m_Lines) {
        const std::string& s = line.skeleton;
        for (size_t start = 0; start <= s.size();) {
            size_t end = s.find(static_cast<char>(m_nDelimiter), start);
            if (end == std::string::npos)
                end = s.size();
            if (end - start >= 2 && (s[start] == '"' || s[start] == '\'') && s[end - 1] == s[start]) {
                m_nEncloser = static_cast<unsigned char>(s[start]);
                return;
            }
            start = end + 1;
        }
    }
}

// Step 1: a first line with exactly one kind of special byte names the delimiter.
bool CDelimiterSearch::TakeTheOnlySpecialOfTheFirstLine() {
    int found = 0;
    for (int c = 1; c < 128; ++c) {
        if (m_Lines.front().counts[c] == 0)
            continue;
        if (found != 0)
            return false;
        found = c;
    }
    m_nDelimiter = found;
    return found != 0;
}

// When a header row named the delimiter, lines that hold it more often show the encloser.
void CDelimiterSearch::FindTheEncloserOfUnevenLines() {
    unsigned char delimiter = static_cast<unsigned char>(m_nDelimiter);
    if (StandsInEveryLineAlike(delimiter))
        return;
    m_Enclosers.fill(0);
    if (AdoptTheEncloserThatExplains(delimiter))
        m_nEncloser = First(m_Enclosers);
}

// Step 2: a special byte is a candidate with its smallest count over all lines.
void CDelimiterSearch::CountCandidates() {
    for (int c = 1; c < 128; ++c) {
        int least = m_Lines.front().counts[c];
        for (const CLineShape& line : m_Lines)
            least = std::min(least, line.counts[c]);
        m_Delimiters[c] = m_Enclosers[c] = m_Counted[c] = least;
    }
}

// Step 3: the first line that holds every encloser candidate exactly its count of times.
void CDelimiterSearch::ChooseReferenceLine() {
    m_pReference = &m_Lines.front();
    for (const CLineShape& line : m_Lines) {
        bool exact = true;
        for (int c = 1; c < 128 && exact; ++c)
            exact = m_Enclosers[c] == 0 || line.counts[c] == m_Enclosers[c];
        if (exact) {
            m_pReference = &line;
            return;
        }
    }
}

// Step 4: an encloser comes in pairs that stand around values, not inside them.
void CDelimiterSearch::ThinEnclosers() {
    for (int c = 1; c < 128; ++c)
        if (m_Enclosers[c] != 0 &&
            (m_Enclosers[c] % 2 != 0 || !EnclosesValues(static_cast<unsigned char>(c))))
            m_Enclosers[c] = 0;
}

bool CDelimiterSearch::EnclosesValues(unsigned char encloser) const {
    const std::string& s = m_pReference->skeleton;
    bool inside = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (static_cast<unsigned char>(s[i]) != encloser)
            continue;
        if (!inside && i > 0 && s[i - 1] == kRun)
            return false;
        if (inside && i + 1 < s.size() && s[i + 1] == kRun)
            return false;
        inside = !inside;
    }
    return true;
}

// Step 5: a delimiter stands in every line equally often, or does so once the occurrences
// inside enclosed values or behind an escape are left out.
void CDelimiterSearch::ThinDelimiters() {
    CCounts kept{};
    for (int c = 1; c < 128; ++c) {
        if (m_Delimiters[c] == 0)
            continue;
        unsigned char byte = static_cast<unsigned char>(c);
        if (StandsInEveryLineAlike(byte) || StandsAlikeOutsideAnEncloser(byte) ||
            AdoptTheEncloserThatExplains(byte) || StandsAlikeWhenEscaped(byte))
            kept[c] = m_Delimiters[c];
    }
    m_Delimiters = kept;
}

bool CDelimiterSearch::StandsInEveryLineAlike(unsigned char c) const {
    for (const CLineShape& line : m_Lines)
        if (line.counts[c] != m_Delimiters[c])
            return false;
    return true;
}

// Counted on the last line read, outside the parts that another encloser candidate encloses.
bool CDelimiterSearch::StandsAlikeOutsideAnEncloser(unsigned char c) const {
    const std::string& last = m_Lines.back().skeleton;
    for (int e = 1; e < 128; ++e) {
        if (e == c || m_Enclosers[e] == 0 || m_Enclosers[e] == m_Delimiters[c])
            continue;
        int outside = CountOutsideEnclosed(last, c, static_cast<char>(e));
        if (outside == m_Delimiters[c] && outside != 0)
            return true;
    }
    return false;
}

// An occurrence after a byte that is neither a run nor a candidate may be escaped by it.
bool CDelimiterSearch::StandsAlikeWhenEscaped(unsigned char c) {
    for (const CLineShape& line : m_Lines) {
        if (line.counts[c] == m_Delimiters[c])
            continue;
        const std::string& s = line.skeleton;
        for (size_t i = 1; i < s.size(); ++i) {
            unsigned char before = static_cast<unsigned char>(s[i - 1]);
            if (static_cast<unsigned char>(s[i]) != c || before == kRun || IsCandidate(before))
                continue;
            if (HoldsInEveryLineSkippingAfter(c, before))
                return true;
        }
    }
    return false;
}

bool CDelimiterSearch::HoldsInEveryLineSkippingAfter(unsigned char c, unsigned char escape) {
    std::vector<bool>& verdicts = m_EscapeVerdicts[escape];
    if (verdicts.empty())
        verdicts = LinesAgree(
            [&](const std::string& s) { return CountSkippingEscaped(s, static_cast<char>(escape)); });
    return verdicts[c];
}

// Which bytes every line holds exactly their first count of times, counted by count.
template <class CountLine> std::vector<bool> CDelimiterSearch::LinesAgree(CountLine count) const {
    std::vector<bool> verdicts(128, true);
    for (const CLineShape& line : m_Lines) {
        std::array<int, 128> counts = count(line.skeleton);
        for (int k = 1; k < 128; ++k)
            verdicts[k] = verdicts[k] && counts[k] == m_Counted[k];
    }
    return verdicts;
}

// A byte whose extra occurrences all lie inside the values it encloses is the encloser,
// even when it does not stand in every line (values are often enclosed only when they
// hold the delimiter).
bool CDelimiterSearch::AdoptTheEncloserThatExplains(unsigned char c) {
    for (int e = 1; e < 128; ++e) {
        if (e == c || e == '\\' || IsOrdinary(static_cast<unsigned char>(e)))
            continue;
        if (HoldsInEveryLineOutside(c, static_cast<unsigned char>(e))) {
            m_Enclosers[e] = std::max(m_Enclosers[e], 1);
            return true;
        }
    }
    return false;
}

bool CDelimiterSearch::HoldsInEveryLineOutside(unsigned char c, unsigned char encloser) {
    std::vector<bool>& verdicts = m_OutsideVerdicts[encloser];
    if (verdicts.empty()) {
        verdicts = LinesAgree(
            [&](const std::string& s) { return CountAllOutsideEnclosed(s, static_cast<char>(encloser)); });
        // A byte that never stands in the sample encloses nothing.
        bool occurs = std::any_of(m_Lines.begin(), m_Lines.end(),
                                  [&](const CLineShape& line) { return line.counts[encloser] != 0; });
        if (!occurs)
            verdicts.assign(128, false);
    }
    return verdicts[c];
}

// Step 6: one delimiter candidate left decides; the encloser is the one other candidate.
bool CDelimiterSearch::DecideByTheOnlyDelimiter() {
    if (Count(m_Delimiters) != 1)
        return false;
    m_nDelimiter = First(m_Delimiters);
    m_Enclosers[m_nDelimiter] = 0;
    if (Count(m_Enclosers) == 1)
        m_nEncloser = First(m_Enclosers);
    return true;
}

// Step 7: the end of the reference skeleton shows how a record closes.
void CDelimiterSearch::DecideByTheEndOfTheReference() {
    const std::string& s = m_pReference->skeleton;
    if (s.empty())
        return;
    int last = static_cast<unsigned char>(s.back());
    int before = s.size() > 1 ? static_cast<unsigned char>(s[s.size() - 2]) : 0;
    if (last != kRun && before != kRun && before != 0 && last != before && m_Delimiters[last] != 0 &&
        m_Enclosers[before] != 0)
        m_nDelimiter = last;
    else if (last == kRun)
        m_nDelimiter = NearestDelimiterBeforeTheEnd();
    if (m_nDelimiter != 0) {
        m_nEncloser = First(m_Enclosers, m_nDelimiter);
    } else if (last != kRun && !IsCandidate(before) && m_Enclosers[before] == 0) {
        DecideByALastSpecialAfterAValue(last);
    } else if (last != kRun && last == before) {
        DecideByAnEmptyEnclosedValueAtTheEnd();
    } else if (last == kRun) {
        m_nDelimiter = First(m_Delimiters);
    }
}

int CDelimiterSearch::NearestDelimiterBeforeTheEnd() const {
    const std::string& s = m_pReference->skeleton;
    for (size_t i = s.size(); i-- > 0;)
        if (IsCandidate(static_cast<unsigned char>(s[i])))
            return static_cast<unsigned char>(s[i]);
    return 0;
}

void CDelimiterSearch::DecideByALastSpecialAfterAValue(int last) {
    if (m_Enclosers[last] != 0) {
        m_nEncloser = last;
        m_nDelimiter = First(m_Delimiters, last);
    } else {
        m_nDelimiter = last;
        m_nEncloser = First(m_Enclosers);
    }
}

// The same byte twice at the end: an empty enclosed value closes the record.
void CDelimiterSearch::DecideByAnEmptyEnclosedValueAtTheEnd() {
    m_nEncloser = First(m_Enclosers);
    for (int c = 1; c < 128 && m_nDelimiter == 0; ++c)
        if (m_Delimiters[c] != 0 && m_Enclosers[c] == 0)
            m_nDelimiter = c;
    // In a fully enclosed file the delimiter also pairs up like an encloser; it is then
    // the first candidate besides the encloser.
    if (m_nDelimiter == 0)
        m_nDelimiter = First(m_Delimiters, m_nEncloser);
}

// Step 8: with delimiter and encloser known, the candidate that makes the most fields wins.
void CDelimiterSearch::PreferTheMostFields() {
    if (m_nDelimiter == 0 || m_nEncloser == 0 || Count(m_Delimiters) < 2)
        return;
    int best = 0, bestFields = 0;
    for (int c = 1; c < 128; ++c) {
        if (m_Delimiters[c] == 0 || c == m_nEncloser)
            continue;
        int fields = CountOutsideEnclosed(m_pReference->skeleton, static_cast<char>(c), Encloser()) + 1;
        if (fields > bestFields)
            best = c, bestFields = fields;
    }
    if (best == 0)
        return;
    int count = m_Delimiters[best];
    m_Delimiters.fill(0);
    m_Delimiters[best] = count;
    m_nDelimiter = best;
}

// Step 9: rare candidates give way; exactly one left decides.
int CDelimiterSearch::DecideByCounts() {
    CCounts frequent = Keep([](int count) { return count >= 3; });
    if (Count(frequent) == 0)
        frequent = Keep([](int count) { return count != 1; });
    if (Count(frequent) != 1)
        return kSeveralDelimiters;
    m_nDelimiter = First(frequent);
    return kLayoutFound;
}

template <class Test> CDelimiterSearch::CCounts CDelimiterSearch::Keep(Test test) const {
    CCounts kept{};
    for (int c = 1; c < 128; ++c)
        if (m_Delimiters[c] != 0 && test(m_Delimiters[c]))
            kept[c] = m_Delimiters[c];
    return kept;
}

int CDelimiterSearch::Done(int result) {
    if (result != kLayoutFound)
        m_nDelimiter = m_nEncloser = 0;
    if (m_nEncloser == m_nDelimiter)
        m_nEncloser = 0;
    return result;
}

int CDelimiterSearch::Count(const CCounts& counts) {
    int n = 0;
    for (int count : counts)
        n += count != 0 ? 1 : 0;
    return n;
}

int CDelimiterSearch::First(const CCounts& counts, int other) {
    for (int c = 1; c < 256; ++c)
        if (counts[c] != 0 && c != other)
            return c;
    return 0;
}

bool CDelimiterSearch::IsCandidate(int c) const {
    return c > 0 && c < 256 && m_Delimiters[c] != 0;
}

int CountFields(const std::string& line, char delimiter, char encloser) {
    std::string content = line;
    while (!content.empty() && IsLineEnd(static_cast<unsigned char>(content.back())))
        content.pop_back();
    return CountOutsideEnclosed(content, delimiter, encloser) + 1;
}

} // namespace pk::detail
