#pragma once
// CPkXmlErrorHandler: the parser's error callbacks. Each one throws a CPkString with the
// kind, line, column and the parser's message, so that even a warning ends the parse.
#include <xercesc/sax/ErrorHandler.hpp>

class CPkXmlErrorHandler : public xercesc::ErrorHandler {
public:
    // "XML Warnung: Zeile %d, Spalte %d\n%s\n"
    void warning(const xercesc::SAXParseException& e) override;
    // "XML Fehler: Zeile %d, Spalte %d\n%s\n"
    void error(const xercesc::SAXParseException& e) override;
    // "XML fataler Fehler: Zeile %d, Spalte %d\n%s\n"
    void fatalError(const xercesc::SAXParseException& e) override;
    void resetErrors() override {}
};
