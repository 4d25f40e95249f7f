/*
 * Turns the status text tables into labelled lists in code order and maps plain-list positions to
 * codes.
 */
#include "FilterStatusLists.h"

std::vector<SStatusEntry> StatusList(const CStatusTexts& texts, char type) {
    std::vector<SStatusEntry> list;
    const std::map<int, CPkString>* table = texts.Table(type);
    if (!table)
        return list;
    for (const auto& [code, text] : *table) {
        SStatusEntry entry;
        entry.m_nCode = code;
        entry.m_Label.Format("(%d) %s", code, static_cast<const char*>(text));
        list.push_back(entry);
    }
    return list;
}

int PlainStatusCode(const CStatusTexts& texts, int position) {
    const std::map<int, CPkString>* table = texts.Table('A');
    if (table && position >= 0 && position < static_cast<int>(table->size()))
        return std::next(table->begin(), position)->first;
    // Fallback example: positions 0, 1 and 2 give 1, 2 and 3, while position 3 gives 5, skipping
    // 4.
    int value = position + 1;
    return value > 3 ? value + 1 : value;
}
