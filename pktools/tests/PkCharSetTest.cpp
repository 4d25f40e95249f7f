/*
 * Checks CPkFile::Convert's single-byte tables between the DOS code page (ascii), Windows 1252
 * (ansi) and ansimix. The DOS table is compared byte by byte with glibc iconv from CP850 to
 * CP1252, then shown to be a bijection whose reverse is the Windows table. Converting from ansimix
 * to ansi changes exactly seven letters.
 */
#include <pktools/pktools.h>

#include <gtest/gtest.h>

#include <iconv.h>
#include <set>

namespace {

// The 1252 byte glibc gives for a CP850 byte, or -1 when 1252 has no such character.
int IconvCp850ToCp1252(unsigned char dos) {
    // Returns -2 when iconv lacks either code page, so the test stops instead of counting every
    // byte as missing.
    iconv_t cd = iconv_open("CP1252", "CP850");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return -2;
    char in = static_cast<char>(dos), out = 0;
    char* inPtr = &in;
    char* outPtr = &out;
    size_t inLeft = 1, outLeft = 1;
    size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // A failed conversion, meaning 1252 has no such character, gives -1.
    return done == static_cast<size_t>(-1) ? -1 : static_cast<unsigned char>(out);
}

unsigned char Translate(int from, int to, unsigned char byte) {
    // Convert rewrites the byte in place.
    CPkFile::Convert(from, to, &byte, 1);
    return byte;
}

} // namespace

TEST(PkCharSet, DosTableAgreesWithIconvWhereBothCodePagesHaveTheCharacter) {
    int shared = 0;
    for (int dos = 0; dos < 256; ++dos) {
        int expected = IconvCp850ToCp1252(static_cast<unsigned char>(dos));
        ASSERT_NE(expected, -2) << "glibc iconv lacks CP850 or CP1252";
        // Bytes without a 1252 counterpart are skipped, along with the two exceptions checked
        // below.
        if (expected < 0 || dos == 0xA7 || dos == 0xF8)
            continue;
        ++shared;
        EXPECT_EQ(Translate(CPkFile::ascii, CPkFile::ansi, static_cast<unsigned char>(dos)), expected)
            << "DOS byte " << dos;
    }
    // 256 bytes, less 31 without a counterpart and 2 exceptions, leaves 223.
    EXPECT_EQ(shared, 256 - 31 - 2) << "all but the 31 box characters and the two exceptions";
    EXPECT_EQ(Translate(CPkFile::ascii, CPkFile::ansi, 0xA7), 0xB0);
    EXPECT_EQ(Translate(CPkFile::ascii, CPkFile::ansi, 0xF8), 0xBA);
    // Bytes that iconv cannot convert still get a 1252 byte, which keeps the table a permutation.
    EXPECT_EQ(Translate(CPkFile::ascii, CPkFile::ansi, 0xC4), 0x96);
    EXPECT_EQ(Translate(CPkFile::ascii, CPkFile::ansi, 0xFE), 0x9F);
}

TEST(PkCharSet, DosTableIsAPermutationAndTheWindowsTableItsInverse) {
    std::set<int> images;
    for (int dos = 0; dos < 256; ++dos) {
        unsigned char win = Translate(CPkFile::ascii, CPkFile::ansi, static_cast<unsigned char>(dos));
        images.insert(win);
        // Each image converts back to the DOS byte it came from.
        EXPECT_EQ(Translate(CPkFile::ansi, CPkFile::ascii, win), dos);
    }
    // 256 distinct images mean no two DOS bytes share one.
    EXPECT_EQ(images.size(), 256u);
}

TEST(PkCharSet, MixedTextOnlyRepairsTheGermanLetters) {
    const unsigned char dos[] = {0x84, 0x8E, 0x94, 0x99, 0x81, 0x9A, 0xE1};
    const unsigned char win[] = {0xE4, 0xC4, 0xF6, 0xD6, 0xFC, 0xDC, 0xDF};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Translate(CPkFile::ansimix, CPkFile::ansi, dos[i]), win[i]);
    int changed = 0;
    for (int b = 0; b < 256; ++b)
        changed += Translate(CPkFile::ansimix, CPkFile::ansi, static_cast<unsigned char>(b)) != b;
    // Only the seven letters above change; every other byte passes through.
    EXPECT_EQ(changed, 7);
    EXPECT_EQ(Translate(CPkFile::ansi, CPkFile::ansimix, 0xFC), 0xFC) << "no table for this direction";
    // A conversion between the same set leaves the byte unchanged.
    EXPECT_EQ(Translate(CPkFile::ascii, CPkFile::ascii, 0x81), 0x81);
}
