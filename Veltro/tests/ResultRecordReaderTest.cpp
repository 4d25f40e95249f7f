// The block reader of result records (through the feed that runs it in a thread of its
// own) against the character reader of the order and result files: both must split
// every input alike, also where a record, a quoted value or an escape straddles a block
// or a batch boundary, and a consumer may leave the feed early.
#include "DelimitedRecord.h"
#include "ResultRecordFeed.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

// The character reader stops at a bare line feed as if the input ended there; the
// import reads on, taking the empty line as a record of one empty field.
std::vector<std::vector<std::string>> ByCharacter(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> fields;
    while (ReadRecord(in, fields) || !in.eof())
        records.push_back(fields.empty() ? std::vector<std::string>{""} : fields);
    return records;
}

std::vector<std::vector<std::string>> ByBlock(const std::string& text) {
    std::istringstream in(text);
    CResultRecordFeed feed(in);
    std::vector<std::vector<std::string>> records;
    while (const CResultRecord* record = feed.Next()) {
        records.emplace_back();
        for (int i = 0; i < record->FieldCount(); ++i)
            records.back().push_back(record->Field(i));
    }
    return records;
}

// Lines rich in separators, quotes, escapes and line ends, long enough to cross blocks.
std::string Shuffled(unsigned seed, size_t size) {
    static const char kAlphabet[] = "ab;;\"\\\r\n\n\xE4 0123456789:";
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> pick(0, sizeof kAlphabet - 2);
    std::string text;
    while (text.size() < size)
        text += kAlphabet[pick(random)];
    return text;
}

} // namespace

TEST(ResultRecordReader, SplitsLikeTheCharacterReader) {
    for (const char* text : {"", "\n", "1:;a;b\r\n", "1:;\"x;y\";\"z\r\nw\"\r\n2:;\\\";\\\\\r\nEOF:2,3:EOF",
                             "a\\", "a;b\r", "\"offen;\nbis zum Ende", "\r\n\r\n;"})
        EXPECT_EQ(ByCharacter(text), ByBlock(text)) << text;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::string text = Shuffled(seed, 150000);
        EXPECT_EQ(ByCharacter(text), ByBlock(text)) << "seed " << seed;
    }
}

TEST(ResultRecordReader, ARecordLongerThanABlockStaysWhole) {
    std::string name(200000, 'x');
    std::string text = "1:;" + name + ";\"" + name + "\\\"\";3\r\n2:;b\r\n";
    std::istringstream in(text);
    CResultRecordReader reader(in);
    CResultRecord record;
    ASSERT_TRUE(reader.Next(record));
    ASSERT_EQ(4, record.FieldCount());
    EXPECT_EQ(name, record.Field(1));
    EXPECT_EQ(name + "\"", record.Field(2));
    EXPECT_EQ("", record.Field(9));
    ASSERT_TRUE(reader.Next(record));
    EXPECT_EQ("b", record.Field(1));
    EXPECT_FALSE(reader.Next(record));
}

TEST(ResultRecordFeed, AConsumerMayLeaveBeforeTheEnd) {
    std::string text;
    for (int i = 1; i <= 20000; ++i)
        text += std::to_string(i) + ":;Name;;Vorname\r\n";
    std::istringstream in(text);
    CResultRecordFeed feed(in);
    for (int i = 1; i <= 3000; ++i) {
        const CResultRecord* record = feed.Next();
        ASSERT_NE(nullptr, record);
        ASSERT_EQ(std::to_string(i) + ":", record->Field(0));
    }
}
