// The fingerprint of a tree: 64 characters over the names, texts and attributes of every
// element, made to detect that a file was changed after it was fingerprinted.
#include <PkXml/PkXmlAccess.h>

#include <cstring>
#include <xercesc/dom/DOM.hpp>

using namespace xercesc;

namespace {

const int kWidth = 64;
const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";

} // namespace

void CPkXml::AddToFingerPrint(unsigned char* accumulator, const char* text) {
    int length = text ? static_cast<int>(strlen(text)) : 0;
    if (length == 0)
        return;
    // The text repeated until it fills the width: doubling and cutting gives the same bytes.
    for (int i = 0; i < kWidth; ++i)
        accumulator[i] =
            static_cast<unsigned char>(accumulator[i] + static_cast<unsigned char>(text[i % length]));
}

CPkString CPkXml::CreateFingerPrint(const DOMElement* element, bool childrenOnly) {
    unsigned char accumulator[kWidth] = {};
    if (element && !childrenOnly) {
        AddToFingerPrint(accumulator, FromDOMString(element->getTagName()));
        AddToFingerPrint(accumulator, GetText(element));
        const DOMNamedNodeMap* attributes = element->getAttributes();
        for (XMLSize_t i = 0; attributes && i < attributes->getLength(); ++i) {
            AddToFingerPrint(accumulator, FromDOMString(attributes->item(i)->getNodeName()));
            AddToFingerPrint(accumulator, FromDOMString(attributes->item(i)->getNodeValue()));
        }
    }
    for (const DOMElement* child = element ? element->getFirstElementChild() : nullptr; child;
         child = child->getNextElementSibling())
        AddToFingerPrint(accumulator, CreateFingerPrint(child, false));
    char print[kWidth + 1] = {};
    for (int i = 0; i < kWidth; ++i)
        print[i] = kDigits[accumulator[i] % 36];
    return CPkString(print);
}
