// Packed files made and read with a given key (the engine without a key file): round
// trips, the exact header, the peer tools, and damaged or foreign input.
#include "PkCryvexTestSupport.h"
#include <gtest/gtest.h>
#include <pkcryvex/PkCryvex.h>
#include <random>
#include <zlib.h>

namespace {

const char kLogin[] = "kunde0815";

// Packs with key number 42 and the key TestKeyText(42), which is why the header reads KeyID:42.
class PackedFileTest : public ::testing::Test {
protected:
    std::string Key() const { return TestKeyText(42); }
    // A null extraLine writes no extra header line.
    int Pack(const std::string& content, const char* extraLine = nullptr) {
        WriteBytes(m_Dir / "order.txt", content);
        CPkCryvex cryvex(true);
        return cryvex.PackWithKey((m_Dir / "order.txt").c_str(), (m_Dir / "order.vlt").c_str(), kLogin,
                                  Key().c_str(), 42, extraLine);
    }
    int Unpack(const std::string& packed, const char* login = kLogin) {
        WriteBytes(m_Dir / "result.vlt", packed);
        CPkCryvex cryvex(true);
        return cryvex.UnpackWithKey((m_Dir / "result.vlt").c_str(), (m_Dir / "result.txt").c_str(), login,
                                    Key().c_str());
    }
    // EXPECT rather than ASSERT, so a failed pack still hands back whatever order.vlt holds.
    std::string Packed(const std::string& content) {
        EXPECT_EQ(0, Pack(content));
        return ReadBytes(m_Dir / "order.vlt");
    }
    // Unpacking fails with code, and the result file that was there keeps its bytes.
    void ExpectRejected(const std::string& packed, int code, const char* login = kLogin) {
        // Writing "alt" first lets the check prove that a rejected unpack leaves an existing
        // result file untouched.
        WriteBytes(m_Dir / "result.txt", "alt");
        EXPECT_EQ(code, Unpack(packed, login));
        EXPECT_EQ("alt", ReadBytes(m_Dir / "result.txt"));
        EXPECT_TRUE(m_Dir.TempFiles().empty());
    }

    CPkTestDir m_Dir;
};

// Deterministic lines with bytes above 0x7F, cut to the exact byte count, so the last line may end
// mid-field.
std::string OrderText(size_t bytes) {
    std::string text;
    for (long n = 1; text.size() < bytes; ++n)
        text += std::to_string(n) +
                ";M\xFC"
                "ller;Hauptstra\xDF"
                "e " +
                std::to_string(n % 97) + ";12345;Berlin\r\n";
    return text.substr(0, bytes);
}

std::string RandomBytes(size_t bytes) {
    // The fixed seed makes the bytes the same on every run; such data barely compresses.
    std::mt19937 random(7);
    std::string data(bytes, '\0');
    for (char& c : data)
        c = static_cast<char>(random());
    return data;
}

// The four fixed header lines; then either one extra line or the empty line that ends the header,
// so without an extra line the ciphertext starts at kHeader.size() + 1.
const std::string kHeader = "QuorlVeltro\n1.00\nKeyID:42\nZRUser:kunde0815\n";

} // namespace

TEST_F(PackedFileTest, FilesOfEverySizeComeBackUnchanged) {
    // Sizes cover the empty file, both sides of 8 and both sides of 131072.
    for (size_t size : {0ul, 1ul, 7ul, 8ul, 9ul, 131071ul, 131072ul, 131073ul, 600000ul}) {
        std::string order = OrderText(size);
        ASSERT_EQ(0, Unpack(Packed(order))) << size;
        EXPECT_EQ(order, ReadBytes(m_Dir / "result.txt")) << size;
    }
    std::string binary = RandomBytes(300000);
    ASSERT_EQ(0, Unpack(Packed(binary)));
    EXPECT_EQ(binary, ReadBytes(m_Dir / "result.txt"));
    EXPECT_TRUE(m_Dir.TempFiles().empty());
}

TEST_F(PackedFileTest, HeaderHasTheFixedLinesAndTheExtraLine) {
    std::string plain = Packed("abc");
    EXPECT_EQ(kHeader + "\n", plain.substr(0, kHeader.size() + 1));
    ASSERT_EQ(0, Pack("abc", "ZRProject:4711"));
    std::string extra = ReadBytes(m_Dir / "order.vlt");
    // 16 is the length of "ZRProject:4711\n\n": 14 characters and two newlines.
    EXPECT_EQ(kHeader + "ZRProject:4711\n\n", extra.substr(0, kHeader.size() + 16));
    ASSERT_EQ(0, Unpack(extra));
    EXPECT_EQ("abc", ReadBytes(m_Dir / "result.txt"));
    long number = 0;
    CPkString login;
    // The header's key number and login are read without any key.
    EXPECT_EQ(0, CPkCryvex::ReadPackedHeader((m_Dir / "order.vlt").c_str(), number, login));
    EXPECT_EQ(42, number);
    EXPECT_STREQ(kLogin, login);
}

