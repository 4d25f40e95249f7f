/*
 * Hands out project IDs from the local date and a per-day counter; Next merges the pair held in
 * memory with the pair on disk and stores the new pair in both.
 */
#include "ProjectId.h"

#include <pkmfcext/PkLog.h>
#include <pktools/PkCp1252.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kDateKey = "ProjectIdDate";
constexpr const char* kCounterKey = "ProjectIdNr";

// The last date and counter handed out according to one settings store.
std::pair<long, int> LastUsed(const CUserSettings& settings) {
    // Stored as text; with no entry the pair is (0, 0), so a first ID gets counter 1.
    long date = std::atol(settings.GetString(kSection, kDateKey, "0"));
    return {date, settings.GetInt(kSection, kCounterKey, 0)};
}

void Store(CUserSettings& settings, long date, int counter) {
    char text[24];
    std::snprintf(text, sizeof text, "%ld", date);
    settings.SetString(kSection, kDateKey, text);
    settings.SetInt(kSection, kCounterKey, counter);
}

} // namespace

long LocalDateNumber(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return (local.tm_year + 1900) * 10000L + (local.tm_mon + 1) * 100L + local.tm_mday;
}

CProjectIdMaker::CProjectIdMaker(CUserSettings& settings, Clock clock)
    : m_Settings(settings), m_Clock(clock ? std::move(clock) : Clock([] { return std::time(nullptr); })) {}

CPkString CProjectIdMaker::Next() {
    CUserSettings onDisk(m_Settings.Path());
    bool readable = onDisk.Load();
    // Pairs compare date first, then counter: (D, 3) in memory and (D, 5) on disk give (D, 5), and
    // the next ID on day D ends in 006.
    std::pair<long, int> last = std::max(LastUsed(m_Settings), LastUsed(onDisk));
    long today = LocalDateNumber(m_Clock());
    int counter = 1;
    if (today <= last.first) {
        today = last.first;
        counter = last.second + 1;
    }
    Store(m_Settings, today, counter);
    Store(onDisk, today, counter);
    // When the file could not be loaded, Save is skipped so it is not written over, and only the
    // log line remains.
    if (!readable || !onDisk.Save())
        _theLog << "Die Projekt-ID kann nicht in den Einstellungen gespeichert werden: "_cp
                << m_Settings.Path() << CPkLog::endl;
    CPkString id;
    id.Format("%ld%03d", today, counter);
    return id;
}
