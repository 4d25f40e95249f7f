#pragma once
// Text crossing between the parser (UTF-16) and the program (code page 1252).
#include <functional>
#include <memory>
#include <pktools/PkString.h>
#include <xercesc/util/TransService.hpp>

namespace pkxml {

// The parser's form of a 1252 text, alive as long as this object.
class CXmlChars {
public:
    explicit CXmlChars(const char* text);
    const XMLCh* get() const;
    operator const XMLCh*() const { return get(); }

private:
    std::unique_ptr<xercesc::TranscodeFromStr> m_pText;
};

// The 1252 form of the parser's text. Code points below 256 keep their value, so a C1
// control read from a file declared "iso-8859-1" gives back the 1252 byte written there.
CPkString ToCp1252(const XMLCh* text);
// Walks the characters of text (null: none): mapped gets the 1252 byte of each character
// that 1252 has, missing the code point of each other one.
void ForEachCp1252(const XMLCh* text, const std::function<void(char)>& mapped,
                   const std::function<void(unsigned long)>& missing);

// The entity that stands for one of the five special characters, else null.
const char* EntityFor(char c);

// The marker that begins a "Pell"-marked text; its hex digits follow.
inline constexpr char kPellMarker[] = "~PkXml~";
bool IsPellMarked(const char* text);
// The text behind the marker of a marked text; any other text as it is.
CPkString PellDecoded(const char* text);

// Throws the CPkString "XML DOM Fehler: " and the name of the DOM exception code.
[[noreturn]] void ThrowDomError(int code);

// Writes a 1252 text to a terminal stream (standard output or error), as UTF-8.
void WriteToConsole(FILE* stream, const char* text);

} // namespace pkxml
