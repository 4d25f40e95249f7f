// Escaping, marking and transcoding of texts, and the small static helpers of CPkXml.
#include <PkXml/PkXmlAccess.h>

#include "PkXmlText.h"

#include <cstdio>
#include <cstring>
#include <pktools/PkCp1252.h>
#include <string>
#include <xercesc/util/XMLString.hpp>

namespace {

// A single process-wide switch, set through setVerbose and read by FromDOMString and writeChars
// for all CPkXml users.
bool g_bVerbose = false;

struct CEntity {
    char m_cChar;
    const char* m_pszName;
};
// Each special character paired with its entity. EntityFor searches this table by character and
// EntityAt searches it by name.
const CEntity kEntities[] = {
    {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"},
};

// Matches the whole entity name, including ';', at the start of text, so "&ampx" matches nothing
// and is copied unchanged.
const CEntity* EntityAt(const char* text) {
    for (const CEntity& entity : kEntities)
        if (strncmp(text, entity.m_pszName, strlen(entity.m_pszName)) == 0)
            return &entity;
    return nullptr;
}

// Replaces each special character with its entity, so "a<b" becomes "a&lt;b". '&' is escaped too,
// which lets Unescape restore the original.
std::string Escape(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        const char* entity = pkxml::EntityFor(*p);
        entity ? out += entity : out += *p;
    }
    return out;
}

// One pass from left to right, so "&amp;lt;" gives "&lt;" and not "<".
std::string Unescape(const char* text) {
    std::string out;
    for (const char* p = text; *p;) {
        // Only a '&' starts a lookup. An unknown reference such as "&nbsp;" passes through one
        // character at a time.
        const CEntity* entity = *p == '&' ? EntityAt(p) : nullptr;
        out += entity ? entity->m_cChar : *p;
        // Skips the whole entity, for example four characters for "&lt;", so its letters are not
        // read again.
        p += entity ? strlen(entity->m_pszName) : 1;
    }
    return out;
}

} // namespace

// Linear search. Any other character, the terminator included, gives null.
const char* pkxml::EntityFor(char c) {
    for (const CEntity& entity : kEntities)
        if (entity.m_cChar == c)
            return entity.m_pszName;
    return nullptr;
}

CPkXml::~CPkXml() = default;

// toXml picks the direction; a null text gives an empty string either way.
CPkString CPkXml::ConvertString(const char* text, bool toXml) {
    if (!text)
        return CPkString();
    return CPkString((toXml ? Escape(text) : Unescape(text)).c_str());
}

// Prepends the marker to the hex form of text. PellDecoded recognises that marker, strips it and
// applies FromHex.
CPkString CPkXml::PellEncode(const char* text) {
    return CPkString(pkxml::kPellMarker) + CPkString(text).ToHex();
}

CPkString CPkXml::PellDecode(const char* text) {
    return pkxml::PellDecoded(text);
}

// Characters that 1252 lacks become '?'. In verbose mode, the input length is logged in UTF-16
// code units, with 0 for null.
CPkString CPkXml::FromDOMString(const XMLCh* text) {
    CPkString result = pkxml::ToCp1252(text);
    if (g_bVerbose) {
        CPkString line;
        line.Format("%s%d\n", "konvertiere Xerces DOM String der Länge "_cp,
                    text ? static_cast<int>(xercesc::XMLString::stringLen(text)) : 0);
        pkxml::WriteToConsole(stdout, line);
        pkxml::WriteToConsole(stdout, CPkString("konvertierter String: ") + result + "\n");
    }
    return result;
}

// DOM exception codes start at 1, so code maps to names[code - 1]; for example, 8 gives
// "NOT_FOUND_ERR". Codes outside 1 to 15 give a German fallback text.
const char* CPkXml::DOMExceptionText(int code) {
    static const char* const names[] = {
        "INDEX_SIZE_ERR",
        "DOMSTRING_SIZE_ERR",
        "HIERARCHY_REQUEST_ERR",
        "WRONG_DOCUMENT_ERR",
        "INVALID_CHARACTER_ERR",
        "NO_DATA_ALLOWED_ERR",
        "NO_MODIFICATION_ALLOWED_ERR",
        "NOT_FOUND_ERR",
        "NOT_SUPPORTED_ERR",
        "INUSE_ATTRIBUTE_ERR",
        "INVALID_STATE_ERR",
        "SYNTAX_ERR",
        "INVALID_MODIFICATION_ERR",
        "NAMESPACE_ERR",
        "INVALID_ACCESS_ERR",
    };
    if (code < 1 || code > static_cast<int>(sizeof names / sizeof names[0]))
        return "unbekannter Fehler";
    return names[code - 1];
}

void CPkXml::setVerbose(bool verbose) {
    g_bVerbose = verbose;
}

bool CPkXml::Verbose() {
    return g_bVerbose;
}

// Writes the length bytes to standard output raw, without the UTF-8 conversion that WriteToConsole
// applies. In verbose mode, it first echoes them with their count.
void CPkXml::writeChars(const unsigned char* text, unsigned long length) {
    if (!text)
        return;
    if (g_bVerbose) {
        CPkString line;
        line.Format("CPkXml::writeChars %.*s %lu\n", static_cast<int>(length),
                    reinterpret_cast<const char*>(text), length);
        pkxml::WriteToConsole(stdout, line);
    }
    fwrite(text, 1, length, stdout);
}