// The ciphertext is plain Blowfish ECB over a zlib stream: the openssl command line and
// Python's zlib read it. Its length is the stream's rounded up to 8, filled with "a".
TEST_F(PackedFileTest, PeerToolsDecryptAndInflateTheCiphertext) {
    // Python reads pairs of files (stream, original) and prints the padding of each.
    const std::string check = "import sys,zlib\n"
                              "for i in range(1, len(sys.argv), 2):\n"
                              "  d=zlib.decompressobj(); o=d.decompress(open(sys.argv[i],'rb').read())\n"
                              "  assert d.eof and o == open(sys.argv[i+1],'rb').read()\n"
                              "  assert set(d.unused_data) <= {0x61} and len(d.unused_data) < 8\n"
                              "  print(len(d.unused_data))\n";
    WriteBytes(m_Dir / "check.py", check);
    std::string arguments;
    for (size_t size : {1ul, 2ul, 3ul, 4ul, 5ul, 6ul, 7ul, 8ul, 100ul, 200000ul}) {
        std::string name = m_Dir / std::to_string(size);
        std::string plain = Packed(OrderText(size));
        // Cuts the header and its empty line off, leaving only the ciphertext.
        WriteBytes(name + ".bin", plain.substr(kHeader.size() + 1));
        WriteBytes(name + ".txt", OrderText(size));
        // -nopad keeps the fill bytes so the script can count them; Blowfish is offered by
        // OpenSSL's legacy provider, so it is loaded beside the default one.
        ASSERT_EQ(0, RunCommand("openssl enc -d -bf-ecb -nopad -K " + Key() +
                                " -provider legacy -provider default -in " + name + ".bin -out " + name +
                                ".zlib"));
        arguments += " " + name + ".zlib " + name + ".txt";
    }
    std::string out;
    ASSERT_EQ(0, RunCommand("python3 " + (m_Dir / "check.py") + arguments, &out));
    // Small inputs give streams of every length modulo 8, unpadded ones among them.
    EXPECT_EQ(10, std::count(out.begin(), out.end(), '\n'));
    EXPECT_NE(std::string::npos, out.find("0\n"));
    EXPECT_NE(std::string::npos, out.find("7\n"));
}

TEST_F(PackedFileTest, ZlibStreamOfWholeBlocksGetsNoPadding) {
    for (size_t size = 1; size < 64; ++size) {
        std::string order = OrderText(size);
        // compress2 at level 9 is assumed to give the library's stream length; the expected
        // ciphertext is that length rounded up to 8, for example 21 to 24 and 16 to 16.
        std::vector<Bytef> stream(compressBound(size));
        uLongf length = stream.size();
        ASSERT_EQ(Z_OK,
                  compress2(stream.data(), &length, reinterpret_cast<const Bytef*>(order.data()), size, 9));
        size_t cipher = Packed(order).size() - kHeader.size() - 1;
        EXPECT_EQ((length + 7) / 8 * 8, cipher) << size;
    }
}

TEST_F(PackedFileTest, OneExtraLineIsReadTwoAreRejected) {
    // body begins with the empty line, so an extra line can be put between the fixed lines and it.
    std::string body = Packed("Adresse").substr(kHeader.size());
    ASSERT_EQ(0, Unpack(kHeader + "ZRProject:1\n" + body));
    EXPECT_EQ("Adresse", ReadBytes(m_Dir / "result.txt"));
    ExpectRejected(kHeader + "ZRProject:1\nnoch eine\n" + body, -30);
}

TEST_F(PackedFileTest, DamagedPackedFilesAreRejected) {
    std::string good = Packed(OrderText(5000));
    std::string flipped = good;
    // One bit flipped 100 bytes into the ciphertext.
    flipped[kHeader.size() + 1 + 100] ^= 0x10;
    ExpectRejected(flipped, -20);
    ExpectRejected(good.substr(0, good.size() - 3), -21); // not whole blocks
    ExpectRejected(good.substr(0, good.size() - 8), -20); // the stream ends too early
    ExpectRejected(kHeader + "\n", -20);                  // no ciphertext at all
    // A header without its ending empty line gives -13, like an empty file.
    ExpectRejected(kHeader, -13);
    ExpectRejected("", -13);
}

