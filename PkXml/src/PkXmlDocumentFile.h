#pragma once
// Writing a whole document back to a file.
#include <xercesc/dom/DOMDocument.hpp>

namespace pkxml {

// Prints the document (PrintFile, level 0, text mode) into a new file that replaces path
// only when every byte was written; the old file stays as it was otherwise. Throws a
// CPkString when the file cannot be written.
void WriteDocumentFile(const char* path, const xercesc::DOMDocument* document);

} // namespace pkxml
