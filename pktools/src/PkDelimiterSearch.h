#pragma once
// The search for the delimiter and the encloser of a delimited text file, on the first
// lines of the file. Letters, digits, blanks and line ends are "ordinary"; every other
// byte is "special", and the specials that stand in every line in about the same way are
// the candidates. The steps:
//  1. a first line with one kind of special byte only (a header row) names the delimiter;
//  2. every special byte is a delimiter and an encloser candidate with its smallest count;
//  3. the reference line is the first that holds every candidate exactly that often;
//  4. enclosers must pair up around values of the reference line;
//  5. delimiters must stand equally often in every line, outside enclosed values or
//     escapes;
//  6. one delimiter left decides; 7. else the end of the reference line decides;
//  8. with an encloser known, the delimiter that makes the most fields wins;
//  9. else rare candidates give way, and one left decides.
#include <array>
#include <string>
#include <vector>

namespace pk::detail {

// Results of the text layout analysis.
enum : int {
    kLayoutFound = 0,
    kFileNotReadable = -1000,
    kNoRecordLength = -1001,
    kNoDelimiterCandidate = -1002,
    kSeveralDelimiters = -1003,
    kNoFields = -1004,
};

// One line as the search sees it: how often each special byte 0x01..0x7F occurs, and its
// skeleton (every special byte kept, every run of ordinary bytes one "X", line ends gone).
struct CLineShape {
    explicit CLineShape(const std::string& line);
    std::array<int, 128> counts{};
    std::string skeleton;
};

class CDelimiterSearch {
public:
    // lines: the first lines of the file with their line ends, at least one.
    explicit CDelimiterSearch(const std::vector<std::string>& lines);
    // kLayoutFound, kNoDelimiterCandidate or kSeveralDelimiters.
    int Run();
    char Delimiter() const { return static_cast<char>(m_nDelimiter); }
    char Encloser() const { return static_cast<char>(m_nEncloser); }

private:
    using CCounts = std::array<int, 256>; // candidate counts by byte, 0: no candidate

    int Search();
    void LookForQuotesAroundWholeValues();
    bool TakeTheOnlySpecialOfTheFirstLine();
    void FindTheEncloserOfUnevenLines();
    void CountCandidates();
    void ChooseReferenceLine();
    void ThinEnclosers();
    bool EnclosesValues(unsigned char encloser) const;
    void ThinDelimiters();
    bool StandsInEveryLineAlike(unsigned char c) const;
    bool StandsAlikeOutsideAnEncloser(unsigned char c) const;
    bool StandsAlikeWhenEscaped(unsigned char c);
    bool HoldsInEveryLineSkippingAfter(unsigned char c, unsigned char escape);
    template <class CountLine> std::vector<bool> LinesAgree(CountLine count) const;
    bool AdoptTheEncloserThatExplains(unsigned char c);
    bool HoldsInEveryLineOutside(unsigned char c, unsigned char encloser);
    bool DecideByTheOnlyDelimiter();
    void DecideByTheEndOfTheReference();
    int NearestDelimiterBeforeTheEnd() const;
    void DecideByALastSpecialAfterAValue(int last);
    void DecideByAnEmptyEnclosedValueAtTheEnd();
    void PreferTheMostFields();
    int DecideByCounts();
    template <class Test> CCounts Keep(Test test) const;
    int Done(int result);

    static int Count(const CCounts& counts);
    static int First(const CCounts& counts, int other = -1);
    bool IsCandidate(int c) const;

    std::vector<CLineShape> m_Lines;
    const CLineShape* m_pReference = nullptr;
    CCounts m_Delimiters{};
    CCounts m_Enclosers{};
    CCounts m_Counted{}; // every special byte with its smallest count, as first counted
    // Per escape or encloser byte: which bytes then stand in every line their count of times.
    std::array<std::vector<bool>, 256> m_EscapeVerdicts;
    std::array<std::vector<bool>, 256> m_OutsideVerdicts;
    int m_nDelimiter = 0;
    int m_nEncloser = 0;
};

// The number of fields of a line (line end not counted): delimiters outside enclosed
// parts plus one; an encloser toggles "inside", a backslash takes the next byte literally.
int CountFields(const std::string& line, char delimiter, char encloser);

} // namespace pk::detail
