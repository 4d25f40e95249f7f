/*
 * Moves text between the program's 1252 strings and the parser's UTF-16. CXmlChars goes from 1252
 * to UTF-16 by way of UTF-8. ForEachCp1252 walks UTF-16 one character at a time, treating a
 * surrogate pair as one character, and hands over either the 1252 byte or the code point. ToCp1252
 * builds on it and replaces unmapped characters with '?'. The file also holds the marker checks,
 * DOM error throwing and console output.
 */
#include "PkXmlText.h"

#include <PkXml/PkXmlAccess.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <pktools/PkEncoding.h>
#include <string>
#include <xercesc/util/TranscodingException.hpp>
#include <xercesc/util/XMLString.hpp>

using namespace xercesc;

namespace pkxml {

// Converts through UTF-8 because TranscodeFromStr takes bytes and an encoding name. The unique_ptr
// keeps the result buffer alive, so the pointer from get() stays valid as long as this object. A
// null text becomes an empty one.
CXmlChars::CXmlChars(const char* text) {
    std::string utf8 = Cp1252ToUtf8(text ? text : "");
    m_pText = std::make_unique<TranscodeFromStr>(reinterpret_cast<const XMLByte*>(utf8.c_str()), utf8.size(),
                                                 "UTF-8");
}

const XMLCh* CXmlChars::get() const {
    return m_pText->str();
}

namespace {

bool IsHighSurrogate(XMLCh c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(XMLCh c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The 1252 byte of the character of n code units at text; -1 when 1252 lacks it.
int BeyondLatin1(const XMLCh* text, XMLSize_t n) {
    try {
        // Turns the single character into UTF-8, then into 1252. Only a result of exactly one byte
        // counts; U+20AC, for example, gives 0x80.
        TranscodeToStr utf8(text, n, "UTF-8");
        std::string byte;
        if (Utf8ToCp1252(reinterpret_cast<const char*>(utf8.str()), byte) && byte.size() == 1)
            return static_cast<unsigned char>(byte[0]);
    } catch (const TranscodingException&) {
        // a lone surrogate
    }
    return -1;
}

// Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A single unit
// is returned as it stands.
unsigned long CodePoint(const XMLCh* p, XMLSize_t units) {
    return units == 2 ? 0x10000 + ((p[0] - 0xD800UL) << 10) + (p[1] - 0xDC00UL) : p[0];
}

} // namespace

void ForEachCp1252(const XMLCh* text, const std::function<void(char)>& mapped,
                   const std::function<void(unsigned long)>& missing) {
    // Stops at a null pointer or at the terminating zero.
    for (const XMLCh* p = text; p && *p;) {
        // p[1] is read only after p[0] has tested as a high surrogate and so is not the
        // terminator. A high surrogate without a partner counts as one unit, and BeyondLatin1 then
        // reports it as missing.
        XMLSize_t units = IsHighSurrogate(p[0]) && IsLowSurrogate(p[1]) ? 2 : 1;
        // Units below 0x100 keep their value as the byte, so U+0080 to U+009F come out as the
        // bytes 0x80 to 0x9F.
        int byte = *p < 0x100 ? *p : BeyondLatin1(p, units);
        if (byte >= 0)
            mapped(static_cast<char>(byte));
        else
            missing(CodePoint(p, units));
        p += units;
    }
}

CPkString ToCp1252(const XMLCh* text) {
    std::string out;
    ForEachCp1252(
        text, [&](char c) { out += c; }, [&](unsigned long) { out += '?'; });
    return CPkString(out.c_str());
}

// sizeof counts the terminator, so one is subtracted to compare only the marker's characters. A
// null text is never marked.
bool IsPellMarked(const char* text) {
    return text && strncmp(text, kPellMarker, sizeof kPellMarker - 1) == 0;
}

CPkString PellDecoded(const char* text) {
    if (!IsPellMarked(text))
        return CPkString(text);
    // Skips the marker and decodes the hex digits that follow.
    return CPkString(text + sizeof kPellMarker - 1).FromHex();
}

void ThrowDomError(int code) {
    // The exception is a CPkString, so callers must catch that type to see the message.
    throw CPkString("XML DOM Fehler: ") + CPkXml::DOMExceptionText(code);
}

// Flushes after each text so the output appears at once, in order with other writes to the stream.
void WriteToConsole(FILE* stream, const char* text) {
    fputs(Cp1252ToUtf8(text ? text : "").c_str(), stream);
    fflush(stream);
}

} // namespace pkxml
