// The delimited reader looks at sixteen and sixty-four bytes at a time, hands out records
// where its line source holds them and finds cached records through a hash table; these
// tests put fields, enclosers and line ends exactly on those boundaries.
#include "../src/PkByteScan.h"
#include "../src/PkRecordCacheIndex.h"
#include "../src/PkRecordScan.h"

#include <gtest/gtest.h>

#include <random>

#include "PkReaderTestUtil.h"

using namespace pk::detail;

namespace {

class CSplitter : public CPkInputFilterTextVar {
public:
    CSplitter() : CPkInputFilterTextVar(';', '\'', '\\') {}
    std::vector<std::string> Split(const std::string& text) {
        m_strActRow = CPkString(text.data(), static_cast<int>(text.size()));
        int n = GetFields();
        // One string for every value, as callers read.
        std::vector<std::string> fields;
        for (int i = 0; i < n; ++i) {
            Value(i, m_strValue);
            fields.emplace_back(m_strValue, m_strValue.GetLength());
        }
        return fields;
    }

private:
    CPkString m_strValue;
};

using Fields = std::vector<std::string>;

// The field rules one byte at a time, as the reader applied them before it learned to jump
// over plain bytes: the random texts below are split by both. Returns false when the text
// ends inside an enclosed field.
bool SplitByteByByte(std::string text, char delimiter, char encloser, char escape, Fields& fields) {
    fields.clear();
    size_t n = text.size();
    if (n > 2 && text[0] == text[n - 1] && text[0] != encloser && (text[0] == '"' || text[0] == '\'')) {
        text = text.substr(1, n - 2);
        n -= 2;
    }
    std::string field;
    bool inQuote = false, escapedLast = false;
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        bool last = i == n - 1;
        if (c == escape && !last) {
            field += text[++i];
            escapedLast = i == n - 1;
            continue;
        }
        if (c == encloser) {
            if (inQuote && (last || text[i + 1] == delimiter))
                inQuote = false;
            else if (!inQuote && (i == 0 || text[i - 1] == delimiter))
                inQuote = true;
            else
                field += c;
            if (!last)
                continue;
        }
        if (inQuote || (c != delimiter && !last)) {
            if (c != encloser)
                field += c;
            continue;
        }
        if (c != delimiter && c != encloser)
            field += c;
        fields.push_back(field);
        if (c == delimiter && last)
            fields.push_back("");
        field.clear();
    }
    if (escapedLast && !inQuote)
        fields.push_back(field);
    return !inQuote;
}

const int kBoundaries[] = {1, 14, 15, 16, 17, 31, 32, 33, 47, 48, 63, 64, 65, 127, 128, 129};

} // namespace

TEST(PkTextVarScan, FieldsEndRightOnEveryBlockBoundary) {
    CSplitter s;
    for (int length : {17, 40, 64, 65, 100, 130, 200})
        for (int at : kBoundaries) {
            if (at >= length - 1)
                continue;
            std::string head(at, 'a'), tail(length - at - 1, 'b');
            EXPECT_EQ(s.Split(head + ";" + tail), (Fields{head, tail})) << length << " " << at;
            EXPECT_EQ(s.Split(head.substr(1) + "\\;" + tail), (Fields{head.substr(1) + ";" + tail}))
                << "escaped delimiter at " << at;
            EXPECT_EQ(s.Split("x;'" + head + ";" + tail + "'"), (Fields{"x", head + ";" + tail}))
                << "enclosed delimiter at " << at;
        }
}

TEST(PkTextVarScan, ManyFieldsAcrossManyBlocks) {
    CSplitter s;
    std::string text;
    Fields expected;
    for (int i = 0; i < 300; ++i) {
        std::string field = i % 7 == 0 ? "" : std::string(i % 11, static_cast<char>('a' + i % 26));
        expected.push_back(field);
        text += (i ? ";" : "") + field;
    }
    EXPECT_EQ(s.Split(text), expected);
    EXPECT_EQ(s.Split("only"), (Fields{"only"})) << "slots of the long record are emptied";
    EXPECT_EQ(ValueOf(s, 299), "");
}

TEST(PkTextVarScan, RandomRecordsSplitAsByTheRulesOneByteAtATime) {
    struct SLayout {
        char delimiter, encloser, escape;
    };
    // Besides the usual layouts, a delimiter that is also the encloser or the escape, and
    // no encloser at all.
    const SLayout layouts[] = {
        {';', '\'', '\\'}, {';', '"', '\\'}, {';', ';', '\\'}, {';', '\'', ';'}, {',', 0, '\\'}};
    std::mt19937 random(11);
    for (const SLayout& layout : layouts) {
        CSplitter s;
        s.Delimiter(layout.delimiter);
        s.Encloser(layout.encloser);
        s.Escape(layout.escape);
        for (int round = 0; round < 10000; ++round) {
            // Mostly plain bytes, so that the plain stretches reach across blocks.
            std::string text(random() % 160, 'x');
            for (char& c : text)
                c = random() % 4 ? "ab;,"[random() % 4] : ";,'\\\"x"[random() % 6];
            Fields expected;
            bool complete = SplitByteByByte(text, layout.delimiter, layout.encloser, layout.escape, expected);
            Fields got;
            try {
                got = s.Split(text);
            } catch (CPkException* e) {
                e->Delete();
                ASSERT_FALSE(complete) << "unterminated: " << text;
                continue;
            }
            ASSERT_TRUE(complete) << "should have thrown: " << text;
            ASSERT_EQ(got, expected) << layout.delimiter << layout.encloser << layout.escape << " " << text;
        }
    }
}

