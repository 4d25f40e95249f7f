// Feeds arbitrary bytes to the XML library: the first line is a query path, the rest a
// document. The document is parsed through a handle, queried in every mode, and its
// fingerprint is created (which prints it again) and checked. Nothing may crash, leak or
// write past the caller's buffers, whatever the bytes and the path, and a document the
// library has written must parse again.
#include <PkXml/PkXmlApi.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string TempPath(const char* name) {
    static const std::string dir = [] {
        std::string pattern = "/tmp/veltro-fuzz-XXXXXX";
        return std::string(mkdtemp(pattern.data()) ? pattern.c_str() : "/tmp");
    }();
    return dir + "/" + name;
}

// Keeps the library's messages for broken documents off the fuzzer's own output.
class CQuietStderr {
public:
    CQuietStderr() : m_nSaved(dup(2)) {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 2);
            close(null);
        }
    }
    ~CQuietStderr() {
        if (m_nSaved >= 0) {
            dup2(m_nSaved, 2);
            close(m_nSaved);
        }
    }
    CQuietStderr(const CQuietStderr&) = delete;
    CQuietStderr& operator=(const CQuietStderr&) = delete;

private:
    int m_nSaved;
};

// Every mode into four exactly sized heap buffers, so that an overrun is caught.
void QueryAllModes(void* handle, const std::string& query) {
    const int count = 4, length = 16;
    std::vector<char*> buffers;
    for (int i = 0; i < count; ++i)
        buffers.push_back(static_cast<char*>(malloc(length)));
    for (int mode = 0; mode <= 4; ++mode) {
        int rc = PkXmlGet(handle, query.c_str(), mode, "id", buffers.data(), count, length);
        if (rc > count)
            abort();
    }
    for (char* buffer : buffers)
        free(buffer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t newline = input.find('\n');
    std::string query = newline == std::string::npos ? input : input.substr(0, newline);
    if (query.find('\0') != std::string::npos)
        return 0;
    std::string path = TempPath("input.xml");
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    if (newline != std::string::npos)
        fwrite(input.data() + newline + 1, 1, input.size() - newline - 1, file);
    fclose(file);

    CQuietStderr quiet;
    void* handle = nullptr;
    if (PkXmlCreateHandle(path.c_str(), &handle, nullptr) != PKXML_OK)
        return 0;
    QueryAllModes(handle, query);
    PkXmlFreeHandle(handle);
    // A document the library wrote must parse again.
    if (PkXmlCreateFingerprint(path.c_str()) == PKXML_OK) {
        if (PkXmlCreateHandle(path.c_str(), &handle, nullptr) != PKXML_OK)
            abort();
        PkXmlFreeHandle(handle);
        PkXmlCheckFingerprint(path.c_str());
    }
    return 0;
}
