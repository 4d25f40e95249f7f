// The delimited reader with settings taken from the first input bytes: separator,
// encloser, escape, header, skip, cache, index and the repair protocol with a hook that
// repairs, skips and gives up in turn.
#include <pktools/pktools.h>

#include "FuzzReaderInput.h"

namespace {

int g_nRepairs = 0;
int g_nExtra = 0;

int Repair(const CPkString&, CPkString& record, int& extra) {
    record += ";x";
    extra = g_nExtra;
    return ++g_nRepairs % 3;
}

// Corrects once per repair, then gives up (a hook that never gives up loops by its own choice).
int g_nCorrections = 0;
int CorrectOnce(CPkString& record) {
    record = "a";
    return g_nCorrections++ % 2 == 0;
}

char Pick(uint8_t byte, char usual) {
    static const char kCandidates[] = {';', ',', '\t', '"', '\'', '\\', '|', '\n'};
    return byte < 128 ? usual : byte < 192 ? kCandidates[byte % 8] : static_cast<char>(byte);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6)
        return 0;
    uint8_t flags = data[3];
    CPkInputFilterTextVar reader(Pick(data[0], ';'), data[1] % 5 == 0 ? 0 : Pick(data[1], '"'),
                                 Pick(data[2], '\\'));
    reader.Skip(data[4] % 4);
    reader.SetFirstRowHasNames(flags & 1);
    reader.NoCache(flags & 2);
    if (flags & 4) {
        CPkInterActive::SetRepairRecord(Repair);
        CPkInterActive::SetCorrectRepair(CorrectOnce);
        reader.ReportWrongInput(true);
        g_nExtra = static_cast<int8_t>(data[5]) * 3;
    }
    if (flags & 8)
        reader.CharSet(CPkFile::ascii);
    std::string path = fuzz::WriteInput(data + 6, size - 6);
    fuzz::Drive(reader, path);
    if (flags & 16) {
        reader.CreateIndexFile(nullptr);
        reader.AbsoluteRow(1);
        reader.AbsoluteRow(0);
    }
    if (flags & 32) {
        reader.NumCols(data[5] % 6);
        fuzz::Drive(reader, "");
    }
    CPkInterActive::SetRepairRecord(nullptr);
    CPkInterActive::SetCorrectRepair(nullptr);
    return 0;
}