TEST(PkTextVarScan, ValuesReadIntoOneStringMatchValuesReadIntoFreshOnes) {
    CHookScope hooks;
    CPkTestTempDir dir;
    std::mt19937 random(3);
    std::string text;
    for (int record = 0; record < 3000; ++record) {
        for (int col = 0; col < 6; ++col) {
            std::string value(random() % 40, static_cast<char>('a' + col));
            if (random() % 8 == 0)
                value = "'" + value + ";\\x'";
            text += (col ? ";" : "") + value;
        }
        text += "\r\n";
    }
    CPkTestTempDir::WriteBytes(dir / "in.txt", text);
    CPkInputFilterTextVar reader(';', '\'', '\\');
    reader.Init((dir / "in.txt").c_str());
    Rows fresh = ReadRows(reader, 6);
    ASSERT_EQ(fresh.size(), 3000u);
    CPkString value;
    size_t row = 0;
    for (bool ok = reader.FirstRow(); ok; ok = reader.NextRow(), ++row)
        for (int col = 0; col < 6; ++col) {
            reader.Value(col, value);
            ASSERT_EQ(std::string(value, value.GetLength()), fresh[row][col]) << row << " " << col;
        }
    EXPECT_EQ(row, 3000u);
}

TEST(PkTextVarScan, FieldScanMarksDelimitersAndSpecialBytes) {
    std::mt19937 random(5);
    CPkFieldScan scan;
    scan.Choose(';', '"', '\\');
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 150, 'x');
        for (char& c : text)
            c = "ab;\"\\\0"[random() % 6];
        int n = static_cast<int>(text.size());
        int from = n ? static_cast<int>(random() % n) : 0;
        uint64_t delimiters, specials;
        scan.Masks64(text.data(), from, n, delimiters, specials);
        for (int k = 0; k < 64; ++k) {
            bool inside = from + k < n;
            char c = inside ? text[from + k] : 'x';
            ASSERT_EQ((delimiters >> k) & 1, uint64_t(inside && c == ';')) << round << " bit " << k;
            ASSERT_EQ((specials >> k) & 1, uint64_t(inside && (c == '"' || c == '\\')))
                << round << " bit " << k;
        }
    }
}

TEST(PkTextVarScan, ByteScanFindsWhatAByteByByteSearchFinds) {
    std::mt19937 random(7);
    CPkByteScan scan;
    scan.Choose({';', '"', '\\', '\n'});
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 150, 'x');
        for (char& c : text)
            c = "ab;\"\\\n\0"[random() % 7];
        int n = static_cast<int>(text.size());
        int from = n ? static_cast<int>(random() % n) : 0;
        int expected = from;
        while (expected < n && !scan.IsChosen(text[expected]))
            ++expected;
        ASSERT_EQ(scan.Find(text.data(), from, n), expected) << round;
        uint64_t mask = scan.Mask64(text.data(), from, n);
        for (int k = 0; k < 64; ++k)
            ASSERT_EQ((mask >> k) & 1, uint64_t(from + k < n && scan.IsChosen(text[from + k])))
                << round << " bit " << k;
    }
}

TEST(PkTextVarScan, RecordsAcrossTheLineSourceRefill) {
    CHookScope hooks;
    CPkTestTempDir dir;
    const size_t window = 65536;
    // Lines fill the window up to a few bytes before its end; the next record, whose
    // enclosed field holds a delimiter and a line break, runs past it.
    for (size_t before : {size_t(2), size_t(6), size_t(9), size_t(12)}) {
        std::string lines;
        while (lines.size() + 1000 < window - before)
            lines += std::string(998, 'f') + "\r\n";
        std::string last(window - before - lines.size() - 2, 'l');
        CPkTestTempDir::WriteBytes(dir / "in.txt", lines + last + "\r\n1;'a;\nb';x\r\n2;'c';y\r\n");
        CPkInputFilterTextVar reader(';', '\'', '\\');
        reader.Init((dir / "in.txt").c_str());
        Rows rows = ReadRows(reader, 3);
        size_t n = lines.size() / 1000 + 3;
        ASSERT_EQ(rows.size(), n);
        EXPECT_EQ(rows[n - 3][0], last);
        EXPECT_EQ(rows[n - 2], (std::vector<std::string>{"1", "a;\nb", "x"})) << before;
        EXPECT_EQ(rows[n - 1], (std::vector<std::string>{"2", "c", "y"})) << before;
        ASSERT_TRUE(reader.AbsoluteRow(static_cast<long>(n - 2)))
            << "from the cache, after the window moved on";
        EXPECT_EQ(ValueOf(reader, 1), "a;\nb");
    }
}

