/*
 * Turns each parser callback into a thrown CPkString through one formatter that differs only in
 * the kind word. Because warnings throw too, the parse stops at the first report of any kind, and
 * Parse in PkXmlParse.cpp catches the message.
 */
#include <PkXml/PkXmlErrorHandler.h>

#include <PkXml/PkXmlAccess.h>
#include <xercesc/sax/SAXParseException.hpp>

namespace {

[[noreturn]] void ThrowParseMessage(const char* kind, const xercesc::SAXParseException& e) {
    CPkString message;
    message.Format("XML %s: Zeile %d, Spalte %d\n%s\n", kind, static_cast<int>(e.getLineNumber()),
                   static_cast<int>(e.getColumnNumber()),
                   static_cast<const char*>(CPkXml::FromDOMString(e.getMessage())));
    throw message;
}

} // namespace

void CPkXmlErrorHandler::warning(const xercesc::SAXParseException& e) {
    ThrowParseMessage("Warnung", e);
}

void CPkXmlErrorHandler::error(const xercesc::SAXParseException& e) {
    ThrowParseMessage("Fehler", e);
}

void CPkXmlErrorHandler::fatalError(const xercesc::SAXParseException& e) {
    ThrowParseMessage("fataler Fehler", e);
}
