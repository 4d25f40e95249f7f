/*
 * Checks dBase field definitions: the number of fields against a limit the caller gives, then per
 * field the type letter, the length and the decimals. Each broken rule goes to CPkException::Throw
 * with a message and a detail line.
 */
#include "PkDbaseFieldRules.h"

#include <cctype>
#include <cstring>
#include <pktools/PkCp1252.h>
#include <pktools/PkException.h>

namespace pk::detail {

namespace {

// The header keeps lengths and decimals in one byte each.
const int kMaxByte = 255;

// The detail line counts fields from 1, so the field at index 0 reads as "Feld 1".
[[noreturn]] void ThrowFieldError(const char* message, int index, const char* detail) {
    CPkString extra;
    extra.Format("Feld %d: %s", index + 1, detail);
    CPkException::Throw(message, extra);
}

} // namespace

char NormalisedDbaseType(char type) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(type)));
}

void CheckDbaseFieldCount(int n, int maxFields) {
    if (n <= maxFields)
        return;
    CPkString extra;
    extra.Format("%d Felder, erlaubt sind höchstens %d"_cp, n, maxFields);
    CPkException::Throw("Zu viele Felder für die dBase-Datei"_cp, extra);
}

void CheckDbaseField(int index, const CDbaseField& field) {
    char type = NormalisedDbaseType(field.Type());
    CPkString detail;
    // A NUL type is tested first because strchr would find the string's closing NUL and accept it.
    // Lower-case types pass too, so 'n' is checked as 'N'.
    if (!type || !std::strchr("CDLN", type)) {
        // A NUL type is shown as '?' so that the message holds a printable byte.
        detail.Format("Typ '%c', erlaubt sind C, D, L und N", field.Type() ? field.Type() : '?');
        ThrowFieldError("dBase-Feldtyp wird nicht unterstützt"_cp, index, detail);
    }
    if (field.Length() < 0 || field.Length() > kMaxByte) {
        detail.Format("Länge %d, erlaubt sind 0 bis %d"_cp, field.Length(), kMaxByte);
        ThrowFieldError("Ungültige Länge eines dBase-Feldes"_cp, index, detail);
    }
    if (field.Decimals() < 0 || field.Decimals() > kMaxByte) {
        detail.Format("%d Nachkommastellen, erlaubt sind 0 bis %d", field.Decimals(), kMaxByte);
        ThrowFieldError("Ungültige Nachkommastellen eines dBase-Feldes"_cp, index, detail);
    }
}

} // namespace pk::detail
