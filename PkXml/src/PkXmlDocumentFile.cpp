/*
 * Writes a whole document back to a file through CPkOutputFile: the file is opened for writing,
 * filled by PrintFile from level 0, and then committed. A failure to open or to commit is thrown
 * as a CPkString that names the path.
 */
#include "PkXmlDocumentFile.h"

#include <PkXml/PkXmlAccess.h>

#include <pktools/PkException.h>
#include <pktools/PkOutputFile.h>

namespace pkxml {

void WriteDocumentFile(const char* path, const xercesc::DOMDocument* document) {
    CPkOutputFile file;
    if (!file.Open(path, CPkFile::write | CPkFile::create | CPkFile::text))
        throw CPkString("XML Fehler: ") + path + ":\n" + CPkTools::Message(13) + "\n";
    CPkXml::PrintFile(file, document, 0);
    if (!file.Commit())
        throw CPkString("XML Fehler: ") + path + ":\nDatei kann nicht geschrieben werden\n";
}

} // namespace pkxml
