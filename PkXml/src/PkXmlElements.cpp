// Finding elements by tag and by slash path.
#include <PkXml/PkXmlAccess.h>

#include <xercesc/dom/DOM.hpp>

#include "PkXmlText.h"

using namespace xercesc;

namespace {

// The first element with the tag among node and its following siblings.
DOMElement* FirstElementFrom(DOMNode* node, const XMLCh* tag) {
    // Text, comment and other nodes are skipped; only element nodes whose name matches exactly,
    // case included, are returned.
    for (; node; node = node->getNextSibling())
        if (node->getNodeType() == DOMNode::ELEMENT_NODE && XMLString::equals(node->getNodeName(), tag))
            return static_cast<DOMElement*>(node);
    return nullptr;
}

} // namespace

CPkXml::DOMElement* CPkXml::GetChild(const DOMElement* element, const char* name) {
    if (!element || !name)
        return nullptr;
    return FirstElementFrom(element->getFirstChild(), pkxml::CXmlChars(name));
}

CPkXml::DOMElement* CPkXml::GetNextChild(const DOMElement* parent, const DOMElement* current,
                                         const char* name) {
    // An empty name finds nothing here, while GetChild searches for the tag "".
    if (!name || !*name)
        return nullptr;
    // With current set, parent is ignored and the search continues after current, so feeding each
    // result back in visits all matching siblings in order.
    DOMNode* start = current ? current->getNextSibling() : parent ? parent->getFirstChild() : nullptr;
    return FirstElementFrom(start, pkxml::CXmlChars(name));
}

CPkXml::DOMElement* CPkXml::GetPathChild(const DOMElement* element, const char* path) {
    CPkStringTokenizer steps(path, '/');
    DOMElement* found = const_cast<DOMElement*>(element);
    // Each "/"-separated token is one step, and a null result stops the loop: with "a/b/c" and no
    // b, null is returned without looking for c.
    for (int i = 0; found && i < steps.NumberOfTokens(); ++i)
        found = GetChild(found, steps[i]);
    return found;
}
