#pragma once
// Helpers of the XML library tests: documents written to real files and parsed back, and
// a readable picture of a tree to compare two trees with.
#include <PkXml/PkXml.h>

#include <algorithm>
#include <string>
#include <vector>
#include <xercesc/dom/DOM.hpp>

#include "../../pktools/tests/PkTestTempDir.h"
#include "../src/PkXmlText.h"

// Exposes the protected marking and fingerprint steps to the tests.
class CPkXmlTestAccess : public CPkXml {
public:
    using CPkXml::AddToFingerPrint;
    using CPkXml::PellDecode;
    using CPkXml::PellEncode;
};

// A parsed document that frees itself.
class CParsedXml {
public:
    CParsedXml(const CPkTestTempDir& dir, const std::string& bytes, const std::string& name = "doc.xml")
        : m_Path(dir / name) {
        CPkTestTempDir::WriteBytes(m_Path, bytes);
        m_pRoot = CPkXml::ParseXmlFile(m_Path.c_str());
    }
    ~CParsedXml() { CPkXml::ReleaseTree(m_pRoot); }
    CParsedXml(const CParsedXml&) = delete;
    CParsedXml& operator=(const CParsedXml&) = delete;

    xercesc::DOMElement* Root() const { return m_pRoot; }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
    xercesc::DOMElement* m_pRoot = nullptr;
};

// The message a call throws as CPkString; "" when it throws nothing.
template <class Call> std::string ThrownMessage(Call call) {
    try {
        call();
    } catch (const CPkString& message) {
        return static_cast<const char*>(message);
    }
    return "";
}

// Name, sorted attributes and text of every element, nested in brackets.
inline std::string TreePicture(const xercesc::DOMElement* element) {
    std::string picture = static_cast<const char*>(CPkXml::FromDOMString(element->getTagName()));
    std::vector<std::string> attributes;
    const xercesc::DOMNamedNodeMap* map = element->getAttributes();
    for (XMLSize_t i = 0; i < map->getLength(); ++i) {
        CPkString name = CPkXml::FromDOMString(map->item(i)->getNodeName());
        attributes.push_back(std::string(name) + "=" +
                             static_cast<const char*>(CPkXml::GetAttribute(element, name)));
    }
    std::sort(attributes.begin(), attributes.end());
    for (const std::string& attribute : attributes)
        picture += " " + attribute;
    picture += " '" + std::string(CPkXml::GetText(element)) + "' [";
    for (auto* child = element->getFirstElementChild(); child; child = child->getNextElementSibling())
        picture += TreePicture(child);
    return picture + "]";
}

// Prints the whole document of element into a text-mode file.
inline void PrintDocument(const xercesc::DOMElement* element, const std::string& path) {
    CPkFile file(path.c_str(), CPkFile::write | CPkFile::create | CPkFile::text);
    CPkXml::PrintFile(file, element->getOwnerDocument(), 0);
}
