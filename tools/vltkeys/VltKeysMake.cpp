/*
 * Carries out the make command: it gathers keys from an optional key list and from counts of fresh
 * random keys per status, writes them as plain key file text into a private temporary file, and
 * has CPkCryvex compress and encrypt that file into the key file for the login. With --service,
 * the key file just written is decrypted again into a plain list at the service path. Options hold
 * names in code page 1252, and they are turned into UTF-8 only for messages and the existence
 * check. Each failure prints to stderr and returns exit code 2.
 */
#include "VltKeyList.h"
#include "VltKeysCommands.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pkcryvex/PkCryvex.h>
#include <pktools/PkEncoding.h>
#include <unistd.h>

namespace {

const int kFileError = 2;
// Kept equal to the 98 named in the message below and in the usage text.
const size_t kCommentLimit = 98;

int Fail(const std::string& message) {
    std::fprintf(stderr, "vltkeys: %s\n", message.c_str());
    return kFileError;
}

int FailWithCode(const std::string& what, int code) {
    // ErrorText is treated as code page 1252 text, so it is converted to match the UTF-8 of the
    // rest of the message.
    return Fail(what + ": " + Cp1252ToUtf8(CPkCryvex::ErrorText(code)));
}

// List keys come first, then fresh F, A and U keys in that order, so numbering continues in that
// sequence. The && chain stops at the first failure. CheckKeyNumbers runs last so it also catches
// a number shared by a list key and a fresh key.
bool CollectKeys(const CVltKeysOptions& options, std::vector<CVltKey>& keys, std::string& error) {
    // keyList is stored in code page 1252, so it is turned back into UTF-8 for ReadKeyList and the
    // messages that name the path.
    if (!options.keyList.empty() && !ReadKeyList(Cp1252ToUtf8(options.keyList), keys, error))
        return false;
    return AddRandomKeys(options.nFree, 'F', options.nFirst, keys, error) &&
           AddRandomKeys(options.nDecrypt, 'A', options.nFirst, keys, error) &&
           AddRandomKeys(options.nUsed, 'U', options.nFirst, keys, error) && CheckKeyNumbers(keys, error);
}

// The plain key file lives only in a file of the owner's, removed again at once.
class CPrivateFile {
public:
    // mkstemp replaces the XXXXXX in place, which needs the writable buffer from pattern.data().
    // It creates a new file only its owner can read. If it fails, m_Name stays empty, Written() is
    // false and the destructor removes nothing.
    explicit CPrivateFile(const std::string& text) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vltkeys-XXXXXX").string();
        int fd = mkstemp(pattern.data());
        if (fd < 0)
            return;
        m_Name = pattern;
        // A short write counts as a failure.
        m_bWritten = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        // close runs before the && so the descriptor is closed even after a failed write, and an
        // error reported at close also marks the file unwritten.
        m_bWritten = ::close(fd) == 0 && m_bWritten;
    }
    // The plain keys are deleted on every return from RunMakeCommand once this object exists,
    // including the error returns.
    ~CPrivateFile() {
        if (!m_Name.empty())
            ::unlink(m_Name.c_str());
    }
    bool Written() const { return m_bWritten; }
    // The name goes to CPkCryvex, which takes code page 1252 names like the other option strings.
    std::string Name() const { return Utf8ToCp1252(m_Name); }

private:
    std::string m_Name;
    bool m_bWritten = false;
};

} // namespace

int RunMakeCommand(const CVltKeysOptions& options) {
    std::string keyFile = Cp1252ToUtf8(options.keyFile);
    // The comment is already in code page 1252, so its byte size equals its character count. It
    // must fit on a single header line.
    if (options.comment.size() > kCommentLimit || options.comment.find('\n') != std::string::npos)
        return Fail("Der Kommentar darf höchstens 98 Zeichen in einer Zeile haben.");
    if (!options.bForce && std::filesystem::exists(keyFile))
        return Fail("Die Schlüsseldatei '" + keyFile + "' gibt es schon; --force ersetzt sie.");
    std::vector<CVltKey> keys;
    std::string error;
    if (!CollectKeys(options, keys, error))
        return Fail(error);
    // plain must outlive CompressAndEncryptKeyfile, which reads the file by name; it is removed
    // when this function returns.
    CPrivateFile plain(PlainKeyFileText(keys, options.comment));
    if (!plain.Written())
        return Fail("Die temporäre Schlüsselliste kann nicht geschrieben werden.");
    CPkCryvex cryvex(true);
    int code = cryvex.CompressAndEncryptKeyfile(plain.Name().c_str(), options.keyFile.c_str(),
                                                options.login.c_str());
    if (code != 0)
        return FailWithCode("Die Schlüsseldatei '" + keyFile + "' wurde nicht geschrieben", code);
    std::printf("Schlüsseldatei '%s' mit %zu Schlüsseln für '%s' geschrieben.\n", keyFile.c_str(),
                keys.size(), Cp1252ToUtf8(options.login).c_str());
    // Without --service the make command ends here.
    if (options.service.empty())
        return 0;
    // The service list is produced from the encrypted key file just written, not from the
    // in-memory keys.
    code = cryvex.DecryptKeyfile(options.keyFile.c_str(), options.service.c_str(), options.login.c_str());
    if (code != 0)
        return FailWithCode("Die Schlüsselliste für den Dienst wurde nicht geschrieben", code);
    std::printf("Schlüsselliste für den Dienst: '%s'\n", Cp1252ToUtf8(options.service).c_str());
    return 0;
}
