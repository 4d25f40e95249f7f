/*
 * Packs and unpacks files through a chain of temporary files. Packing copies the input to "c.tmp",
 * compresses that into "e.tmp", then writes the clear header and the encrypted "e.tmp" to the
 * output. Unpacking checks the header's login, decrypts into "u.tmp", inflates into "h.tmp" and
 * only then copies the result to the output. The Blowfish schedule m_DataKey is shared state: the
 * argument checks load it, and the later steps encrypt or decrypt with it.
 */
#include "PkCryvexEngine.h"
#include "PkCryvexCodes.h"
#include "PkCryvexKeys.h"
#include "PkCryvexTempFile.h"
#include "PkPackedHeader.h"
#include <cstdlib>
#include <ctime>
#include <pktools/PkFile.h>
#include <unistd.h>

namespace {

// The part of a packed file's login name that is compared with the given one.
const std::size_t kHeaderLoginLimit = 99;

// Copies the rest of in onto out; PKCV_WRITE_FAILED when a block was not written.
int CopyRest(CPkFile& in, CPkFile& out) {
    return out.Copy(in) ? PKCV_OK : PKCV_WRITE_FAILED;
}

} // namespace

// std::srand seeds the generator of the whole process, not only this engine.
CPkCryvexEngine::CPkCryvexEngine(int bufferKiB)
    : m_Buffers(bufferKiB), m_TempDir(CPkCryvexTempFile::TempDirectory()) {
    // The process id keeps two runs started in the same second apart.
    std::srand(static_cast<unsigned>(std::time(nullptr)) ^ static_cast<unsigned>(::getpid()));
}

int CPkCryvexEngine::SetDataKey(const char* keyText) {
    unsigned char key[CPkBlowfish::kKeyBytes];
    if (int code = PkKeyFromText(keyText, key))
        return code;
    // Reached only after the text parsed, so a bad key text leaves the previous schedule in place.
    m_DataKey.SetKey(key);
    return PKCV_OK;
}

// Compresses in into "e.tmp", then writes the header and the encrypted "e.tmp".
int CPkCryvexEngine::CompressAndEncrypt(CPkFile& in, CPkFile& out, const std::string& header,
                                        const CPkBlowfish& cipher) {
    CPkCryvexTempFile packed(TempPrefix(), "e.tmp");
    if (!packed.File())
        return PKCV_OPEN_FAILED;
    // Compression finishes before the header is written, so a compression failure writes nothing
    // to out.
    if (int code = PkCompress(in, *packed.File(), m_Buffers))
        return code;
    // Rewinds so that encryption reads the compressed bytes from their start.
    packed.File()->SeekToBegin();
    return EncryptAfterHeader(*packed.File(), out, header, cipher);
}

int CPkCryvexEngine::EncryptAfterHeader(CPkFile& compressed, CPkFile& out, const std::string& header,
                                        const CPkBlowfish& cipher) {
    // The header goes out unencrypted ahead of the ciphertext; if writing it fails, nothing is
    // encrypted.
    if (int code = PkWriteAll(out, reinterpret_cast<const unsigned char*>(header.data()), header.size()))
        return code;
    return PkEncrypt(compressed, out, cipher, m_Buffers);
}

// Decrypts the rest of in into "u.tmp" and inflates that onto out.
int CPkCryvexEngine::DecryptAndInflate(CPkFile& in, CPkFile& out, const CPkBlowfish& cipher) {
    CPkCryvexTempFile decrypted(TempPrefix(), "u.tmp");
    if (!decrypted.File())
        return PKCV_OPEN_FAILED;
    if (int code = PkDecrypt(in, *decrypted.File(), cipher, m_Buffers))
        return code;
    decrypted.File()->SeekToBegin();
    return PkDecompress(*decrypted.File(), out, m_Buffers);
}

