// PrintFile: the fixed layout of a written document.
//
//   <?xml version="1.0" encoding="iso-8859-1" ?>
//   <a x = "1">
//     <b>t</b>
//   </a>
//
// Every element starts a new line, indented by two blanks a level; an element with only
// text keeps start tag, text and end tag on one line. Texts and attribute values are
// written escaped and unmarked; whitespace-only texts are dropped, so a written document
// parses back to the same elements, texts and attributes.
#include <PkXml/PkXmlAccess.h>

#include <cstring>
#include <pktools/PkFile.h>
#include <string>
#include <xercesc/dom/DOM.hpp>

#include "PkXmlText.h"

using namespace xercesc;

namespace {

class CPrinter {
public:
    explicit CPrinter(CPkFile& file) : m_File(file) {}

    void Node(const DOMNode* node, int level);

private:
    void Document(const DOMNode* node, int level);
    void Element(const DOMElement* element, int level);
    void Attributes(const DOMElement* element);
    void Text(const DOMNode* node);
    void CData(const DOMNode* node, int level);
    void ProcessingInstruction(const DOMNode* node);
    void Comment(const DOMNode* node, int level);
    void Children(const DOMNode* node, int level);

    void Put(const char* text);
    void NewLine(int level) { Put(("\n" + std::string(2 * level, ' ')).c_str()); }
    CPkString Name(const XMLCh* name) const;
    static CPkString Escaped(const XMLCh* text);
    static CPkString Unmarked(const XMLCh* text, bool escapedWhenMarked);
    static bool Representable(const XMLCh* text);

    CPkFile& m_File;
};

// A control character (other than tab and line ends) has no form in an XML 1.0 file, not
// even as a reference; writing it would leave a file that no parser reads.
void CPrinter::Put(const char* text) {
    for (const char* p = text; *p; ++p) {
        if (static_cast<unsigned char>(*p) < 0x20 && *p != '\t' && *p != '\n' && *p != '\r') {
            CPkString reason;
            reason.Format(":\nSteuerzeichen 0x%02X ist in XML 1.0 nicht darstellbar\n", *p);
            throw CPkString("XML Fehler: ") + m_File.FileName() + reason;
        }
    }
    long length = static_cast<long>(strlen(text));
    if (m_File.Write(text, length) != length)
        throw CPkString("XML Fehler: ") + m_File.FileName() + ":\nDatei kann nicht geschrieben werden\n";
}

// Characters that 1252 lacks are written as character references, so that a file read
// from UTF-8 keeps them although the written file is declared "iso-8859-1".
CPkString CPrinter::Escaped(const XMLCh* text) {
    std::string out;
    pkxml::ForEachCp1252(
        text,
        [&](char c) {
            const char* entity = pkxml::EntityFor(c);
            entity ? out += entity : out += c;
        },
        [&](unsigned long codePoint) { out += "&#" + std::to_string(codePoint) + ";"; });
    return CPkString(out.c_str());
}

// The written form of a text or value: a marked one is decoded (and escaped unless it was
// escaped before it was marked, as SetText does); any other one is escaped now.
CPkString CPrinter::Unmarked(const XMLCh* text, bool escapedWhenMarked) {
    CPkString stored = CPkXml::FromDOMString(text);
    if (!pkxml::IsPellMarked(stored.Trim()))
        return Escaped(text);
    CPkString decoded = pkxml::PellDecoded(stored);
    return escapedWhenMarked ? decoded : CPkXml::ConvertString(decoded, true);
}

bool CPrinter::Representable(const XMLCh* text) {
    bool all = true;
    pkxml::ForEachCp1252(
        text, [](char) {}, [&](unsigned long) { all = false; });
    return all;
}

// A name cannot be written as references; one that 1252 cannot hold stops the print.
CPkString CPrinter::Name(const XMLCh* name) const {
    if (!Representable(name))
        throw CPkString("XML Fehler: ") + m_File.FileName() + ":\nName " + CPkXml::FromDOMString(name) +
            " ist in iso-8859-1 nicht darstellbar\n";
    return CPkXml::FromDOMString(name);
}

void CPrinter::Node(const DOMNode* node, int level) {
    switch (node->getNodeType()) {
    case DOMNode::DOCUMENT_NODE:
        return Document(node, level);
    case DOMNode::ELEMENT_NODE:
        return Element(static_cast<const DOMElement*>(node), level);
    case DOMNode::TEXT_NODE:
        return Text(node);
    case DOMNode::CDATA_SECTION_NODE:
        return CData(node, level);
    case DOMNode::PROCESSING_INSTRUCTION_NODE:
        return ProcessingInstruction(node);
    case DOMNode::COMMENT_NODE:
        return Comment(node, level);
    case DOMNode::ENTITY_REFERENCE_NODE:
        return Children(node, level + 1);
    default:
        return;
    }
}

void CPrinter::Children(const DOMNode* node, int level) {
    for (const DOMNode* child = node->getFirstChild(); child; child = child->getNextSibling())
        Node(child, level);
}

void CPrinter::Document(const DOMNode* node, int level) {
    Put("<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>");
    Children(node, level);
    Put("\n");
}

void CPrinter::Element(const DOMElement* element, int level) {
    CPkString name = Name(element->getTagName());
    NewLine(level);
    Put(CPkString("<") + name);
    Attributes(element);
    if (!element->hasChildNodes()) {
        Put("/>");
        return;
    }
    Put(">");
    Children(element, level + 1);
    if (element->getFirstElementChild())
        NewLine(level);
    Put(CPkString("</") + name + ">");
}

void CPrinter::Attributes(const DOMElement* element) {
    const DOMNamedNodeMap* attributes = element->getAttributes();
    for (XMLSize_t i = 0; attributes && i < attributes->getLength(); ++i) {
        const DOMNode* attribute = attributes->item(i);
        Put(CPkString(" ") + Name(attribute->getNodeName()) + " = \"" +
            Unmarked(attribute->getNodeValue(), false) + "\"");
    }
}

void CPrinter::Text(const DOMNode* node) {
    CPkString text = Unmarked(node->getNodeValue(), true);
    if (!text.Trim().IsEmpty())
        Put(text);
}

void CPrinter::CData(const DOMNode* node, int level) {
    // A section cannot hold references, so content that 1252 cannot hold is written as text.
    if (!Representable(node->getNodeValue()))
        return Put(Escaped(node->getNodeValue()));
    // The content of a section is not parsed, so it is written as it is; a "]]>" inside
    // it is split across two sections.
    CPkString text = CPkXml::FromDOMString(node->getNodeValue());
    text.Replace("]]>", "]]]]><![CDATA[>");
    NewLine(level);
    Put(CPkString("<![CDATA[") + text + "]]>");
}

void CPrinter::ProcessingInstruction(const DOMNode* node) {
    Put(CPkString("\n<?") + CPkXml::FromDOMString(node->getNodeName()) + " " +
        CPkXml::FromDOMString(node->getNodeValue()) + "?>\n");
}

void CPrinter::Comment(const DOMNode* node, int level) {
    NewLine(level);
    Put(CPkString("<!--") + CPkXml::FromDOMString(node->getNodeValue()) + "-->");
}

} // namespace

void CPkXml::PrintFile(CPkFile& file, const DOMNode* node, int level) {
    if (node)
        CPrinter(file).Node(node, level);
}
