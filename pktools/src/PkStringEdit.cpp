// The operations of CPkString that change the text in place, and the value conversions.
#include <pktools/PkFile.h>
#include <pktools/PkString.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PkHex.h"

using pk::detail::HexValue;

namespace {

// Counts the space and the control characters from '\t' through '\r' as white space. Only the trim
// methods use it.
bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Moves a to z down by 32 and moves three listed bytes above 0x7F down by 0x20. Lower below undoes
// each of these mappings.
unsigned char Upper(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return c - 32;
    if (c == 0xE4 || c == 0xF6 || c == 0xFC)
        return c - 0x20;
    return c;
}

unsigned char Lower(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c == 0xC4 || c == 0xD6 || c == 0xDC)
        return c + 0x20;
    return c;
}

// A character that is no digit counts as 0.
int HexDigit(char c) {
    // HexValue is negative for a non-digit, and clamping it to 0 means "zz" decodes like "00" in
    // FromHex. FromHex then drops that zero byte.
    int value = HexValue(c);
    return value < 0 ? 0 : value;
}

} // namespace

CPkString& CPkString::MakeUpper() {
    // Each in-place edit in this file writes the buffer only after Clone(). The loop converts byte
    // by byte, so the length never changes.
    Clone();
    for (int i = 0; i < GetLength(); ++i)
        m_pData->m_pBuffer[i] = static_cast<char>(Upper(static_cast<unsigned char>(m_pData->m_pBuffer[i])));
    return *this;
}

CPkString& CPkString::MakeLower() {
    Clone();
    for (int i = 0; i < GetLength(); ++i)
        m_pData->m_pBuffer[i] = static_cast<char>(Lower(static_cast<unsigned char>(m_pData->m_pBuffer[i])));
    return *this;
}

CPkString& CPkString::NoUmlaute() {
    std::string out;
    // Each of the seven listed bytes becomes the two ASCII letters shown, so the result is at most
    // twice as long, which this reserve covers. For example, a four-byte text with one such byte
    // becomes five bytes.
    out.reserve(GetLength() * 2);
    for (int i = 0; i < GetLength(); ++i) {
        switch (static_cast<unsigned char>(m_pData->m_pBuffer[i])) {
        case 0xC4:
            out += "Ae";
            break;
        case 0xD6:
            out += "Oe";
            break;
        case 0xDC:
            out += "Ue";
            break;
        case 0xE4:
            out += "ae";
            break;
        case 0xF6:
            out += "oe";
            break;
        case 0xFC:
            out += "ue";
            break;
        case 0xDF:
            out += "ss";
            break;
        default:
            out += m_pData->m_pBuffer[i];
        }
    }
    // Assigning through c_str() ends the new text at the first zero byte, if the buffer held one.
    return *this = out.c_str();
}

CPkString& CPkString::MakeReverse() {
    Clone();
    char* p = m_pData->m_pBuffer;
    // i and k walk in from both ends and stop when they meet. An empty text gives k = -1 and a
    // one-byte text gives k = 0, so the body never runs for either.
    for (int i = 0, k = GetLength() - 1; i < k; ++i, --k) {
        char c = p[i];
        p[i] = p[k];
        p[k] = c;
    }
    return *this;
}

CPkString& CPkString::TrimLeft() {
    // Counts the leading white space. Returning early when there is none leaves the buffer
    // untouched and skips Clone.
    int skip = 0;
    while (skip < GetLength() && IsWhite(m_pData->m_pBuffer[skip]))
        ++skip;
    if (skip == 0)
        return *this;
    Clone();
    // Moves the rest left together with its terminating zero, hence the +1. For example, "  ab"
    // has skip 2 and moves 3 bytes.
    memmove(m_pData->m_pBuffer, m_pData->m_pBuffer + skip, GetLength() - skip + 1);
    m_pData->m_nLength -= skip;
    return *this;
}

CPkString& CPkString::TrimRight() {
    int n = GetLength();
    // Walks back over trailing white space, so an all-white text ends with n = 0 and becomes
    // empty. Cutting needs only a new terminator and length, with no move.
    while (n > 0 && IsWhite(m_pData->m_pBuffer[n - 1]))
        --n;
    if (n == GetLength())
        return *this;
    Clone();
    m_pData->m_pBuffer[n] = 0;
    m_pData->m_nLength = n;
    return *this;
}

CPkString& CPkString::Trim() {
    return TrimLeft().TrimRight();
}

