#pragma once
// Project IDs: the local date as eight digits (year, month, day) followed by a counter
// of at least three digits, unique per user through the settings "Settings"/
// "ProjectIdDate" and "Settings"/"ProjectIdNr".
#include <pkmfcext/UserSettings.h>
#include <pktools/PkString.h>

#include <ctime>
#include <functional>

class CProjectIdMaker {
public:
    using Clock = std::function<std::time_t()>;
    // The clock defaults to the system's; tests give their own.
    explicit CProjectIdMaker(CUserSettings& settings, Clock clock = {});

    // The next ID. A clock set back keeps the last date used, so IDs keep increasing.
    // Date and counter are written to the settings file at once (merged with what other
    // runs wrote there meanwhile), so a run that ends without saving its settings, or
    // one running beside it, never hands out the same ID again. A settings file that
    // cannot be written is only logged.
    CPkString Next();

private:
    CUserSettings& m_Settings;
    Clock m_Clock;
};

// year * 10000 + month * 100 + day of the local date.
long LocalDateNumber(std::time_t when);
