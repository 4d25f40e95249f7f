// Building trees: new documents, new and inserted elements, imported subtrees.
#include <PkXml/PkXmlAccess.h>

#include <xercesc/dom/DOM.hpp>

#include "PkXmlText.h"

using namespace xercesc;

namespace {

// Turns the DOMException for an invalid name into a thrown CPkString through ThrowDomError; parent
// must not be null, which both callers check first.
DOMElement* NewElement(DOMElement* parent, const char* name) {
    try {
        return parent->getOwnerDocument()->createElement(pkxml::CXmlChars(name));
    } catch (const DOMException& e) {
        pkxml::ThrowDomError(e.code);
    }
}

} // namespace

CPkXml::DOMElement* CPkXml::CreateXmlTree(const char* rootName) {
    // The feature name "Core" as XMLCh characters, because the registry takes a wide string.
    static const XMLCh core[] = {chLatin_C, chLatin_o, chLatin_r, chLatin_e, chNull};
    try {
        DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(core);
        // An invalid root name makes createDocument throw a DOMException, which yields null
        // instead of a message; the caller owns the new document through the returned root.
        DOMDocument* document = implementation->createDocument(nullptr, pkxml::CXmlChars(rootName), nullptr);
        return document->getDocumentElement();
    } catch (const DOMException&) {
        return nullptr;
    }
}

void CPkXml::ReleaseTree(const DOMNode* node) {
    if (!node)
        return;
    // A document node has no owner document, so it is taken as its own; this lets ReleaseTree
    // accept both a root element and a document.
    const DOMDocument* document = node->getNodeType() == DOMNode::DOCUMENT_NODE
                                      ? static_cast<const DOMDocument*>(node)
                                      : node->getOwnerDocument();
    if (document)
        const_cast<DOMDocument*>(document)->release();
}

CPkXml::DOMElement* CPkXml::CreateChild(DOMElement* parent, const char* name, const char* text) {
    if (!parent)
        return nullptr;
    DOMElement* child = NewElement(parent, name);
    // The element is created in parent's own document, so appendChild never meets a node from
    // another document.
    parent->appendChild(child);
    if (text)
        SetText(child, text);
    return child;
}

CPkXml::DOMElement* CPkXml::CreateChild(DOMElement* parent, const char* name, long value) {
    return CreateChild(parent, name, static_cast<const char*>(CPkString(value)));
}

CPkXml::DOMElement* CPkXml::InsertChild(DOMElement* parent, DOMNode* before, const char* name) {
    if (!parent)
        return nullptr;
    DOMElement* child = NewElement(parent, name);
    try {
        parent->insertBefore(child, before);
    } catch (const DOMException& e) {
        pkxml::ThrowDomError(e.code); // before is no child of parent
    }
    return child;
}

CPkXml::DOMElement* CPkXml::ImportXmlTree(DOMElement* target, const DOMElement* source) {
    if (!target || !source)
        return nullptr;
    // A node of another document cannot be appended directly, so it is deep-copied (true) into
    // target's document first; source stays in its own document unchanged.
    DOMNode* copy = target->getOwnerDocument()->importNode(source, true);
    target->appendChild(copy);
    return static_cast<DOMElement*>(copy);
}