CPkString& CPkString::TrimNewline() {
    // Cuts only CR and LF, in any number and order, so "a\r\n\r\n" becomes "a" while a trailing
    // tab stays.
    int n = GetLength();
    while (n > 0 && (m_pData->m_pBuffer[n - 1] == '\r' || m_pData->m_pBuffer[n - 1] == '\n'))
        --n;
    if (n == GetLength())
        return *this;
    Clone();
    m_pData->m_pBuffer[n] = 0;
    m_pData->m_nLength = n;
    return *this;
}

CPkString& CPkString::Replace(char oldCh, char newCh) {
    // A zero oldCh is refused. A text without oldCh is left alone without calling Clone.
    if (Find(oldCh) < 0 || oldCh == 0)
        return *this;
    Clone();
    for (int i = 0; i < GetLength(); ++i)
        if (m_pData->m_pBuffer[i] == oldCh)
            m_pData->m_pBuffer[i] = newCh;
    return *this;
}

CPkString& CPkString::Replace(const char* oldText, const char* newText) {
    // A null or empty oldText changes nothing, as does a text with no match. A null newText
    // deletes each match.
    if (!oldText || !*oldText || Find(oldText) < 0)
        return *this;
    if (!newText)
        newText = "";
    std::string out;
    size_t oldLen = strlen(oldText);
    const char* p = *this;
    // Each scan resumes after the previous match, so matches never overlap. Replacing "aa" by "b"
    // in "aaa" gives "ba".
    for (const char* hit; (hit = strstr(p, oldText)) != nullptr; p = hit + oldLen)
        out.append(p, hit - p).append(newText);
    out.append(p);
    return *this = out.c_str();
}

CPkString& CPkString::Format(const char* fmt, ...) {
    if (!fmt)
        return Empty();
    // vsnprintf cuts output longer than 4095 characters and still writes the terminating zero into
    // work.
    char work[4096];
    va_list args;
    va_start(args, fmt);
    vsnprintf(work, sizeof work, fmt, args);
    va_end(args);
    return *this = work;
}

CPkString& CPkString::Convert(int from, int to) {
    // An empty string returns before Clone. Otherwise CPkFile::Convert rewrites the bytes in place
    // over the current length.
    if (IsEmpty())
        return *this;
    Clone();
    CPkFile::Convert(from, to, reinterpret_cast<unsigned char*>(m_pData->m_pBuffer), GetLength());
    return *this;
}

CPkString& CPkString::ToAnsi() {
    return Convert(CPkFile::ascii, CPkFile::ansi);
}
CPkString& CPkString::ToAscii() {
    return Convert(CPkFile::ansi, CPkFile::ascii);
}

// When encoding, a space becomes '+', and each byte of 0x80 or more and each '+', '&', '%' or '='
// becomes '%' plus two uppercase hex digits. So "a b&c" becomes "a+b%26c".
CPkString& CPkString::URLEncode(bool encode) {
    std::string out;
    const char* p = *this;
    for (int i = 0; i < GetLength(); ++i) {
        unsigned char c = static_cast<unsigned char>(p[i]);
        if (encode) {
            if (c == ' ') {
                out += '+';
            } else if (c >= 0x80 || c == '+' || c == '&' || c == '%' || c == '=') {
                char hex[4];
                snprintf(hex, sizeof hex, "%%%02X", c);
                out += hex;
            } else {
                out += static_cast<char>(c);
            }
        } else if (c == '%') {
            // Decoding passes the two bytes after '%' through FromHex, so "%00" adds nothing and a
            // non-hex digit counts as 0. The index then skips the bytes taken.
            char pair[3] = {p[i + 1], i + 1 < GetLength() ? p[i + 2] : '\0', 0};
            CPkString value = CPkString(pair).FromHex();
            out += static_cast<const char*>(value);
            i += pair[1] ? 2 : (pair[0] ? 1 : 0);
        } else {
            // Outside an escape, only '+' changes, back to a space.
            out += c == '+' ? ' ' : static_cast<char>(c);
        }
    }
    return *this = out.c_str();
}

// ---- searching and values -------------------------------------------------------------

int CPkString::Find(char ch) const {
    // memchr searches the stored length, not up to the first zero byte.
    const char* p = static_cast<const char*>(memchr(static_cast<const char*>(*this), ch, GetLength()));
    return p ? static_cast<int>(p - static_cast<const char*>(*this)) : -1;
}

// Scanning from the end gives the index of the last match, or -1.
int CPkString::FindReverse(char ch) const {
    for (int i = GetLength() - 1; i >= 0; --i)
        if (m_pData->m_pBuffer[i] == ch)
            return i;
    return -1;
}

