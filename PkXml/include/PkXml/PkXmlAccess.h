#pragma once
// CPkXml: one static interface over the Xerces-C DOM. It parses files into trees, finds
// elements by name and by slash path, reads and writes texts and attributes, builds new
// trees, prints them in a fixed layout and makes the 64-character fingerprint of a tree.
//
// Texts cross the interface in code page 1252. Element texts and attribute values written
// through SetText and SetAttribute are stored "Pell"-marked ("~PkXml~" and hex digits);
// the readers undo the marking. Failures are thrown as CPkString messages; a null element
// given to a reader gives an empty result.
//
// Ownership: ParseXmlFile and CreateXmlTree hand out the root of a document that the caller
// owns and frees with ReleaseTree (or CPkXmlTreeGuard). Every other element handed out
// belongs to the document of the element it was found in or created under.
#include <pktools/PkFile.h>
#include <pktools/PkString.h>
#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
class DOMNode;
XERCES_CPP_NAMESPACE_END

class CPkXml {
public:
    using DOMElement = xercesc::DOMElement;
    using DOMNode = xercesc::DOMNode;

    CPkXml() = default;
    CPkXml(const CPkXml&) = default;
    CPkXml& operator=(const CPkXml&) = default;
    virtual ~CPkXml();

    // The root element of the parsed file (no validation, no external entities). Throws a
    // CPkString naming the path and the parser's message when the file cannot be read or
    // parsed, has no root element, or is nested deeper than MaxDepth().
    static DOMElement* ParseXmlFile(const char* path);
    // The root element of a new document; null when the name is not a valid element name.
    static DOMElement* CreateXmlTree(const char* rootName);
    // Frees the whole document the node belongs to; null is ignored.
    static void ReleaseTree(const DOMNode* node);
    // The deepest element nesting that ParseXmlFile accepts.
    static int MaxDepth() { return 2000; }

    // The first child element with exactly this tag, or null.
    static DOMElement* GetChild(const DOMElement* element, const char* name);
    // The next element with this tag after current among its siblings, or the first among
    // the children of parent when current is null; null when there is none.
    static DOMElement* GetNextChild(const DOMElement* parent, const DOMElement* current, const char* name);
    // Follows GetChild along the "/"-separated names; null at the first name not found.
    static DOMElement* GetPathChild(const DOMElement* element, const char* path);

    // The direct texts joined with one blank, trimmed; a marked text is unmarked and its
    // escaping undone.
    static CPkString GetText(const DOMElement* element);
    // GetText of GetChild; "" without such a child.
    static CPkString GetChildText(const DOMElement* element, const char* name);
    // Appends the text, escaped and marked, as a new text child. Nothing for null.
    static void SetText(DOMElement* element, const char* text);
    // The attribute's value, unmarked; "" when it is missing.
    static CPkString GetAttribute(const DOMElement* element, const char* name);
    // The stored (still marked) value read as a truth value (CPkString::ToBool).
    static bool GetAttributeBool(const DOMElement* element, const char* name);
    // Sets the attribute to the marked value. Nothing for null; throws a CPkString for an
    // invalid name.
    static void SetAttribute(DOMElement* element, const char* name, const char* value);

    // A new element appended to parent, with its text set when text is not null. Null for a
    // null parent; throws a CPkString for an invalid name.
    static DOMElement* CreateChild(DOMElement* parent, const char* name, const char* text = nullptr);
    static DOMElement* CreateChild(DOMElement* parent, const char* name, long value);
    // A new element inserted before the child before (appended when before is null).
    static DOMElement* InsertChild(DOMElement* parent, DOMNode* before, const char* name);
    // Copies source with its subtree into target's document and appends it to target;
    // returns the copy, null when either is null.
    static DOMElement* ImportXmlTree(DOMElement* target, const DOMElement* source);

    // Writes node and its subtree to the open file in the fixed layout (see PkXmlPrint.cpp).
    // Throws a CPkString when the file does not take every byte.
    static void PrintFile(CPkFile& file, const DOMNode* node, int level);

    // Escapes the five XML special characters (toXml) or undoes that escaping.
    static CPkString ConvertString(const char* text, bool toXml);
    // The parser's text in code page 1252 ("" for null); characters that 1252 lacks become
    // "?".
    static CPkString FromDOMString(const XMLCh* text);
    // The name of a DOM exception code 1..15, else "unbekannter Fehler".
    static const char* DOMExceptionText(int code);

    // The 64-character fingerprint over the element (unless childrenOnly) and all of its
    // descendants; each character is one of a..z, 0..9.
    static CPkString CreateFingerPrint(const DOMElement* element, bool childrenOnly);
    // The unmarked "fingerprint" attribute of the file's root; throws as ParseXmlFile.
    static void GetFingerPrint(const char* path, CPkString& out);

    // Verbose mode logs every text conversion on standard output.
    static void setVerbose(bool verbose);
    static bool Verbose();
    // Formatter output: writes the bytes to standard output.
    static void writeChars(const unsigned char* text, unsigned long length);

protected:
    static CPkString PellEncode(const char* text);
    static CPkString PellDecode(const char* text);
    // Adds the text (repeated to 64 characters) byte by byte to the 64-byte accumulator.
    static void AddToFingerPrint(unsigned char* accumulator, const char* text);
};

// Frees the document of a tree from ParseXmlFile or CreateXmlTree when the scope ends.
class CPkXmlTreeGuard {
public:
    explicit CPkXmlTreeGuard(const xercesc::DOMNode* node) : m_pNode(node) {}
    ~CPkXmlTreeGuard() { CPkXml::ReleaseTree(m_pNode); }
    CPkXmlTreeGuard(const CPkXmlTreeGuard&) = delete;
    CPkXmlTreeGuard& operator=(const CPkXmlTreeGuard&) = delete;

private:
    const xercesc::DOMNode* m_pNode;
};
