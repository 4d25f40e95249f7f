#include "PkCryvexCodes.h"
#include "PkCryvexEngine.h"
#include "PkCryvexKeys.h"
#include "PkPackedHeader.h"
#include <pktools/PkFile.h>

namespace {

const char kKeyFileTag[] = "CryptCompress Keys";
// Line 2 of a key file, with its line feed, is repeated in clear in the encrypted form.
const std::size_t kCommentLimit = 99;

bool StartsWithTag(const std::string& line) {
    return line.rfind(kKeyFileTag, 0) == 0;
}

// Reads the four header lines of a plain key file; line 2 is kept in comment.
int ReadPlainKeyFileHeader(CPkFile& plain, std::string& comment) {
    std::string line;
    if (!PkReadLine(plain, line))
        return PKCV_READ_FAILED;
    if (!StartsWithTag(line))
        return PKCV_BAD_KEY_FILE;
    if (!PkReadLine(plain, comment) || !PkReadLine(plain, line) || !PkReadLine(plain, line))
        return PKCV_READ_FAILED;
    if (comment.size() > kCommentLimit || comment.back() != '\n' || line != "\n")
        return PKCV_BAD_KEY_FILE;
    return PKCV_OK;
}

// Reads the three clear lines of an encrypted key file, leaving it at the ciphertext.
int ReadEncryptedKeyFileHeader(CPkFile& in) {
    std::string line;
    if (!PkReadLine(in, line))
        return PKCV_READ_FAILED;
    if (!StartsWithTag(line))
        return PKCV_BAD_KEY_FILE;
    if (!PkReadLine(in, line) || !PkReadLine(in, line))
        return PKCV_READ_FAILED;
    return line == "\n" ? PKCV_OK : PKCV_BAD_KEY_FILE;
}

} // namespace

int CPkCryvexEngine::CheckKeyFileArguments(CPkFile* in, CPkFile* out, const char* login) {
    if (m_Buffers.in.empty() || m_Buffers.out.empty())
        return PKCV_NO_BUFFERS;
    if (!in || !out)
        return PKCV_NULL_FILE;
    if (!login)
        return PKCV_NULL_PARAMETER;
    if (!*login)
        return PKCV_EMPTY_PARAMETER;
    unsigned char key[CPkBlowfish::kKeyBytes];
    PkKeyFileKey(login, key);
    m_KeyFileKey.SetKey(key);
    return PKCV_OK;
}

int CPkCryvexEngine::EncryptKeyFile(CPkFile* plain, CPkFile* out, const char* login) {
    if (int code = CheckKeyFileArguments(plain, out, login))
        return code;
    __int64 start = plain->Tell();
    std::string comment;
    if (int code = ReadPlainKeyFileHeader(*plain, comment))
        return code;
    plain->Seek(start, CPkFile::begin);
    return CompressAndEncrypt(*plain, *out, kKeyFileTag + ("\n" + comment) + "\n", m_KeyFileKey);
}

int CPkCryvexEngine::DecryptKeyFile(CPkFile* in, CPkFile* plain, const char* login) {
    if (int code = CheckKeyFileArguments(in, plain, login))
        return code;
    if (int code = ReadEncryptedKeyFileHeader(*in))
        return code;
    return DecryptAndInflate(*in, *plain, m_KeyFileKey);
}