int CPkString::Find(const char* s) const {
    const char* mine = *this;
    // A null s is searched as "", which strstr finds at index 0.
    const char* hit = strstr(mine, s ? s : "");
    return hit ? static_cast<int>(hit - mine) : -1;
}

bool CPkString::ToBool() const {
    // Works on an upper-cased copy, so *this is unchanged. The result is true when atoi reads 1 or
    // more (as for "2" or "1abc"), or for "true" or "wahr" in any case. "0", "-1" and "yes" give
    // false.
    CPkString upper(*this);
    upper.MakeUpper();
    return atoi(upper) >= 1 || upper == "TRUE" || upper == "WAHR";
}

CPkString CPkString::ToHex() const {
    // Each byte gives two uppercase digits, so "AB" gives "4142". hex has room for the terminator
    // that snprintf writes.
    std::string out;
    char hex[3];
    for (int i = 0; i < GetLength(); ++i) {
        snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(m_pData->m_pBuffer[i]));
        out += hex;
    }
    return CPkString(out.c_str());
}

CPkString CPkString::FromHex() const {
    std::string out;
    // Reads the text in pairs and ignores a last odd digit. Zero bytes are skipped, so "41004142"
    // gives "AAB".
    for (int i = 0; i + 1 < GetLength(); i += 2) {
        int value = HexDigit(m_pData->m_pBuffer[i]) * 16 + HexDigit(m_pData->m_pBuffer[i + 1]);
        if (value != 0)
            out += static_cast<char>(value);
    }
    return CPkString(out.c_str());
}

// ---- direct buffer access -------------------------------------------------------------

char* CPkString::GetBufferSetLength(int n) {
    // A negative length counts as 0. The first min(length, n) bytes are kept and the rest,
    // terminator included, are zeroed. A 5-byte text grown to n = 8 keeps 5 bytes and zeroes 4.
    if (n < 0)
        n = 0;
    Clone();
    char* fresh = new (std::nothrow) char[n + 1];
    if (!fresh)
        CPkException::Throw(10);
    int keep = GetLength() < n ? GetLength() : n;
    if (keep > 0)
        memcpy(fresh, m_pData->m_pBuffer, keep);
    memset(fresh + keep, 0, n + 1 - keep);
    // The old buffer is freed only after its bytes have been copied out.
    m_pData->Free();
    m_pData->m_pBuffer = fresh;
    m_pData->m_nCapacity = n + 1;
    m_pData->m_nLength = n;
    return fresh;
}

void CPkString::ReleaseBuffer(int n) {
    // A negative n takes the length up to the first zero byte, for a caller who wrote a C string
    // into the buffer.
    if (n < 0)
        n = m_pData->m_pBuffer ? static_cast<int>(strlen(m_pData->m_pBuffer)) : 0;
    GetBufferSetLength(n);
}

// ---- tokenizer ------------------------------------------------------------------------

CPkStringTokenizer::CPkStringTokenizer() = default;

CPkStringTokenizer::CPkStringTokenizer(const char* text, char sep) {
    Set(text, sep);
}

CPkStringTokenizer::CPkStringTokenizer(const CPkStringTokenizer& other)
    : m_Tokens(other.m_Tokens), m_Text(other.m_Text), m_cSeparator(other.m_cSeparator) {}

CPkStringTokenizer& CPkStringTokenizer::operator=(const CPkStringTokenizer& other) {
    m_Tokens = other.m_Tokens;
    m_Text = other.m_Text;
    m_cSeparator = other.m_cSeparator;
    return *this;
}

CPkStringTokenizer::~CPkStringTokenizer() = default;

void CPkStringTokenizer::Set(const char* text, char sep) {
    if (!text)
        text = "";
    // The same separator and text keep the tokens from before and skip splitting again.
    if (sep == m_cSeparator && m_Text == text)
        return;
    m_Tokens.RemoveAll();
    m_Text = text;
    m_cSeparator = sep;
    const char* p = text;
    // "a;;b" gives "a", "" and "b", and ";a" gives "" and "a". "a;" gives only "a", and an empty
    // text gives no tokens.
    while (*p) {
        const char* hit = strchr(p, sep);
        if (!hit) {
            CPkString token(p);
            m_Tokens.Add(token);
            break;
        }
        CPkString token(p, static_cast<int>(hit - p));
        m_Tokens.Add(token);
        p = hit + 1;
    }
}

CPkString CPkStringTokenizer::operator[](int i) const {
    // An index out of range gives an empty string.
    if (i < 0 || i >= m_Tokens.GetSize())
        return CPkString();
    return m_Tokens[i];
}
