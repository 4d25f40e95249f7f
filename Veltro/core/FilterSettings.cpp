/*
 * Reads and writes the "FilterConfig" section. Column order and check flags are stored as
 * colon-separated number lists, the boolean switches go through one table of member pointers, and
 * the three status selections are stored as lists too. Both load paths share LoadSwitches and
 * LoadStatus. They differ in how they validate Order and Check and in the default for NewState.
 */
#include "FilterSettings.h"

#include "FilterColumns.h"
#include "FilterStatusLists.h"
#include "LeadingInt.h"

#include <algorithm>

namespace {

// Pairs a key with the bool it sets, so loading and saving walk the same list; NewState is
// included although it is not part of SFilterSwitches.
struct SSwitch {
    const char* m_pKey;
    bool CFilterSettings::*m_pMember;
};

const SSwitch kSwitches[] = {
    {"Uppercase", &CFilterSettings::m_bUppercase},   {"NoUmlaute", &CFilterSettings::m_bNoUmlaute},
    {"StrasseHnr", &CFilterSettings::m_bStrasseHnr}, {"NameVorname", &CFilterSettings::m_bNameVorname},
    {"NameZusatz", &CFilterSettings::m_bNameZusatz}, {"Export", &CFilterSettings::m_bExport},
    {"NewState", &CFilterSettings::m_bNewState},
};

CPkString ReadText(CProjectConfig& config, const char* key) {
    CPkString value;
    config.GetValue(kFilterSection, key, value);
    return value;
}

// Sorting and comparing each entry with its index rejects duplicates and gaps: {0, 2, 1, ...}
// passes, while {0, 0, 2, ...} fails at index 1. The size check then rejects a correct list that
// is shorter than 17.
bool NamesEveryColumnOnce(const std::vector<int>& order) {
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < static_cast<int>(sorted.size()); ++i)
        if (sorted[i] != i)
            return false;
    return static_cast<int>(sorted.size()) == kFilterColumnCount;
}

std::vector<int> AllCodes(const CStatusTexts& texts, char type) {
    std::vector<int> codes;
    for (const SStatusEntry& entry : StatusList(texts, type))
        codes.push_back(entry.m_nCode);
    return codes;
}

// The plain list is selected by position, not by code, so the default selects positions 0 up to
// the list's length minus one.
std::vector<int> AllPositions(const CStatusTexts& texts) {
    std::vector<int> positions;
    for (int p = 0; p < static_cast<int>(StatusList(texts, 'A').size()); ++p)
        positions.push_back(p);
    return positions;
}

} // namespace

CPkString JoinNumbers(const std::vector<int>& numbers) {
    CPkString text;
    for (int n : numbers) {
        text += n;
        text += ':';
    }
    return text;
}

std::vector<int> SplitNumbers(const char* text) {
    std::vector<int> numbers;
    // For "1::x:" the parts 1, empty, x and empty give {1, 0}: the empty parts are skipped and x
    // reads as 0.
    CPkStringTokenizer parts(text, ':');
    for (int i = 0; i < parts.NumberOfTokens(); ++i)
        if (!parts[i].IsEmpty())
            numbers.push_back(LeadingInt(parts[i]));
    return numbers;
}

void CFilterSettings::SetDefaultColumns() {
    m_Order.clear();
    for (int i = 0; i < kFilterColumnCount; ++i)
        m_Order.push_back(i);
    m_Check.assign(kFilterColumnCount, true);
}

void CFilterSettings::LoadForPage(CProjectConfig& config, const CStatusTexts& texts) {
    std::vector<int> order = SplitNumbers(ReadText(config, "Order"));
    std::vector<int> check = SplitNumbers(ReadText(config, "Check"));
    if (order.size() == check.size() && NamesEveryColumnOnce(order)) {
        m_Order = order;
        m_Check.clear();
        for (int c : check)
            m_Check.push_back(c != 0);
    } else {
        SetDefaultColumns();
    }
    LoadSwitches(config);
    LoadStatus(config, texts);
}

void CFilterSettings::LoadForQuery(CProjectConfig& config, const CStatusTexts& texts) {
    std::vector<int> order = SplitNumbers(ReadText(config, "Order"));
    std::vector<int> check = SplitNumbers(ReadText(config, "Check"));
    if (order.empty() || check.empty()) {
        SetDefaultColumns();
    } else {
        m_Order.clear();
        m_Check.clear();
        // Order and Check are paired up to the length of the shorter list. A pair whose index
        // names no column, such as 17 or -1, is dropped from both lists so they stay aligned.
        for (size_t i = 0; i < check.size() && i < order.size(); ++i) {
            if (!FilterColumn(order[i]))
                continue;
            m_Order.push_back(order[i]);
            m_Check.push_back(check[i] != 0);
        }
    }
    LoadSwitches(config);
    // Runs after LoadSwitches, which read a missing NewState as false, so only an absent key is
    // turned into true.
    if (!HasConfigKey(config, kFilterSection, "NewState"))
        m_bNewState = true;
    LoadStatus(config, texts);
}

void CFilterSettings::LoadSwitches(CProjectConfig& config) {
    for (const SSwitch& s : kSwitches) {
        int value = 0;
        config.GetValue(kFilterSection, s.m_pKey, value);
        this->*s.m_pMember = value != 0;
    }
}

void CFilterSettings::LoadStatus(CProjectConfig& config, const CStatusTexts& texts) {
    auto load = [&](const char* key, std::vector<int> all) {
        // HasConfigKey tells a missing key (select every entry) from a present empty one, which
        // SplitNumbers turns into no entries and FilterClause into a condition no row meets.
        return HasConfigKey(config, kFilterSection, key) ? SplitNumbers(ReadText(config, key)) : all;
    };
    m_VStatus = load("VStatus", AllPositions(texts));
    m_NStatus = load("NStatus", AllCodes(texts, 'N'));
    m_EStatus = load("EStatus", AllCodes(texts, 'E'));
}

void CFilterSettings::Save(CProjectConfig& config) const {
    CPkString check;
    for (bool c : m_Check)
        check += c ? "1:" : "0:";
    config.SetValue(kFilterSection, "Order", JoinNumbers(m_Order));
    config.SetValue(kFilterSection, "Check", check);
    for (const SSwitch& s : kSwitches)
        config.SetValue(kFilterSection, s.m_pKey, this->*s.m_pMember ? 1 : 0);
    config.SetValue(kFilterSection, "VStatus", JoinNumbers(m_VStatus));
    config.SetValue(kFilterSection, "NStatus", JoinNumbers(m_NStatus));
    config.SetValue(kFilterSection, "EStatus", JoinNumbers(m_EStatus));
}

std::vector<int> CFilterSettings::ActiveColumns() const {
    std::vector<int> active;
    // Only the paired length counts; an extra entry in either list is ignored.
    for (size_t i = 0; i < m_Order.size() && i < m_Check.size(); ++i)
        if (m_Check[i])
            active.push_back(m_Order[i]);
    return active;
}
