#include "PkKeyRows.h"
#include "PkPackedHeader.h"
#include <cstdlib>
#include <pktools/PkFile.h>

namespace {

const int kHeaderLines = 4;

} // namespace

CPkKeyRows::CPkKeyRows(CPkFile& keyFile) : m_Reader(';', 0, 0) {
    m_Reader.UseFile(&keyFile);
    m_Reader.Skip(kHeaderLines);
}

CPkString CPkKeyRows::Column(int col) {
    CPkString value;
    m_Reader.Value(col, value);
    return value;
}

long CPkKeyRows::Number() {
    return std::atol(Column(0));
}
CPkString CPkKeyRows::Key() {
    return Column(1);
}
CPkString CPkKeyRows::Status() {
    return Column(2);
}

CPkChosenKey CPkKeyRows::Chosen() {
    return {Key(), Number(), m_Reader.getActPosInFile()};
}

bool PkMarkKeyUsed(CPkFile& keyFile, __int64 rowStart) {
    std::string line;
    if (keyFile.Seek(rowStart, CPkFile::begin) != rowStart || !PkReadLine(keyFile, line))
        return false;
    // The status letter is the last character before the line end, whether the line
    // ends in LF, CR LF or (the last line) in nothing at all.
    std::string::size_type status = line.find_last_not_of("\r\n");
    if (status == std::string::npos)
        return false;
    line[status] = 'U';
    if (keyFile.Seek(rowStart, CPkFile::begin) != rowStart)
        return false;
    long n = static_cast<long>(line.size());
    bool written = keyFile.Write(line.data(), n, true) == n;
    keyFile.Flush();
    return written;
}
