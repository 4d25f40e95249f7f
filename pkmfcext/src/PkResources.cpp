/*
 * Keeps a process-wide table of numbered texts: PkLoadString looks a number up and PkSetString
 * adds or replaces an entry, so later loads of that number return the new text.
 */
#include <pkmfcext/PkResources.h>

#include "dbfilters/PkDbFilterTexts.h"

#include <map>
#include <string>

namespace {

// The library's own texts.
std::map<unsigned, std::string>& Table() {
    static std::map<unsigned, std::string> table{
        {15, "Es ist der Fehler %d aufgetreten.\n%s"},
        {40, pk::dbfilters::kOdbcNoCreate},
    };
    return table;
}

} // namespace

CPkString PkLoadString(unsigned id) {
    auto it = Table().find(id);
    // An unknown number yields an empty string rather than an error.
    return it == Table().end() ? CPkString() : CPkString(it->second.c_str());
}

void PkSetString(unsigned id, const char* text) {
    // A null text is stored as an empty string.
    Table()[id] = text ? text : "";
}
