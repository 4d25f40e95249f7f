/*
 * Builds one result record from one order record and attaches a fixed verdict. ResultRecord copies
 * the address fields over and hands them to Judge. Judge turns away records it cannot check and
 * lets CheckAddress correct postcode, town and street in place, with each correction recorded
 * through CVerdict. MissingVerdictCode lists every status code these verdicts can produce, so a
 * status file can be checked against them.
 */
#include "VltServiceVerdict.h"
#include <StatusTexts.h>
#include <cctype>

namespace {

// Left untouched it means correct (1, 10). The first correction sets 2 with that correction's own
// code, and any further correction replaces the code with 24.
struct CVerdict {
    int nVerStat = 1;
    int nVerStatDiff = 10;
    int nCorrections = 0;
    void Corrected(int diff) {
        nVerStat = 2;
        nVerStatDiff = ++nCorrections > 1 ? 24 : diff;
    }
};

bool IsPostcode(const std::string& plz) {
    if (plz.size() != 5)
        return false;
    for (unsigned char c : plz)
        if (!std::isdigit(c))
            return false;
    return true;
}

// Each word's first letter upper case, the others lower case (ASCII letters only).
std::string ProperTown(const std::string& town) {
    std::string proper = town;
    bool first = true;
    for (char& c : proper) {
        unsigned char u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up, such as code page 1252 umlauts, stay as they are; they still end a
        // word start, so the letters after them are lowered.
        if (u < 0x80 && std::isalpha(u))
            c = static_cast<char>(first ? std::toupper(u) : std::tolower(u));
        // Only a space or a hyphen starts a new word, so "BAD-SODEN AM TAUNUS" becomes "Bad-Soden
        // Am Taunus".
        first = c == ' ' || c == '-';
    }
    return proper;
}

// end must be given in lower case, since only the text side is lowered before comparing.
bool EndsWithNoCase(const std::string& text, const std::string& end) {
    if (text.size() < end.size())
        return false;
    for (size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i])
            return false;
    return true;
}

// "Bahnhofstr." -> "Bahnhofstraße", "Lange Str." -> "Lange Straße" (code page 1252).
bool CompleteStreet(std::string& street) {
    if (!EndsWithNoCase(street, "str."))
        return false;
    // size-4 is the "s" of the matched "str.", and its case carries over to the completed word.
    bool upper = street[street.size() - 4] == 'S';
    street.replace(street.size() - 4, 4,
                   upper ? "Stra\xDF"
                           "e"
                         : "stra\xDF"
                           "e");
    return true;
}

void CheckAddress(long number, std::vector<std::string>& result, CVerdict& verdict) {
    std::string& plz = result[nResultPlz];
    // Judge has already ensured five digits, so back() is a digit; it is raised with wraparound,
    // e.g. record 13 with "12349" gets "12340".
    if (number % 10 == 3) {
        plz.back() = static_cast<char>('0' + (plz.back() - '0' + 1) % 10);
        verdict.Corrected(20);
    }
    std::string town = ProperTown(result[nResultOrt]);
    if (town != result[nResultOrt]) {
        result[nResultOrt] = town;
        verdict.Corrected(21);
    }
    if (CompleteStreet(result[nResultStr]))
        verdict.Corrected(22);
}

CVerdict Judge(long number, std::vector<std::string>& result) {
    CVerdict verdict;
    // These early returns make no corrections, so the result fields stay as copied.
    if (result[nResultPlz].empty() && result[nResultOrt].empty())
        return {5, 50, 0};
    if (!IsPostcode(result[nResultPlz]))
        return {5, 55, 0};
    CheckAddress(number, result, verdict);
    // A missing house number only counts when nothing was corrected; a corrected record without
    // one keeps verdict 2.
    if (verdict.nCorrections == 0 && !result[nResultStr].empty() && result[nResultHausnummer].empty())
        return {5, 53, 0};
    return verdict;
}

} // namespace

std::vector<std::string> ResultRecord(long number, const std::vector<std::string>& order) {
    // Namenszusatz, PfPlz and PfOrt stay empty; the order's Titel, Combined and FormatStr fields
    // are not carried over.
    std::vector<std::string> result(nResultFields);
    result[nResultNr] = std::to_string(number) + ":";
    result[nResultName] = order[nOrderName];
    result[nResultVorname] = order[nOrderVorname];
    result[nResultPlz] = order[nOrderPlz];
    result[nResultOrt] = order[nOrderOrt];
    result[nResultStr] = order[nOrderStr];
    result[nResultHausnummer] = order[nOrderHausnummer];
    result[nResultPostfach] = order[nOrderPostfach];
    result[nResultUser1] = order[nOrderUser1];
    result[nResultUser2] = order[nOrderUser2];
    result[nResultUser3] = order[nOrderUser3];
    CVerdict verdict = Judge(number, result);
    result[nResultVerStat] = std::to_string(verdict.nVerStat);
    // ErgStat does not depend on the verdict: "5" only when AddPostfach is exactly "1".
    result[nResultErgStat] = order[nOrderAddPostfach] == "1" ? "5" : "0";
    result[nResultVerStatDiff] = std::to_string(verdict.nVerStatDiff);
    return result;
}

std::string MissingVerdictCode(const CStatusTexts& texts) {
    // 'A' holds every nVerStat, 'N' every nVerStatDiff and 'E' every ErgStat this file can
    // produce; a new code there must be added here too.
    const std::pair<char, int> codes[] = {{'A', 1},  {'A', 2},  {'A', 5},  {'N', 10}, {'N', 20},
                                          {'N', 21}, {'N', 22}, {'N', 24}, {'N', 50}, {'N', 53},
                                          {'N', 55}, {'E', 0},  {'E', 5}};
    for (auto [type, code] : codes)
        if (!texts.Table(type) || !texts.Table(type)->count(code))
            return std::string(1, type) + ";" + std::to_string(code);
    return "";
}
