// Element texts and attribute values, escaped and "Pell"-marked on the way in.
#include <PkXml/PkXmlAccess.h>

#include <xercesc/dom/DOM.hpp>

#include "PkXmlText.h"

using namespace xercesc;

namespace {

bool IsText(const DOMNode* node) {
    return node->getNodeType() == DOMNode::TEXT_NODE || node->getNodeType() == DOMNode::CDATA_SECTION_NODE;
}

// The direct texts joined with one blank, trimmed.
CPkString JoinedText(const DOMElement* element) {
    CPkString joined;
    bool first = true;
    for (const DOMNode* node = element->getFirstChild(); node; node = node->getNextSibling()) {
        if (!IsText(node))
            continue;
        if (!first)
            joined += " ";
        joined += CPkXml::FromDOMString(node->getNodeValue());
        first = false;
    }
    return joined.Trim();
}

} // namespace

CPkString CPkXml::GetText(const DOMElement* element) {
    if (!element)
        return CPkString();
    CPkString stored = JoinedText(element);
    // Only a marked text was escaped by SetText; the parser has already resolved the
    // references of any other text, and undoing them again would turn "&amp;lt;" into "<".
    if (!pkxml::IsPellMarked(stored))
        return stored;
    return ConvertString(PellDecode(stored), false);
}

CPkString CPkXml::GetChildText(const DOMElement* element, const char* name) {
    return GetText(GetChild(element, name));
}

void CPkXml::SetText(DOMElement* element, const char* text) {
    if (!element)
        return;
    CPkString marked = PellEncode(ConvertString(text ? text : "", true));
    element->appendChild(element->getOwnerDocument()->createTextNode(pkxml::CXmlChars(marked)));
}

CPkString CPkXml::GetAttribute(const DOMElement* element, const char* name) {
    if (!element || !name)
        return CPkString();
    return PellDecode(FromDOMString(element->getAttribute(pkxml::CXmlChars(name))));
}

bool CPkXml::GetAttributeBool(const DOMElement* element, const char* name) {
    if (!element || !name)
        return false;
    return FromDOMString(element->getAttribute(pkxml::CXmlChars(name))).ToBool();
}

void CPkXml::SetAttribute(DOMElement* element, const char* name, const char* value) {
    if (!element)
        return;
    try {
        element->setAttribute(pkxml::CXmlChars(name), pkxml::CXmlChars(PellEncode(value ? value : "")));
    } catch (const DOMException& e) {
        pkxml::ThrowDomError(e.code);
    }
}
