// Packing: the first free key of the key file encrypts the order file. The key is
// marked used only once the packed file is complete on the disk, and the packed file
// appears under its name only once the key file holds that mark, so a key is never
// used for two files and never lost to a failure before the file was made.
#include "PkCryvexCodes.h"
#include "PkCryvexEngine.h"
#include "PkCryvexFailures.h"
#include "PkCryvexFiles.h"
#include "PkCryvexOutput.h"
#include "PkKeyRows.h"
#include "PkWaitCursor.h"
#include <pkcryvex/PkCryvex.h>
#include <pkcryvex/PkCryvexException.h>
#include <pkcryvex/PkPackStream.h>
#include <pktools/PkCp1252.h>
#include <pktools/PkFile.h>

namespace {

const char* kKeyFileUnreadable = "Fehler beim Lesen der Schlüsseldatei!"_cp;
const char* kNoFreeKey = "kein gültiger Schlüssel vorhanden!"_cp;

CPkChosenKey FirstFreeKey(CPkKeyRows& rows) {
    if (!rows.First())
        CPkCryvexException::Throw("%s", kKeyFileUnreadable);
    while (rows.Status() != "F")
        if (!rows.Next())
            CPkCryvexException::Throw("%s", kNoFreeKey);
    return rows.Chosen();
}

} // namespace

void CPkCryvex::DoIt(const CPkString& input, CPkCryvexOutput& output, const CPkString& third,
                     const CPkString& login, const char* keyText, long keyNumber, const char* extraLine) {
    std::unique_ptr<CPkFile> in = PkOpenFile(input, CPkFile::read | CPkFile::binary);
    if (!in)
        PkThrowOpenFailed(input);
    if (!output.File())
        PkThrowOpenFailed(output.Target().c_str());
    if (int code = m_pEngine->Pack(in.get(), output.File(), third, keyText, keyNumber, login, extraLine))
        PkThrowCode(code);
    if (!output.Finish())
        PkThrowCode(PKCV_WRITE_FAILED);
}

bool CPkCryvex::Pack(const CPkString& input, const CPkString& output, const CPkString& third,
                     const CPkString& login, CPkString& keyFilePath, const char* extraLine) {
    return PackWith(output, login, keyFilePath,
                    [&](CPkCryvexOutput& packed, const char* keyText, long keyNumber) {
                        DoIt(input, packed, third, login, keyText, keyNumber, extraLine);
                    });
}

bool CPkCryvex::PackStream(CPkPackStream& stream, const CPkString& output, const CPkString& third,
                           const CPkString& login, CPkString& keyFilePath, const char* extraLine) {
    if (int code = stream.Finish())
        PkThrowCode(code);
    return PackWith(output, login, keyFilePath,
                    [&](CPkCryvexOutput& packed, const char* keyText, long keyNumber) {
                        if (!packed.File())
                            PkThrowOpenFailed(packed.Target().c_str());
                        if (int code = m_pEngine->PackCompressed(stream.Compressed(), packed.File(), third,
                                                                 keyText, keyNumber, login, extraLine))
                            PkThrowCode(code);
                        if (!packed.Finish())
                            PkThrowCode(PKCV_WRITE_FAILED);
                    });
}

bool CPkCryvex::PackWith(const CPkString& output, const CPkString& login, CPkString& keyFilePath,
                         const PackStep& step) {
    CPkWaitCursor busy;
    // Without a login name there is no key to pack with; an empty result would look
    // like a packed file.
    if (login.IsEmpty())
        PkThrowCode(PKCV_EMPTY_PARAMETER);
    std::unique_ptr<CPkFile> keyFile(GetKeyFile(login, keyFilePath));
    if (!keyFile)
        return false;
    CPkKeyRows rows(*keyFile);
    ShowKeyFileStatistics(keyFilePath, rows.Filter());
    CPkChosenKey key = FirstFreeKey(rows);
    PkRequireWritableKeyFile(keyFilePath);
    CPkCryvexOutput packed(output, false);
    step(packed, key.key, key.nNumber);
    MarkAndStoreKey(*keyFile, key.n64RowStart, keyFilePath, login);
    if (!packed.Publish())
        PkThrowOpenFailed(output);
    return true;
}
