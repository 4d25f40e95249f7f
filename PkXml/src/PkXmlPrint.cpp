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
    static CPkString Escaped(const XMLCh* text) { return CPkXml::ConvertString(CPkXml::FromDOMString(text), true); }

    CPkFile& m_File;
};

void CPrinter::Put(const char* text) {
    long length = static_cast<long>(strlen(text));
    if (m_File.Write(text, length) != length)
        throw CPkString("XML Fehler: ") + m_File.FileName() + ":\nDatei kann nicht geschrieben werden\n";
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
    CPkString name = Escaped(element->getTagName());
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
        CPkString value = pkxml::PellDecoded(CPkXml::FromDOMString(attribute->getNodeValue()));
        Put(CPkString(" ") + Escaped(attribute->getNodeName()) + " = \"" + CPkXml::ConvertString(value, true) + "\"");
    }
}

void CPrinter::Text(const DOMNode* node) {
    CPkString text = Escaped(node->getNodeValue());
    // A marked text was escaped before it was marked, so it is written as it decodes.
    text = pkxml::PellDecoded(text.Trim());
    if (!text.IsEmpty())
        Put(text);
}

void CPrinter::CData(const DOMNode* node, int level) {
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
