// The plain exported functions. They never throw: every message of the library is written
// to standard error and turned into a result code.
#include <PkXml/PkXmlAccess.h>
#include <PkXml/PkXmlApi.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <pktools/PkException.h>
#include <vector>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLException.hpp>

#include "PkXmlDocumentFile.h"
#include "PkXmlParse.h"
#include "PkXmlQuery.h"
#include "PkXmlText.h"
#include "PkXmlWrapper.h"

using namespace xercesc;
using pkxml::CPkXmlWrapper;

namespace {

void Report(const char* prefix, const char* message) {
    pkxml::WriteToConsole(stderr, CPkString(prefix) + message + "\n");
}

// Runs body and turns anything it throws into PKXML_ERR_MESSAGE, reported after prefix.
template <class Body> int Guarded(const char* prefix, Body body) noexcept {
    // The inner handlers turn each kind of failure into a message on standard error. The outer
    // catch-all keeps anything thrown while reporting (such as a failed string concatenation) from
    // leaving this noexcept function, which would end the program.
    try {
        try {
            return body();
        } catch (const CPkString& message) {
            Report(prefix, message);
        } catch (CPkException* e) {
            CPkExceptionGuard guard(e);
            Report(prefix, e->Message());
        } catch (const DOMException& e) {
            // A DOMException carries only a numeric code, so its text comes from DOMExceptionText,
            // which gives "unbekannter Fehler" for codes outside 1..15.
            Report(prefix, CPkXml::DOMExceptionText(e.code));
        } catch (const XMLException& e) {
            Report(prefix, CPkXml::FromDOMString(e.getMessage()));
        } catch (const std::bad_alloc&) {
            Report(prefix, CPkTools::Message(10));
        }
    } catch (...) {
        // Reporting itself failed (no memory left); the code still tells the caller.
    }
    // Reached only after a handler ran; a result of body is returned from inside the try.
    return PKXML_ERR_MESSAGE;
}

// The values the mode asks for, at most limit of them; total receives how many there are.
int CollectValues(const std::vector<const DOMElement*>& results, int mode, const char* attribute, int limit,
                  std::vector<CPkString>& values, int& total) {
    if (mode == PKXML_MODE_CHILDNAMES) {
        // Child names are read from exactly one element, because with two matches the names of
        // different parents would mix; this is refused before any value is collected.
        if (results.size() > 1)
            return PKXML_ERR_NAMES_AMBIGUOUS;
        total = 0;
        // Every child is counted but only the first limit names are kept, so total reports the
        // real number for the TOO_MANY check in Get. For example, 5 children with limit 3 keep 3
        // names and total 5.
        for (const DOMElement* child = results[0]->getFirstElementChild(); child;
             child = child->getNextElementSibling())
            if (total++ < limit)
                values.push_back(CPkXml::FromDOMString(child->getTagName()));
        return PKXML_OK;
    }
    // Checked only after the child-names case, so an unknown mode is refused before any text or
    // attribute is read.
    if (mode != PKXML_MODE_TEXT && mode != PKXML_MODE_ATTRIBUTE)
        return PKXML_ERR_MODE;
    total = static_cast<int>(results.size());
    // One value per element found, at most limit of them; a null attribute name asks for the
    // attribute named "", which GetAttribute gives as "" when missing.
    for (int i = 0; i < total && i < limit; ++i)
        values.push_back(mode == PKXML_MODE_TEXT
                             ? CPkXml::GetText(results[i])
                             : CPkXml::GetAttribute(results[i], attribute ? attribute : ""));
    return PKXML_OK;
}

// Copies the values with their NUL; a missing buffer holds nothing.
int CopyValues(const std::vector<CPkString>& values, char** buffers, int length) {
    bool allEmpty = true;
    for (size_t i = 0; i < values.size(); ++i) {
        // values never has more entries than count, and count is 0 when buffers is null, so
        // buffers is only indexed below count. A value fits only when its length is below length,
        // leaving room for the NUL: with length 8 a 7-character value fits and an 8-character one
        // gives TOO_LONG.
        if (!buffers[i] || values[i].GetLength() >= length)
            return PKXML_ERR_TOO_LONG;
        // GetLength() + 1 copies the terminating NUL too.
        memcpy(buffers[i], static_cast<const char*>(values[i]), values[i].GetLength() + 1);
        allEmpty = allEmpty && values[i].IsEmpty();
    }
    // ALL_EMPTY needs at least one copied value and every one of them empty; copying no values at
    // all gives OK.
    return allEmpty && !values.empty() ? PKXML_ERR_ALL_EMPTY : PKXML_OK;
}

int Get(const CPkXmlWrapper& handle, const char* query, int mode, const char* attribute, char** buffers,
        int count, int length) {
    std::vector<const DOMElement*> results;
    int rc = pkxml::EvaluateQuery(handle.Root(), query, results);
    if (rc != PKXML_OK)
        return rc;
    std::vector<CPkString> values;
    int total = 0;
    // A null buffer array or a negative count becomes 0, so nothing is copied and any match at all
    // ends in TOO_MANY.
    count = buffers ? std::max(count, 0) : 0;
    if ((rc = CollectValues(results, mode, attribute, count, values, total)) != PKXML_OK)
        return rc;
    // TOO_LONG is returned at once; ALL_EMPTY stays in rc and is only returned when no TOO_MANY
    // overrides it.
    if ((rc = CopyValues(values, buffers, length)) == PKXML_ERR_TOO_LONG)
        return rc;
    // The buffers are already filled as far as they reach, e.g. 4 matches and 3 buffers fill 3 and
    // return TOO_MANY.
    if (total > count)
        return PKXML_ERR_TOO_MANY;
    // Success returns the number of values, e.g. 2 matched elements give 2, and no match gives 0.
    return rc == PKXML_OK ? total : rc;
}

// Parses the file and runs body on its document and root; messages go to standard error
// as they are.
template <class Body> int WithParsedFile(const char* path, Body body) noexcept {
    // Checked outside Guarded, so a missing path gives NO_FILE and writes nothing to standard
    // error.
    if (!path || !*path)
        return PKXML_ERR_NO_FILE;
    return Guarded("", [&] {
        DOMDocument* document = pkxml::ParseDocument(path);
        // The guard releases the document on every way out of the lambda, including a missing root
        // and a throw from body.
        CPkXmlTreeGuard guard(document);
        DOMElement* root = document ? document->getDocumentElement() : nullptr;
        return root ? body(document, root) : PKXML_ERR_NO_RESULT;
    });
}

} // namespace

