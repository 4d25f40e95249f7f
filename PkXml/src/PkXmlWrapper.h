#pragma once
// CPkXmlWrapper: the handle of the plain functions. It owns a parsed document and frees
// it when destroyed.
#include <xercesc/dom/DOMDocument.hpp>

namespace pkxml {

class CPkXmlWrapper {
public:
    explicit CPkXmlWrapper(xercesc::DOMDocument* document) : m_pDocument(document) {}
    ~CPkXmlWrapper() { m_pDocument->release(); }
    CPkXmlWrapper(const CPkXmlWrapper&) = delete;
    CPkXmlWrapper& operator=(const CPkXmlWrapper&) = delete;

    const xercesc::DOMElement* Root() const { return m_pDocument->getDocumentElement(); }

private:
    xercesc::DOMDocument* m_pDocument;
};

} // namespace pkxml
