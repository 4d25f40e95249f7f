#pragma once
// Parsing a file into a document owned by the caller.
#include <xercesc/dom/DOMDocument.hpp>

namespace pkxml {

// Parses the file without validation and without loading anything from outside it.
// Returns the document (the caller releases it); its root may be missing. Throws a
// CPkString with the path and the reason when the file cannot be read or parsed.
xercesc::DOMDocument* ParseDocument(const char* path);

} // namespace pkxml
