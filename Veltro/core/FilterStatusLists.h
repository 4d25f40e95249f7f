#pragma once
// The three status lists of the filter settings (address status, differentiated address
// status, post-office-box status), filled from the status texts in ascending order of
// code, and the status values the plain list's positions stand for.
#include "StatusTexts.h"

#include <vector>

struct SStatusEntry {
    int m_nCode = 0;
    CPkString m_Label; // "(%d) %s"
};

// 'A' plain, 'N' differentiated, 'E' post-office box; empty for another type.
std::vector<SStatusEntry> StatusList(const CStatusTexts& texts, char type);

// The VerStat value of a position of the plain list: the code of the entry at that
// position. A position the status texts have no entry for falls back to the service's
// fixed order 1, 2, 3, 5, 6, 7, ... (4 is never given), which is also what a stored
// position meant before the list was filled from the texts.
int PlainStatusCode(const CStatusTexts& texts, int position);