// The input is packed from a copy of its own ("c.tmp").
int CPkCryvexEngine::CopiedAndPacked(CPkFile& in, CPkFile& out, const std::string& header) {
    CPkCryvexTempFile copy(TempPrefix(), "c.tmp");
    if (!copy.File())
        return PKCV_OPEN_FAILED;
    // Copies from wherever in is currently positioned, not from its start.
    if (int code = CopyRest(in, *copy.File()))
        return code;
    copy.File()->SeekToBegin();
    return CompressAndEncrypt(*copy.File(), out, header, m_DataKey);
}

int CPkCryvexEngine::Pack(CPkFile* in, CPkFile* out, const char* third, const char* keyText, long keyNumber,
                          const char* login, const char* extraLine) {
    if (int code = CheckPackArguments(in, out, third, keyText, login))
        return code;
    return CopiedAndPacked(*in, *out, PkPackedHeaderText(keyNumber, login, extraLine));
}

int CPkCryvexEngine::PackCompressed(CPkFile* compressed, CPkFile* out, const char* third, const char* keyText,
                                    long keyNumber, const char* login, const char* extraLine) {
    if (int code = CheckPackArguments(compressed, out, third, keyText, login))
        return code;
    // The data is already compressed (for example by a pack stream), so only the header and
    // encryption remain.
    return EncryptAfterHeader(*compressed, *out, PkPackedHeaderText(keyNumber, login, extraLine), m_DataKey);
}

// The checks run in this order; a valid key becomes the data key.
int CPkCryvexEngine::CheckPackArguments(CPkFile* in, CPkFile* out, const char* third, const char* keyText,
                                        const char* login) {
    if (m_Buffers.in.empty() || m_Buffers.out.empty())
        return PKCV_NO_BUFFERS;
    if (!in || !out)
        return PKCV_NULL_FILE;
    if (!third)
        return PKCV_NULL_PARAMETER;
    if (!keyText)
        return PKCV_NULL_KEY;
    // A bad key returns before the login is looked at, so a bad key with a null login yields the
    // key's code.
    if (int code = SetDataKey(keyText))
        return code;
    if (!login)
        return PKCV_NULL_PARAMETER;
    if (!*login)
        return PKCV_EMPTY_PARAMETER;
    return PKCV_OK;
}

int CPkCryvexEngine::CheckPackedHeader(CPkFile& in, const char* login) {
    CPkPackedHeader header;
    if (int code = PkReadPackedHeader(in, header))
        return code;
    // Only the first 99 characters of the header's login are compared: a 120-character header
    // login matches a given login equal to its first 99 characters, never the full 120.
    if (header.login.substr(0, kHeaderLoginLimit) != login)
        return PKCV_WRONG_LOGIN;
    return PkSkipPackedHeaderEnd(in);
}

int CPkCryvexEngine::Unpack(CPkFile* in, CPkFile* out, const char* keyText, const char* login) {
    if (m_Buffers.in.empty() || m_Buffers.out.empty())
        return PKCV_NO_BUFFERS;
    if (!in || !out)
        return PKCV_NULL_FILE;
    if (!keyText)
        return PKCV_NULL_KEY;
    unsigned char key[CPkBlowfish::kKeyBytes];
    if (int code = PkKeyFromText(keyText, key))
        return code;
    if (!login)
        return PKCV_NULL_PARAMETER;
    if (!*login)
        return PKCV_EMPTY_PARAMETER;
    if (int code = CheckPackedHeader(*in, login))
        return code;
    // The key becomes the data key only once the header has passed, so a wrong login leaves
    // m_DataKey as it was.
    m_DataKey.SetKey(key);
    CPkCryvexTempFile plain(TempPrefix(), "h.tmp");
    if (!plain.File())
        return PKCV_OPEN_FAILED;
    if (int code = DecryptAndInflate(*in, *plain.File(), m_DataKey))
        return code;
    plain.File()->SeekToBegin();
    // Out receives bytes only after decryption and inflation have both succeeded.
    return CopyRest(*plain.File(), *out);
}
