#pragma once
// CFilterSettings: the section "FilterConfig" of the project file: which columns are
// shown and written (and in which order), the combinations and format switches, the
// "already exported" switch and the selected status values. The settings page and the
// result source read it by different rules (LoadForPage, LoadForQuery); both write and
// read the same keys.
#include "ConfigKeys.h"
#include "StatusTexts.h"

#include <pkmfcext/ProjectConfig.h>

#include <vector>

constexpr const char* kFilterSection = "FilterConfig";

// The combinations, the format switches and the "already exported" switch, which the
// result source keeps a copy of.
struct SFilterSwitches {
    bool m_bUppercase = false;
    bool m_bNoUmlaute = false;
    bool m_bStrasseHnr = false;
    bool m_bNameVorname = false;
    bool m_bNameZusatz = false;
    bool m_bExport = false;

    bool operator==(const SFilterSwitches& other) const = default;
};

class CFilterSettings : public SFilterSwitches {
public:
    std::vector<int> m_Order;  // column indices in list order
    std::vector<bool> m_Check; // per list entry: shown and written
    bool m_bNewState = false;
    std::vector<int> m_VStatus; // positions of the checked entries of the plain list
    std::vector<int> m_NStatus; // codes of the checked differentiated entries
    std::vector<int> m_EStatus; // codes of the checked post-office-box entries

    // The page's rules: "Order" and "Check" only when both hold 17 entries that name every
    // column once, else all columns checked in index order; a missing status key checks
    // every entry of its list; NewState is false when missing.
    void LoadForPage(CProjectConfig& config, const CStatusTexts& texts);
    // The result source's rules: "Order" and "Check" as they are (entries that name no
    // column are left out; both missing or empty give the page's defaults); NewState is
    // true when missing; a missing status key selects every status of its list, while a
    // present but empty one selects none.
    void LoadForQuery(CProjectConfig& config, const CStatusTexts& texts);
    // Writes every key; "VStatus", "NStatus" and "EStatus" as numbers each followed by ":".
    void Save(CProjectConfig& config) const;

    // The indices of the checked entries, in list order.
    std::vector<int> ActiveColumns() const;
    void SetDefaultColumns();

private:
    void LoadSwitches(CProjectConfig& config);
    void LoadStatus(CProjectConfig& config, const CStatusTexts& texts);
};

// "1:0:7:" for the numbers 1, 0, 7.
CPkString JoinNumbers(const std::vector<int>& numbers);
// The inverse; empty parts are skipped, other parts read by their leading number.
std::vector<int> SplitNumbers(const char* text);
