#pragma once
// The service's verdict on one address: fixed rules, so that tests and the demo know
// what comes back. A record whose postcode and town are both empty, or whose postcode is
// not five digits, cannot be checked; every third record in ten has its postcode
// corrected (last digit), a town not written "Erster Buchstabe groß" is corrected, an
// abbreviated street ("...str." / "Str.") is completed; a street without house number
// cannot be checked; everything else is correct.
#include <string>
#include <vector>

class CStatusTexts;

// The fields of an order record.
enum {
    nOrderNr,
    nOrderName,
    nOrderVorname,
    nOrderTitel,
    nOrderPlz,
    nOrderOrt,
    nOrderStr,
    nOrderHausnummer,
    nOrderPostfach,
    nOrderUser1,
    nOrderUser2,
    nOrderUser3,
    nOrderAddPostfach,
    nOrderCombined,
    nOrderFormatStr,
    nOrderFields
};
// The fields of a result record.
enum {
    nResultNr,
    nResultName,
    nResultNamenszusatz,
    nResultVorname,
    nResultPlz,
    nResultOrt,
    nResultStr,
    nResultHausnummer,
    nResultPostfach,
    nResultPfPlz,
    nResultPfOrt,
    nResultUser1,
    nResultUser2,
    nResultUser3,
    nResultVerStat,
    nResultErgStat,
    nResultVerStatDiff,
    nResultFields
};

// The 17 result fields for the 15 order fields (number is the record's number).
std::vector<std::string> ResultRecord(long number, const std::vector<std::string>& order);
// "" when every code the verdicts use has a text in the status file; else the first
// missing one, e.g. "N;22".
std::string MissingVerdictCode(const CStatusTexts& texts);
