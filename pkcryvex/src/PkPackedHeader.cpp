/*
 * Builds and parses the text header that leads a packed file. PkPackedHeaderText produces every
 * line in one string. On reading, PkReadPackedHeader consumes the first four lines, and
 * PkSkipPackedHeaderEnd must follow it to step over the optional extra line and the empty line.
 * The readers return PKCV codes and never throw.
 */
#include "PkPackedHeader.h"
#include "PkCryvexCodes.h"
#include <cstdlib>
#include <pktools/PkFile.h>

namespace {

const char kIdentification[] = "QuorlVeltro";
const char kVersion[] = "1.00";
const char kKeyTag[] = "KeyID:";
const char kUserTag[] = "ZRUser:";

bool StartsWith(const std::string& line, const char* prefix) {
    // rfind starting at position 0 can only match at the start, so this is a prefix test.
    return line.rfind(prefix, 0) == 0;
}

std::string WithoutLineFeed(const std::string& line) {
    return !line.empty() && line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
}

// Reads the next line, which must begin with prefix.
int ReadTaggedLine(CPkFile& in, const char* prefix, std::string& line) {
    if (!PkReadLine(in, line))
        return PKCV_READ_FAILED;
    return StartsWith(line, prefix) ? PKCV_OK : PKCV_BAD_PACKED_FILE;
}

} // namespace

bool PkReadLine(CPkFile& file, std::string& line) {
    CPkString text;
    if (!file.ReadString(text, true))
        return false;
    // Copies GetLength bytes instead of stopping at the first zero byte.
    line.assign(text, static_cast<std::size_t>(text.GetLength()));
    return true;
}

std::string PkPackedHeaderText(long keyNumber, const char* login, const char* extraLine) {
    std::string header = std::string(kIdentification) + "\n" + kVersion + "\n";
    header += kKeyTag + std::to_string(keyNumber) + "\n";
    header += kUserTag + std::string(login) + "\n";
    if (extraLine)
        header += std::string(extraLine) + "\n";
    return header + "\n";
}

int PkReadPackedHeader(CPkFile& in, CPkPackedHeader& header) {
    std::string line;
    for (const char* prefix : {kIdentification, kVersion})
        if (int code = ReadTaggedLine(in, prefix, line))
            return code;
    if (int code = ReadTaggedLine(in, kKeyTag, line))
        return code;
    // sizeof kKeyTag - 1 is the tag without its terminator. For "KeyID:3\n", strtol reads 3 and
    // stops at the line feed, and a non-numeric value gives 0.
    header.nKeyNumber = std::strtol(line.c_str() + sizeof kKeyTag - 1, nullptr, 10);
    if (int code = ReadTaggedLine(in, kUserTag, line))
        return code;
    // Only a final line feed is removed, and every other character after the tag stays part of the
    // login.
    header.login = WithoutLineFeed(line.substr(sizeof kUserTag - 1));
    return PKCV_OK;
}

int PkSkipPackedHeaderEnd(CPkFile& in) {
    std::string line;
    if (!PkReadLine(in, line))
        return PKCV_READ_FAILED;
    // A lone line feed means the header had no extra line. Otherwise the line just read was the
    // extra line, and the next one must be empty. A second extra line is refused as malformed.
    if (line == "\n")
        return PKCV_OK;
    if (!PkReadLine(in, line))
        return PKCV_READ_FAILED;
    return line == "\n" ? PKCV_OK : PKCV_BAD_PACKED_FILE;
}
