// Compiles arbitrary patterns and matches them against arbitrary texts (patterns come from
// settings and XML element paths). The input is pattern, NUL, text. Patterns made only of
// letters, "*" and "?" must match as fnmatch(3) does.
#include <pktools/PatternMatcher.h>
#include <pktools/PkException.h>

#include <cstdint>
#include <cstdlib>
#include <fnmatch.h>
#include <string>

namespace {

bool IsPlain(const std::string& pattern) {
    for (char c : pattern)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '*' || c == '?'))
            return false;
    return true;
}

void Check(CPatternMatcher& matcher, const std::string& pattern, const std::string& text,
           bool caseSensitive) {
    matcher.CaseSensitive(caseSensitive);
    bool ours = matcher == text.c_str();
    if (ours == (matcher != text.c_str()))
        abort();
    if (IsPlain(pattern) &&
        ours != (fnmatch(pattern.c_str(), text.c_str(), caseSensitive ? 0 : FNM_CASEFOLD) == 0))
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    std::string pattern = input.substr(0, split);
    std::string text = split == std::string::npos ? std::string() : input.substr(split + 1);
    text = text.substr(0, text.find('\0'));
    try {
        CPatternMatcher matcher(pattern.c_str());
        Check(matcher, pattern, text, true);
        Check(matcher, pattern, text, false);
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        if (e->Errno() < 0 || e->Errno() > 9)
            abort();
    }
    return 0;
}