TEST(PkTextVarScan, LineFeedsRightAtTheChunkBoundaryEndTheirRecords) {
    CHookScope hooks;
    CPkTestTempDir dir;
    // The line of length bytes ends with its line feed inside the first chunk of 1024
    // bytes, as its last byte, or in the second chunk.
    for (int length = 1020; length <= 1027; ++length) {
        std::string field(length - 4, 'b');
        CPkTestTempDir::WriteBytes(dir / "in.txt", "a;" + field + "\r\nc;'d;\ne'\r\nf;g\r\n");
        CPkInputFilterTextVar reader(';', '\'', '\\');
        reader.Init((dir / "in.txt").c_str());
        // At 1025 the carriage return ends the first chunk and the line feed starts the next.
        EXPECT_EQ(ReadRows(reader, 2), (Rows{{"a", field}, {"c", "d;\ne"}, {"f", "g"}})) << length;
    }
}

// A record longer than a chunk reads as if it were one piece, whichever of its bytes
// ends the first chunk of 1024: a closing encloser (decided by the byte behind it), an
// escape (whose escaped byte starts the next chunk) or an encloser inside a field.
TEST(PkTextVarScan, EnclosersAndEscapesAtTheChunkBoundaryKeepTheirMeaning) {
    CHookScope hooks;
    CPkTestTempDir dir;
    const std::string tail = "c;d\r\n";
    for (int k = 1016; k <= 1026; ++k) {
        std::string plain(k, 'b');
        struct {
            std::string text;
            Rows rows;
        } cases[] = {
            {"'" + plain + "';z\r\n", {{plain, "z", ""}}},
            {"'" + plain + "'\r\n", {{plain, "", ""}}},
            {"'" + plain + "''x';z\r\n", {{plain + "''x", "z", ""}}},
            {"a;" + plain + "\\\nx;y\r\n", {{"a", plain + "\nx", "y"}}},
            {"a;" + plain + "\\\\;y\r\n", {{"a", plain + "\\", "y"}}},
            {"a;" + plain + "'x;y\r\n", {{"a", plain + "'x", "y"}}},
        };
        for (auto& c : cases) {
            CPkTestTempDir::WriteBytes(dir / "in.txt", c.text + tail);
            CPkInputFilterTextVar reader(';', '\'', '\\');
            reader.Init((dir / "in.txt").c_str());
            c.rows.push_back({"c", "d", ""});
            EXPECT_EQ(ReadRows(reader, 3), c.rows) << k << ": " << c.text.substr(k - 4);
        }
    }
}

TEST(PkTextVarScan, LongRecordsGatheredFromSeveralChunks) {
    CHookScope hooks;
    CPkTestTempDir dir;
    std::string record;
    for (int i = 0; i < 900; ++i)
        record += (i ? ";" : "") + std::to_string(i);
    ASSERT_GT(record.size(), 3000u);
    CPkTestTempDir::WriteBytes(dir / "in.txt", record + "\r\n" + record + "\r\nshort;x\r\n");
    CPkInputFilterTextVar reader(';', '"', '\\');
    reader.Init((dir / "in.txt").c_str());
    EXPECT_EQ(reader.NumCols(), 601) << "(900 + 900 + 2) / 3 fields a record";
    ASSERT_TRUE(reader.FirstRow());
    EXPECT_EQ(ValueOf(reader, 450), "450");
    ASSERT_TRUE(reader.NextRow());
    EXPECT_EQ(ValueOf(reader, 899), "899");
    ASSERT_TRUE(reader.NextRow());
    EXPECT_EQ(ValueOf(reader, 1), "x");
    EXPECT_EQ(ValueOf(reader, 2), "") << "nothing left over from the long records";
    EXPECT_FALSE(reader.NextRow());
}

TEST(PkTextVarScan, CacheIndexKeepsFindingEntriesWhileOthersLeave) {
    CPkRecordCacheIndex index;
    // Offsets that crowd into few home positions, replaced oldest first like the cache.
    std::vector<long long> starts;
    for (int i = 0; i < 5000; ++i) {
        long long start = static_cast<long long>(i) * 2048 * 7919;
        int slot = i % 1000;
        if (i >= 1000)
            index.Erase(starts[i - 1000], slot);
        index.Insert(start, slot);
        starts.push_back(start);
        if (i % 250 != 0)
            continue;
        for (int back = 0; back < 1000 && back <= i; ++back)
            ASSERT_EQ(index.Find(starts[i - back]), (i - back) % 1000) << i << " " << back;
    }
    EXPECT_EQ(index.Find(starts[3999]), -1) << "replaced entries are gone";
    index.Insert(starts[4999], 7);
    EXPECT_EQ(index.Find(starts[4999]), 7) << "a newer entry takes the offset over";
    index.Erase(starts[4999], 999);
    EXPECT_EQ(index.Find(starts[4999]), 7) << "erasing for the old slot leaves it";
    index.Clear();
    EXPECT_EQ(index.Find(starts[4999]), -1);
}
