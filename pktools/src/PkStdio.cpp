#include <pktools/PkFile.h>

CPkFile CPkStdio::StdIn;
CPkFile CPkStdio::StdOut;
CPkFile CPkStdio::StdErr;

// Defined after the three files, so it runs after their construction.
bool CPkStdio::s_bBound = CPkStdio::Bind();

bool CPkStdio::Bind() {
    StdIn.AttachStandardStream(0, CPkFile::read | CPkFile::text, "stdin");
    StdOut.AttachStandardStream(1, CPkFile::write | CPkFile::text, "stdout");
    StdErr.AttachStandardStream(2, CPkFile::write | CPkFile::text, "stderr");
    return true;
}
