#pragma once
// The packing engine: packs and unpacks files under a data key and encrypts and
// decrypts key files under the key-file key of a login name. It works on open files,
// streams them through its two work buffers and temporary files ("c.tmp", "e.tmp",
// "u.tmp", "h.tmp" in the temporary directory), and removes those on every path.
// Every operation returns 0 or an engine error code (PkCryvexCodes.h); its checks run
// before anything is written.
#include "PkBlowfish.h"
#include "PkCryvexSteps.h"
#include <string>

class CPkFile;

class CPkCryvexEngine {
public:
    // The library always asks for work buffers of 128 KiB.
    explicit CPkCryvexEngine(int bufferKiB = 128);

    // Header, then the input compressed and encrypted under keyText (32 hex digits).
    int Pack(CPkFile* in, CPkFile* out, const char* third, const char* keyText, long keyNumber,
             const char* login, const char* extraLine);
    // The same for input that was compressed already (a CPkPackStream's), standing at
    // its start: header, then the compressed data encrypted.
    int PackCompressed(CPkFile* compressed, CPkFile* out, const char* third, const char* keyText,
                       long keyNumber, const char* login, const char* extraLine);
    // in must stand at the start of a packed file made for login.
    int Unpack(CPkFile* in, CPkFile* out, const char* keyText, const char* login);
    // plain stands at the start of a plain key file.
    int EncryptKeyFile(CPkFile* plain, CPkFile* out, const char* login);
    int DecryptKeyFile(CPkFile* in, CPkFile* plain, const char* login);

    const std::string& TempDirectory() const { return m_TempDir; }

private:
    int CheckPackArguments(CPkFile* in, CPkFile* out, const char* third, const char* keyText,
                           const char* login);
    int EncryptAfterHeader(CPkFile& compressed, CPkFile& out, const std::string& header,
                           const CPkBlowfish& cipher);
    int CheckKeyFileArguments(CPkFile* in, CPkFile* out, const char* login);
    int SetDataKey(const char* keyText);
    int CheckPackedHeader(CPkFile& in, const char* login);
    int CompressAndEncrypt(CPkFile& in, CPkFile& out, const std::string& header, const CPkBlowfish& cipher);
    int DecryptAndInflate(CPkFile& in, CPkFile& out, const CPkBlowfish& cipher);
    int CopiedAndPacked(CPkFile& in, CPkFile& out, const std::string& header);
    std::string TempPrefix() const { return m_TempDir + "~"; }

    CPkWorkBuffers m_Buffers;
    std::string m_TempDir;
    CPkBlowfish m_DataKey;
    CPkBlowfish m_KeyFileKey;
};