extern "C" int PkXmlCreateHandle(const char* path, void** handle, void* /*reserved*/) {
    // Cleared first, so the caller sees null after every failure, the path check included.
    if (handle)
        *handle = nullptr;
    if (!path || !*path)
        return PKXML_ERR_NO_FILE;
    if (!handle)
        return PKXML_ERR_NO_HANDLE;
    // Parser messages already start with "XML ...", so no prefix is added here, unlike in
    // PkXmlGet.
    return Guarded("", [&] {
        DOMDocument* document = pkxml::ParseDocument(path);
        if (!document || !document->getDocumentElement()) {
            // A parsed document without a root element is released here, because no handle will
            // hold it.
            CPkXml::ReleaseTree(document);
            return PKXML_ERR_NO_RESULT;
        }
        *handle = new (std::nothrow) CPkXmlWrapper(document);
        // With nothrow new an allocation failure yields its own code instead of a bad_alloc
        // report; the document is released because nothing else refers to it.
        if (!*handle) {
            document->release();
            return PKXML_ERR_HANDLE_ALLOC;
        }
        return PKXML_OK;
    });
}

extern "C" void PkXmlFreeHandle(void* handle) {
    // Deleting null does nothing, which gives the documented handling of a null handle.
    delete static_cast<CPkXmlWrapper*>(handle);
}

extern "C" int PkXmlGet(void* handle, const char* query, int mode, const char* attribute, char** values,
                        int count, int bufferLength) {
    if (!handle)
        return PKXML_ERR_NO_HANDLE;
    return Guarded("XML Fehler: ", [&] {
        return Get(*static_cast<const CPkXmlWrapper*>(handle), query, mode, attribute, values, count,
                   bufferLength);
    });
}

extern "C" int PkXml(const char* path, const char* query, int mode, const char* attribute, char** values,
                     int count, int bufferLength) {
    void* handle = nullptr;
    // On failure PkXmlCreateHandle leaves handle null, so returning early has nothing to free.
    int rc = PkXmlCreateHandle(path, &handle, nullptr);
    if (rc != PKXML_OK)
        return rc;
    rc = PkXmlGet(handle, query, mode, attribute, values, count, bufferLength);
    PkXmlFreeHandle(handle);
    return rc;
}

extern "C" int PkXmlCreateFingerprint(const char* path) {
    return WithParsedFile(path, [&](DOMDocument* document, DOMElement* root) {
        // The print covers only the root's descendants (childrenOnly), so storing it as an
        // attribute of the root does not change the value it is later checked against.
        CPkString print = CPkXml::CreateFingerPrint(root, true);
        root->setAttribute(pkxml::CXmlChars("fingerprint"), pkxml::CXmlChars(print));
        // WriteDocumentFile throws on failure; Guarded turns that into PKXML_ERR_MESSAGE and the
        // guard still releases the document.
        pkxml::WriteDocumentFile(path, document);
        return PKXML_OK;
    });
}

extern "C" int PkXmlCheckFingerprint(const char* path) {
    return WithParsedFile(path, [&](DOMDocument*, DOMElement* root) {
        // Both sides skip the root itself, so the stored attribute does not feed into the
        // comparison; a missing attribute reads as "", which never equals the 64-character print.
        bool same = CPkXml::GetAttribute(root, "fingerprint") == CPkXml::CreateFingerPrint(root, true);
        return same ? PKXML_OK : PKXML_ERR_FINGERPRINT;
    });
}
