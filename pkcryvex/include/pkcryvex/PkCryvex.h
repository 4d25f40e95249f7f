#pragma once
// CPkCryvex: packs an order file (zlib, then Blowfish under a one-time key from the
// customer's key file) and unpacks a result file. One object serves one operation.
//
// The key file is stored compressed and encrypted under a key derived from the login
// name; a key that is used is marked "U" and the key file is written back. The key
// file is replaced through a temporary file in its own directory, so a failure never
// damages it, and a key is marked only once the packed or unpacked file is complete.
#include <functional>
#include <memory>
#include <pktools/PkString.h>
#include <string>

class CPkFile;
class CPkInputFilter;
class CPkCryvexEngine;
class CPkCryvexOutput;
class CPkPackStream;

// The key rows of a key file by status.
struct CPkKeyCounts {
    long nForEncrypting = 0; // "F"
    long nForDecrypting = 0; // "A"
    long nUsed = 0;          // "U"
};

class CPkCryvex {
public:
    // silent: never show a dialog (batch runs).
    explicit CPkCryvex(bool silent);
    virtual ~CPkCryvex();
    CPkCryvex(const CPkCryvex&) = delete;
    CPkCryvex& operator=(const CPkCryvex&) = delete;

    // Packs input into output under the first free key of the key file and marks that
    // key used. The key file path may be changed by the key file dialog. third must be
    // given and is not otherwise used; a null extraLine writes no extra header line.
    // Returns false when no key file was chosen; throws CPkCryvexException* on every
    // failure, leaving the key file, and an existing output file, as they were.
    bool Pack(const CPkString& input, const CPkString& output, const CPkString& third, const CPkString& login,
              CPkString& keyFilePath, const char* extraLine = nullptr);
    // The same for a file whose bytes were written to stream while it was made: the
    // stream is finished here and its compressed data packed. A failed stream throws
    // before any key is chosen.
    bool PackStream(CPkPackStream& stream, const CPkString& output, const CPkString& third,
                    const CPkString& login, CPkString& keyFilePath, const char* extraLine = nullptr);
    // Unpacks input into output with the key the packed file names; same conventions.
    bool Unpack(const CPkString& input, const CPkString& output, const CPkString& login,
                CPkString& keyFilePath);

    // Writes the encrypted form of a plain key file for the login. Returns 0 or an
    // engine error code (ErrorText); shows nothing and throws nothing.
    int CompressAndEncryptKeyfile(const char* plainKeyFile, const char* encryptedKeyFile, const char* login);
    // The inverse, for the tools: writes the plain form, readable by its owner only.
    int DecryptKeyfile(const char* encryptedKeyFile, const char* plainKeyFile, const char* login);

    // Counts the "F" and "A" rows and, unless silent, shows them with the key file's
    // path. Leaves the rows after the last one.
    void ShowKeyFileStatistics(const CPkString& keyFilePath, CPkInputFilter& rows);
    // Counts all key rows by status; leaves the rows after the last one.
    static CPkKeyCounts CountKeys(CPkInputFilter& rows);
    // Decrypts the key file for the login (into a private temporary file, removed again)
    // and counts its rows. Returns 0 or an engine error code; throws nothing.
    int CountKeyFile(const char* keyFile, const char* login, CPkKeyCounts& counts);

    // The service's side: packs and unpacks with a key given as 32 hex digits,
    // without any key file. Return 0 or an engine error code; throw nothing.
    int PackWithKey(const char* input, const char* output, const char* login, const char* keyText,
                    long keyNumber, const char* extraLine = nullptr);
    int UnpackWithKey(const char* input, const char* output, const char* login, const char* keyText);
    // Reads the key number and login name from a packed file's header; 0 or a code.
    static int ReadPackedHeader(const char* packedFile, long& keyNumber, CPkString& login);

    // The German text of an engine error code ("Unbekannter Fehler." for unknown codes).
    static const char* ErrorText(int code);

private:
    // The steps of packing around writing the packed file: the key file, the first free
    // key, marking it once the file is complete, and putting the file in place.
    using PackStep = std::function<void(CPkCryvexOutput& output, const char* keyText, long keyNumber)>;
    bool PackWith(const CPkString& output, const CPkString& login, CPkString& keyFilePath,
                  const PackStep& step);
    CPkFile* GetKeyFile(const CPkString& login, CPkString& keyFilePath);
    void DoIt(const CPkString& input, CPkCryvexOutput& output, const CPkString& third, const CPkString& login,
              const char* keyText, long keyNumber, const char* extraLine);
    void MarkAndStoreKey(CPkFile& keyFile, long long rowStart, const CPkString& keyFilePath,
                         const CPkString& login);
    void CompressKeyFile(CPkFile& keyFile, const CPkString& keyFilePath, const CPkString& login);

    bool m_bSilent;
    std::unique_ptr<CPkCryvexEngine> m_pEngine;
    // The key file as it was read; it is only replaced while it still holds these bytes.
    std::string m_KeyFileBytes;
};