TEST_F(PackedFileTest, ForeignFilesAreRejected) {
    ExpectRejected("Name;Vorname\nMeier;Hans\n\n\n\n", -30);
    // A wrong version and "Key:" in place of "KeyID:" are both refused as foreign.
    ExpectRejected("QuorlVeltro\n2.00\nKeyID:42\nZRUser:kunde0815\n\n", -30);
    ExpectRejected("QuorlVeltro\n1.00\nKey:42\nZRUser:kunde0815\n\n", -30);
    ExpectRejected(RandomBytes(4000), -30);
}

TEST_F(PackedFileTest, WrongLoginOrKeyIsRejected) {
    std::string packed = Packed(OrderText(3000));
    // A different login gives -32, an empty one -5; a wrong key gives -20 and creates no output.
    ExpectRejected(packed, -32, "kunde0816");
    ExpectRejected(packed, -5, "");
    WriteBytes(m_Dir / "result.vlt", packed);
    CPkCryvex cryvex(true);
    std::string other = TestKeyText(43);
    EXPECT_EQ(-20, cryvex.UnpackWithKey((m_Dir / "result.vlt").c_str(), (m_Dir / "r.txt").c_str(), kLogin,
                                        other.c_str()));
    EXPECT_FALSE(Exists(m_Dir / "r.txt"));
}

TEST_F(PackedFileTest, KeyTextsOfWrongLengthOrDigitsAreRejected) {
    WriteBytes(m_Dir / "order.txt", "abc");
    CPkCryvex cryvex(true);
    // 31 and 33 digits, a non-hex digit and an empty text each give -33; a null key gives -3.
    for (std::string key : {Key().substr(1), Key() + "0", "G" + Key().substr(1), std::string()})
        EXPECT_EQ(-33, cryvex.PackWithKey((m_Dir / "order.txt").c_str(), (m_Dir / "o.vlt").c_str(), kLogin,
                                          key.c_str(), 1))
            << key;
    EXPECT_EQ(
        -3, cryvex.PackWithKey((m_Dir / "order.txt").c_str(), (m_Dir / "o.vlt").c_str(), kLogin, nullptr, 1));
    EXPECT_EQ(-5, cryvex.PackWithKey((m_Dir / "order.txt").c_str(), (m_Dir / "o.vlt").c_str(), "",
                                     Key().c_str(), 1));
    EXPECT_EQ(-2, cryvex.PackWithKey((m_Dir / "fehlt.txt").c_str(), (m_Dir / "o.vlt").c_str(), kLogin,
                                     Key().c_str(), 1));
    EXPECT_FALSE(Exists(m_Dir / "o.vlt"));
    EXPECT_TRUE(m_Dir.TempFiles().empty());
}

// A login name is compared with its first 99 characters as the header holds them, so a
// longer one never matches.
TEST_F(PackedFileTest, LoginLongerThan99CharactersNeverMatches) {
    // One character past the 99 the header keeps.
    std::string login(100, 'k');
    WriteBytes(m_Dir / "order.txt", "abc");
    CPkCryvex cryvex(true);
    ASSERT_EQ(0, cryvex.PackWithKey((m_Dir / "order.txt").c_str(), (m_Dir / "o.vlt").c_str(), login.c_str(),
                                    Key().c_str(), 1));
    EXPECT_EQ(-32, cryvex.UnpackWithKey((m_Dir / "o.vlt").c_str(), (m_Dir / "r.txt").c_str(), login.c_str(),
                                        Key().c_str()));
}

TEST_F(PackedFileTest, FullDiskLeavesNoPartialFile) {
    std::string order = OrderText(400000);
    WriteBytes(m_Dir / "order.vlt", "vorher");
    // Each name is cut on its own: the final file's temporary "order.vlt~" and two files in the
    // temporary folder; each must give -12, be counted once, keep the old order.vlt and leave no
    // temporary file.
    for (const char* name : {"order.vlt~", "c.tmp", "e.tmp"}) {
        CDiskFullSeam seam(name, 1000);
        EXPECT_EQ(-12, Pack(order)) << name;
        EXPECT_EQ(1, CDiskFullSeam::Failures()) << name;
        EXPECT_EQ("vorher", ReadBytes(m_Dir / "order.vlt")) << name;
        EXPECT_TRUE(m_Dir.TempFiles().empty()) << name;
    }
    std::string packed = Packed(order);
    // The same for unpacking, where ExpectRejected also checks that result.txt keeps its bytes.
    for (const char* name : {"result.txt~", "u.tmp", "h.tmp"}) {
        CDiskFullSeam seam(name, 1000);
        ExpectRejected(packed, -12);
    }
    // No temporary file ending in "~" may be left in the test directory.
    for (const std::string& name : m_Dir.Files())
        EXPECT_EQ(std::string::npos, name.find('~')) << name;
}
