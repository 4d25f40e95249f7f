/*
 * Supplies the library's error texts and its exception type. Two parallel tables, German and
 * English, are indexed by error code, and CPkTools::Message picks the table of one process-wide
 * language setting. A CPkException built from a code stores only the code and an extra text, and
 * composes "message - extra" on its first Message() call, so the language in force at that moment
 * decides. One built from a text composes at once. Throw throws a heap pointer, so the catch site
 * receives a CPkException* and must delete it.
 */
#include <pktools/PkCp1252.h>
#include <pktools/PkException.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// One setting for the whole process; changing it also affects code exceptions whose text has not
// been composed yet.
CPkTools::language g_Language = CPkTools::german;

// Entry i holds the text for error code i in both tables. Entries 20 to 22 are printf formats with
// %ld, %s and %d, which Message returns unformatted for the caller to fill in. The last entry is
// the fallback for any code out of range.
const char* const kGerman[] = {
    "CPatternMatcher::operator=() : leeres pattern!",
    "CPatternMatcher::operator=() : '\\' am Ende nicht erlaubt!",
    "CPatternMatcher : leere Klammern '[]'!",
    "CPatternMatcher : geschachtelte '['!",
    "CPatternMatcher : fehlende rechte Klammer ']'",
    "CPatternMatcher : '!' an unerlaubter Position!",
    "CPatternMatcher : illegaler wildcard Ausdruck!",
    "CPatternMatcher : '-'an ungültiger Position!"_cp,
    "CPatternMatcher : '\\' darf nicht allein stehen!",
    "CPatternMatcher : ungültige Reihenfolge!"_cp,
    "CPkString : kein freier Speicher",
    "CPkArray : kein freier Speicher",
    "Fehler beim Lesen der Datei",
    "Datei kann nicht geöffnet werden"_cp,
    "unterschiedliche Spaltenzahl",
    "Keine dbase3 Datei",
    "Fehler beim Lesen der Datei",
    "Keine dbase2 Datei",
    "interner Fehler, Datei nicht im Binärmodus"_cp,
    "CPkArray : ungültiger Index"_cp,
    "Eine erste Analyse hat ergeben, dass die Datei ungefähr\n%ld Sätze enthält. Klicken sie auf 'Ja', "
    "falls dieser Wert\nfür die Kalkulation ausreichend ist. Klicken Sie auf 'Nein',\nwenn die genaue "
    "Satzzahl ermittelt werden soll.\n(Das genaue Zählen kann etwas länger dauern).\n\nIst die oben "
    "genannte Zahl genau genug ?"_cp,
    "Ungültiger Datensatz Zeile Nr. %ld in der Eingabedatei: %s"_cp,
    "Fehlerhafter Datensatz Zeile Nr. %ld in der Eingabedatei (%d Felder statt %d): %s",
    "Die Quelldatei kann nicht geöffnet werden"_cp,
    "Die Zieldatei kann nicht geöffnet werden",
    "Die zu kopierenden Daten können nicht geschrieben werden"_cp,
    "undefinierte Fehlernummer",
};

const char* const kEnglish[] = {
    "CPatternMatcher::operator=() : empty pattern!",
    "CPatternMatcher::operator=() : unmatched '\\' encountered!",
    "CPatternMatcher : empty '[]' encountered!",
    "CPatternMatcher : nested '[' encountered!",
    "CPatternMatcher : unmatched '[' encountered",
    "CPatternMatcher : '!' character at illegal position encountered!",
    "CPatternMatcher : illegal wildcard expression in []!",
    "CPatternMatcher : illegal '-' encountered!",
    "CPatternMatcher : unmatched '\\' encountered!",
    "CPatternMatcher : illegal range order!",
    "CPkString : memory exhausted",
    "CPkArray : memory exhausted",
    "error reading file",
    "Cannot open file",
    "column count differs",
    "no dbase3 file",
    "error reading file",
    "no dbase2 file",
    "internal Error, file not in binary mode",
    "CPkArray : invalid index",
    "A first analysis shows that the file contains about\n%ld records. Click 'Yes, if this value is "
    "sufficient.\n Click 'No',\nto calculate the exact number of records.\n(This may take some "
    "time).\n\nIs the given number sufficient?",
    "Invalid record line nr. %ld in input file: %s",
    "Invalid record line nr. %ld in input file (%d fields instead of %d): %s",
    "The source file cannot be opened",
    "The destination file cannot be opened",
    "Could not write data",
    "undefined error code",
};

// Index of the fallback entry. The asserts keep both tables at exactly 27 entries, so every code
// from 0 to 26 indexes both.
constexpr int kLastCode = 26;
static_assert(sizeof kGerman / sizeof kGerman[0] == kLastCode + 1);
static_assert(sizeof kEnglish / sizeof kEnglish[0] == kLastCode + 1);

void CopyCut(char* target, size_t size, const char* text) {
    // snprintf cuts the text to size - 1 bytes and always terminates it; a null text yields an
    // empty string.
    snprintf(target, size, "%s", text ? text : "");
}

// message, " - " and extra (when there is one), cut to 511 bytes.
void Compose(char (&target)[512], const char* message, const char* extra) {
    std::string text(message ? message : "");
    // An empty extra adds no separator: "Cannot open file" with extra "a.txt" gives "Cannot open
    // file - a.txt", and with extra "" just "Cannot open file".
    if (extra && *extra)
        text.append(" - ").append(extra);
    CopyCut(target, sizeof target, text.c_str());
}

} // namespace

void CPkTools::Language(language lang) { g_Language = lang; }

CPkTools::language CPkTools::Language() { return g_Language; }

const char* CPkTools::Message(int code) {
    // Negative or too-large codes, including the -1 of text exceptions, fall back to the
    // "undefined error code" entry.
    if (code < 0 || code > kLastCode)
        code = kLastCode;
    if (g_Language == german)
        return kGerman[code];
    if (g_Language == english)
        return kEnglish[code];
    // A language value that is neither german nor english yields an empty text.
    return "";
}

// The message buffer starts empty, so Message() composes the text lazily from the code.
CPkException::CPkException(int code, const char* extra) : m_nCode(code), m_szMessage{} {
    CopyCut(m_szExtra, sizeof m_szExtra, extra);
}

CPkException::CPkException(const char* message, const char* extra) : m_nCode(-1) {
    // The message is cut to 255 bytes before the extra is appended.
    char cut[256];
    CopyCut(cut, sizeof cut, message);
    CopyCut(m_szExtra, sizeof m_szExtra, extra);
    // A text exception is composed at once, so Message() returns the same text every time.
    Compose(m_szMessage, cut, m_szExtra);
}

// Delegates to operator=, which copies the code and both buffers whole.
CPkException::CPkException(const CPkException& other) { *this = other; }

CPkException& CPkException::operator=(const CPkException& other) {
    m_nCode = other.m_nCode;
    memcpy(m_szMessage, other.m_szMessage, sizeof m_szMessage);
    memcpy(m_szExtra, other.m_szExtra, sizeof m_szExtra);
    return *this;
}

void CPkException::Throw(int code, const char* extra) { throw new CPkException(code, extra); }

void CPkException::Throw(const char* message, const char* extra) { throw new CPkException(message, extra); }

const char* CPkException::Message() {
    // A composed text can also be empty, as for a text exception with an empty message and extra.
    // It is then composed again from code -1, so Message() returns the "undefined error code"
    // text.
    if (m_szMessage[0] == 0) {
        Compose(m_szMessage, CPkTools::Message(m_nCode), m_szExtra);
    }
    return m_szMessage;
}
