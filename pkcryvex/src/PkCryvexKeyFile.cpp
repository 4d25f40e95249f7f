// The key file of CPkCryvex: decrypted into a temporary file for choosing and marking a
// key, and written back encrypted through a replacement file, so that the key file on
// the disk is always either the old one or the new one, complete.
#include "PkCryvexCodes.h"
#include "PkCryvexEngine.h"
#include "PkCryvexFailures.h"
#include "PkCryvexFiles.h"
#include "PkCryvexOutput.h"
#include "PkKeyRows.h"
#include <cerrno>
#include <pkcryvex/PkCryvex.h>
#include <pkcryvex/PkCryvexException.h>
#include <pkcryvex/PkCryvexUi.h>
#include <pktools/PkCp1252.h>
#include <pktools/PkFile.h>

namespace {

const char* kCannotOpen = "Die Datei '%s' kann nicht geöffnet werden!"_cp;
const char* kCannotOpenTemp = "Die Datei '%s' kann nicht geöffnet werden (%d)!"_cp;
const char* kCannotCreateTemp = "Fehler beim Erzeugen einer temporären Datei!"_cp;
const char* kChangedMeanwhile = "Die Schlüsseldatei '%s' wurde während der Verarbeitung geändert."_cp;
// Names that another run holds are skipped; this many tries only fail when the
// temporary directory cannot be written at all.
const int kNameTries = 20;

// Creates the file for the decrypted key file, readable by its owner only.
std::string ReserveDecryptedName(const std::string& dir) {
    CPkString name;
    int error = 0;
    for (int i = 0; i < kNameTries; ++i) {
        name = CPkFile::CreateTempName(dir.c_str(), "vlt_");
        if (!name.IsEmpty() && PkReserveFile(name))
            return static_cast<const char*>(name);
        error = errno;
    }
    CPkCryvexException::Throw(kCannotOpenTemp, static_cast<const char*>(name), error);
}

// Removes the decrypted key file unless it was handed on.
class CRemoveUnlessKept {
public:
    explicit CRemoveUnlessKept(const std::string& name) : m_Name(name) {}
    ~CRemoveUnlessKept() {
        if (!m_bKept)
            PkRemoveFile(m_Name.c_str());
    }
    void Keep() { m_bKept = true; }

private:
    std::string m_Name;
    bool m_bKept = false;
};

} // namespace

CPkFile* CPkCryvex::GetKeyFile(const CPkString& login, CPkString& keyFilePath) {
    if (!m_bSilent && !CPkCryvexUi::AskKeyFile(keyFilePath))
        return nullptr;
    if (keyFilePath.IsEmpty())
        return nullptr;
    std::unique_ptr<CPkFile> encrypted = PkOpenFile(keyFilePath, CPkFile::read | CPkFile::binary);
    if (!encrypted || !PkReadWholeFile(keyFilePath, m_KeyFileBytes))
        CPkCryvexException::Throw(kCannotOpen, static_cast<const char*>(keyFilePath));
    std::string name = ReserveDecryptedName(m_pEngine->TempDirectory());
    CRemoveUnlessKept removal(name);
    {
        std::unique_ptr<CPkFile> plain = PkOpenFile(name.c_str(), CPkFile::write | CPkFile::binary);
        if (!plain)
            CPkCryvexException::Throw(kCannotOpenTemp, name.c_str(), errno);
        if (int code = m_pEngine->DecryptKeyFile(encrypted.get(), plain.get(), login))
            PkThrowKeyFileError(code, keyFilePath);
        // Keys lost in a failed write would be lost for good once the file is written back.
        if (!PkSyncFile(*plain, plain->Tell()))
            PkThrowKeyFileError(PKCV_WRITE_FAILED, keyFilePath);
    }
    auto* keyFile = new CPkTempFile(name.c_str(), CPkFile::read | CPkFile::write | CPkFile::binary);
    removal.Keep();
    if (!keyFile->IsOpen()) {
        delete keyFile;
        CPkCryvexException::Throw("%s", kCannotCreateTemp);
    }
    return keyFile;
}

void CPkCryvex::CompressKeyFile(CPkFile& keyFile, const CPkString& keyFilePath, const CPkString& login) {
    keyFile.Flush();
    keyFile.SeekToBegin();
    CPkCryvexOutput encrypted(keyFilePath, false);
    if (!encrypted.File())
        PkThrowOpenFailed(keyFilePath);
    if (int code = m_pEngine->EncryptKeyFile(&keyFile, encrypted.File(), login))
        PkThrowKeyFileError(code, keyFilePath);
    if (!encrypted.Finish())
        PkThrowKeyFileError(PKCV_WRITE_FAILED, keyFilePath);
    // Another run that took a key from this file meanwhile must not lose its mark.
    std::string now;
    if (!PkReadWholeFile(keyFilePath, now) || now != m_KeyFileBytes)
        CPkCryvexException::Throw(kChangedMeanwhile, static_cast<const char*>(keyFilePath));
    if (!encrypted.Publish())
        PkThrowKeyFileError(PKCV_WRITE_FAILED, keyFilePath);
}

void CPkCryvex::MarkAndStoreKey(CPkFile& keyFile, long long rowStart, const CPkString& keyFilePath,
                                const CPkString& login) {
    if (!PkMarkKeyUsed(keyFile, rowStart))
        PkThrowKeyFileError(PKCV_WRITE_FAILED, keyFilePath);
    CompressKeyFile(keyFile, keyFilePath, login);
}
