// The input filters' view of the file analysis.
#include <pktools/PkInputFilter.h>

CPkFile::fileType CPkInputFilter::GetFileType(const CPkString& name) {
    CPkFile file(name, CPkFile::read | CPkFile::binary);
    file.Analyse(); // leaves a file that did not open unknown
    return file.FileType();
}
