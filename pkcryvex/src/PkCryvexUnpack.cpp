// Unpacking: the key the packed file names is taken from the key file. The result
// appears under its name only when it is complete and the key file holds the mark.
#include "PkCryvexCodes.h"
#include "PkCryvexEngine.h"
#include "PkCryvexFailures.h"
#include "PkCryvexFiles.h"
#include "PkCryvexOutput.h"
#include "PkKeyRows.h"
#include "PkPackedHeader.h"
#include "PkWaitCursor.h"
#include <pkcryvex/PkCryvex.h>
#include <pkcryvex/PkCryvexException.h>
#include <pktools/PkCp1252.h>
#include <pktools/PkFile.h>

namespace {

// The %s is filled with the caller's login, not with the login the packed file names.
const char* kForeignFile = "Die angegebene Datei gehört nicht zu '%s'"_cp;
const char* kNoKeyRows = "Fehler beim Lesen der Eingabedatei.";
const char* kNoMatchingKey = "Es wurde kein passender Schlüssel gefunden!"_cp;

// Throws instead of returning a code. A packed file for another login is refused here, before the
// key file is searched or changed.
CPkPackedHeader ReadHeaderFor(CPkFile& in, const CPkString& login) {
    CPkPackedHeader header;
    if (int code = PkReadPackedHeader(in, header))
        PkThrowCode(code);
    if (header.login != static_cast<const char*>(login))
        CPkCryvexException::Throw(kForeignFile, static_cast<const char*>(login));
    return header;
}

// The key with the number; its status does not matter.
CPkChosenKey KeyNumbered(CPkKeyRows& rows, long keyNumber) {
    // An empty row list and a missing number lead to different messages.
    if (!rows.First())
        CPkCryvexException::Throw("%s", kNoKeyRows);
    // Rows are searched in file order and the first row with the number wins, so later rows with
    // the same number are never reached.
    while (rows.Number() != keyNumber)
        if (!rows.Next())
            CPkCryvexException::Throw("%s", kNoMatchingKey);
    return rows.Chosen();
}

} // namespace

bool CPkCryvex::Unpack(const CPkString& input, const CPkString& output, const CPkString& login,
                       CPkString& keyFilePath) {
    CPkWaitCursor busy;
    // A null key file makes the call return false without throwing, and before the input or output
    // is opened. The tests reach this through a cancelled dialog or an empty path.
    std::unique_ptr<CPkFile> keyFile(GetKeyFile(login, keyFilePath));
    if (!keyFile)
        return false;
    std::unique_ptr<CPkFile> in = PkOpenFile(input, CPkFile::read | CPkFile::binary);
    if (!in)
        PkThrowOpenFailed(input);
    // The output is opened before the header is checked. It appears under its name only at
    // Publish, so any throw below leaves the output path absent.
    CPkCryvexOutput plain(output, false);
    if (!plain.File())
        PkThrowOpenFailed(output);
    CPkPackedHeader header = ReadHeaderFor(*in, login);
    CPkKeyRows rows(*keyFile);
    // The statistics are shown before the key is looked up, so the info dialog appears even when
    // no row has the wanted number.
    ShowKeyFileStatistics(keyFilePath, rows.Filter());
    CPkChosenKey key = KeyNumbered(rows, header.nKeyNumber);
    PkRequireWritableKeyFile(keyFilePath);
    // ReadHeaderFor has moved the file past four lines. The engine's Unpack takes the whole packed
    // file from its start, just as UnpackWithKey hands it over unread.
    in->SeekToBegin();
    if (int code = m_pEngine->Unpack(in.get(), plain.File(), key.key, login))
        PkThrowCode(code);
    if (!plain.Finish())
        PkThrowCode(PKCV_WRITE_FAILED);
    // The key is marked only once the output is complete, and the output is published only after
    // the mark. Because of this order, a failure costs no key and leaves no half file.
    MarkAndStoreKey(*keyFile, key.n64RowStart, keyFilePath, login);
    if (!plain.Publish())
        PkThrowOpenFailed(output);
    return true;
}
