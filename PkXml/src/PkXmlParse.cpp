/*
 * Parses a file into a Xerces DOM document that the caller owns. ParseDocument reads the whole
 * file into memory, configures a parser that loads nothing from outside it, parses the bytes,
 * takes the document from the parser and rejects it when elements nest deeper than MaxDepth. Every
 * failure on the way leaves as a thrown CPkString that names the path. ParseXmlFile and
 * GetFingerPrint build on ParseDocument and also require a root element.
 */
#include "PkXmlParse.h"

#include <PkXml/PkXmlAccess.h>
#include <PkXml/PkXmlErrorHandler.h>

#include <pktools/PkException.h>
#include <pktools/PkFile.h>
#include <string>
#include <vector>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>

#include "PkXmlText.h"

using namespace xercesc;

namespace {

[[noreturn]] void ThrowFileError(const char* path, const char* message) {
    throw CPkString("XML Fehler: ") + path + ":\n" + message + "\n";
}

[[noreturn]] void ThrowParserMessage(const char* path, const char* message) {
    throw CPkString("XML Parser: \n") + path + "\n" + message;
}

// The whole file; the parser reads from memory so that the path goes through CPkFile's
// conversion for the file system like every other path of the program.
std::vector<char> ReadWholeFile(const char* path) {
    CPkFile file;
    // Read in binary mode so the bytes reach the parser unchanged and it reads the encoding
    // declaration itself.
    if (!file.Open(path, CPkFile::read | CPkFile::binary))
        ThrowFileError(path, CPkTools::Message(13));
    std::vector<char> bytes;
    char block[65536];
    // The loop ends when Read returns 0 or less, so an empty file gives an empty buffer for the
    // parser to reject.
    for (long n; (n = file.Read(block, sizeof block, true)) > 0;)
        bytes.insert(bytes.end(), block, block + n);
    return bytes;
}

// Nothing outside the file is read (no external DTD or entity) and entity expansion is
// bounded, so a hostile file can neither reach other files nor exhaust the memory.
void Configure(XercesDOMParser& parser, ErrorHandler& handler, SecurityManager& security) {
    parser.setValidationScheme(XercesDOMParser::Val_Never);
    parser.setDoNamespaces(false);
    parser.setLoadExternalDTD(false);
    parser.setDisableDefaultEntityResolution(true);
    parser.setCreateEntityReferenceNodes(false);
    // The parser only keeps a pointer to the security manager and the handler, so ParseDocument
    // keeps both on its stack beside the parser for the whole parse.
    parser.setSecurityManager(&security);
    parser.setErrorHandler(&handler);
}

void Parse(XercesDOMParser& parser, const char* path, const std::vector<char>& bytes) {
    // The path becomes the system id of the input, so parser messages refer to the file.
    pkxml::CXmlChars systemId(path);
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), systemId.get());
    try {
        parser.parse(source);
    } catch (const CPkString& message) {
        ThrowParserMessage(path, message);
    } catch (const SAXParseException& e) {
        // Line and column are given in the same form the error handler uses, e.g. "Zeile 3, Spalte
        // 7".
        CPkString message;
        message.Format("Zeile %d, Spalte %d\n", static_cast<int>(e.getLineNumber()),
                       static_cast<int>(e.getColumnNumber()));
        throw CPkString("XML Warnung: ") + path + ":\n" + message + CPkXml::FromDOMString(e.getMessage()) +
            "\n";
    } catch (const XMLException& e) {
        ThrowFileError(path, CPkXml::FromDOMString(e.getMessage()));
    } catch (const DOMException& e) {
        ThrowFileError(path, CPkXml::DOMExceptionText(e.code));
    } catch (const OutOfMemoryException&) {
        ThrowFileError(path, CPkTools::Message(10));
    }
}

// The deepest nesting of elements below root, counted without recursion.
int Depth(const DOMNode* root) {
    // Walks the tree in document order with an explicit depth counter, so a deeply nested file
    // cannot exhaust the stack the way recursion could. The root element counts as 1: for
    // <a><b/></a>, a is at 1 and b at 2, giving 2, so 2000 nested elements pass MaxDepth and 2001
    // fail.
    int depth = 0, deepest = 0;
    for (const DOMNode* node = root; node;) {
        if (node->getNodeType() == DOMNode::ELEMENT_NODE && depth > deepest)
            deepest = depth;
        if (node->getFirstChild()) {
            node = node->getFirstChild();
            ++depth;
            continue;
        }
        // Climbs until a node has a next sibling; stopping at root keeps the walk inside root's
        // subtree.
        while (node && node != root && !node->getNextSibling()) {
            node = node->getParentNode();
            --depth;
        }
        // Nothing after root is visited, which ends the loop.
        node = node && node != root ? node->getNextSibling() : nullptr;
    }
    return deepest;
}

} // namespace

namespace pkxml {

DOMDocument* ParseDocument(const char* path) {
    if (!path)
        path = "";
    std::vector<char> bytes = ReadWholeFile(path);
    CPkXmlErrorHandler handler;
    SecurityManager security;
    XercesDOMParser parser;
    Configure(parser, handler, security);
    Parse(parser, path, bytes);
    DOMDocument* document = parser.adoptDocument();
    // Depth is only known once the tree exists; the document is released before the throw because
    // the caller never receives it.
    if (document && Depth(document) > CPkXml::MaxDepth()) {
        document->release();
        CPkString reason;
        reason.Format("Elemente tiefer als %d Ebenen verschachtelt", CPkXml::MaxDepth());
        ThrowParserMessage(path, reason);
    }
    return document;
}

} // namespace pkxml

CPkXml::DOMElement* CPkXml::ParseXmlFile(const char* path) {
    DOMDocument* document = pkxml::ParseDocument(path);
    DOMElement* root = document ? document->getDocumentElement() : nullptr;
    // A document without a root element is released and turned into a message, so a returned value
    // is never null.
    if (!root) {
        if (document)
            document->release();
        ThrowParserMessage(path, "no root element");
    }
    return root;
}

void CPkXml::GetFingerPrint(const char* path, CPkString& out) {
    DOMElement* root = ParseXmlFile(path);
    // The guard releases the whole document both when GetAttribute returns and when it throws.
    CPkXmlTreeGuard guard(root);
    out = GetAttribute(root, "fingerprint");
}
