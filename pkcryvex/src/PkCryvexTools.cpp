// The operations of CPkCryvex that work without a key file dialog: the producer of
// key files, the tools and the service side. They report by their result only.
#include "PkCryvexCodes.h"
#include "PkCryvexEngine.h"
#include "PkCryvexFiles.h"
#include "PkCryvexOutput.h"
#include "PkPackedHeader.h"
#include <new>
#include <pkcryvex/PkCryvex.h>
#include <pktools/PkFile.h>

namespace {

// Every input in this file is opened with these flags, while outputs go through CPkCryvexOutput
// instead.
const int kReadBinary = CPkFile::read | CPkFile::binary;

// Runs one engine step from the named input into the named output, which replaces
// its target only when the step succeeded.
template <typename Step> int RunFileToFile(const char* input, const char* output, bool ownerOnly, Step step) {
    // A null path on either side stops the call before anything is opened or created.
    if (!input || !output)
        return PKCV_NULL_FILE;
    try {
        std::unique_ptr<CPkFile> in = PkOpenFile(input, kReadBinary);
        // The output object is built even when the input failed to open. Every return before
        // Publish leaves the target as it was.
        CPkCryvexOutput out(output, ownerOnly);
        if (!in || !out.File())
            return PKCV_NULL_FILE;
        // A nonzero code from the step is returned unchanged and skips Finish and Publish.
        if (int code = step(in.get(), out.File()))
            return code;
        // The && evaluates Finish first and calls Publish only if Finish succeeded. A failure of
        // either one is reported as PKCV_WRITE_FAILED.
        return out.Finish() && out.Publish() ? PKCV_OK : PKCV_WRITE_FAILED;
    } catch (const std::bad_alloc&) {
        // Only allocation failures are turned into a code here. Any other exception leaves the
        // function.
        return PKCV_NO_BUFFERS;
    }
}

} // namespace

// Each CPkCryvex owns one engine, which all of its calls below share.
CPkCryvex::CPkCryvex(bool silent) : m_bSilent(silent), m_pEngine(std::make_unique<CPkCryvexEngine>(128)) {}

CPkCryvex::~CPkCryvex() = default;

int CPkCryvex::CompressAndEncryptKeyfile(const char* plainKeyFile, const char* encryptedKeyFile,
                                         const char* login) {
    // The encrypted key file is written with ownerOnly false. The decrypted form below is
    // owner-only because it holds the plain keys.
    return RunFileToFile(plainKeyFile, encryptedKeyFile, false, [&](CPkFile* in, CPkFile* out) {
        return m_pEngine->EncryptKeyFile(in, out, login);
    });
}

int CPkCryvex::DecryptKeyfile(const char* encryptedKeyFile, const char* plainKeyFile, const char* login) {
    return RunFileToFile(encryptedKeyFile, plainKeyFile, true, [&](CPkFile* in, CPkFile* out) {
        return m_pEngine->DecryptKeyFile(in, out, login);
    });
}

int CPkCryvex::PackWithKey(const char* input, const char* output, const char* login, const char* keyText,
                           long keyNumber, const char* extraLine) {
    return RunFileToFile(input, output, false, [&](CPkFile* in, CPkFile* out) {
        // The service side passes an empty string as the engine's third argument and gives the key
        // text and number directly, so no key file is involved.
        return m_pEngine->Pack(in, out, "", keyText, keyNumber, login, extraLine);
    });
}

int CPkCryvex::UnpackWithKey(const char* input, const char* output, const char* login, const char* keyText) {
    return RunFileToFile(input, output, false, [&](CPkFile* in, CPkFile* out) {
        return m_pEngine->Unpack(in, out, keyText, login);
    });
}

int CPkCryvex::ReadPackedHeader(const char* packedFile, long& keyNumber, CPkString& login) {
    // A null path is replaced by an empty one before PkOpenFile sees it. A failed open gives
    // PKCV_NULL_FILE.
    std::unique_ptr<CPkFile> in = PkOpenFile(packedFile ? packedFile : "", kReadBinary);
    if (!in)
        return PKCV_NULL_FILE;
    CPkPackedHeader header;
    // Only the first four header lines are read. On failure keyNumber and login keep their old
    // values.
    if (int code = PkReadPackedHeader(*in, header))
        return code;
    keyNumber = header.nKeyNumber;
    login = header.login.c_str();
    return PKCV_OK;
}
