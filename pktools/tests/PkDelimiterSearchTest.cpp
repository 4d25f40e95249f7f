// The delimiter and encloser search on the first lines of delimited files.
#include "../src/PkDelimiterSearch.h"

#include <gtest/gtest.h>

using namespace pk::detail;

namespace {

struct CFound {
    int result;
    char delimiter;
    char encloser;
};

CFound Search(const std::vector<std::string>& lines) {
    CDelimiterSearch search(lines);
    int result = search.Run();
    return {result, search.Delimiter(), search.Encloser()};
}

void ExpectFound(const std::vector<std::string>& lines, char delimiter, char encloser) {
    CFound found = Search(lines);
    EXPECT_EQ(found.result, kLayoutFound);
    EXPECT_EQ(found.delimiter, delimiter);
    EXPECT_EQ(found.encloser, encloser);
}

} // namespace

TEST(DelimiterSearch, TheOnlySpecialOfTheFirstLineIsTheDelimiter) {
    ExpectFound({"a;b;c\n", "10;2;3\n"}, ';', 0);
    ExpectFound({"a\tb\tc\r\n", "Dr. M.\t2-4\t3\r\n"}, '\t', 0);
    ExpectFound({"KdNr|Name|Stra\xDF"
                 "e\n",
                 "1|M\xFCller, Hans|Weg 2\n"},
                '|', 0);
}

TEST(DelimiterSearch, EnclosedValuesSeparatedByCommas) {
    ExpectFound({"\"a\",\"bb\"\n", "\"ccc\",\"d\"\n"}, ',', '"');
    ExpectFound({"\"1\";\"Dr. A.\";\"x\"\n", "\"2\";\"B-C\";\"y\"\n"}, ';', '"');
}

// A fully enclosed file whose reference line ends in an empty value.
TEST(DelimiterSearch, FullyEnclosedWithAnEmptyLastValue) {
    ExpectFound({"\"1\";\"a\";\"\"\n", "\"2\";\"b\";\"c\"\n", "\"3\";\"\";\"\"\n"}, ';', '"');
}

TEST(DelimiterSearch, EscapedEnclosersInsideValues) {
    ExpectFound({"\"a\";\"b\";\"c\"\n", "\"d\";\"e \\\"x\\\" f\";\"g\"\n", "\"h\";\"i\";\"j\"\n"}, ';', '"');
}

// Values are enclosed only when they hold the delimiter; those lines count more delimiters.
TEST(DelimiterSearch, DelimitersInsideSomeEnclosedValues) {
    ExpectFound({"1;a.b;c;d\n", "2;x;\"Mo; Mi\";\n", "3;y;z;w\n"}, ';', '"');
    ExpectFound({"1;a;b.c;d\n", "2;\"M; K\";y;\n", "3;y;z;w\n"}, ';', '"');
    ExpectFound({"1;a;b;c\n", "2;e;f;\"Mo; Mi; Fr\"\n", "3;y;z;w\n"}, ';', '"');
}

// A header row names the delimiter; the data lines show the encloser.
TEST(DelimiterSearch, HeaderRowWithEnclosedValuesBelow) {
    ExpectFound({"KdNr;Name;Ort\n", "1;\"Meier; M\xFCller\";K\xF6ln\n", "2;Schulz;Bonn\n"}, ';', '"');
    ExpectFound({"KdNr;Name;Ort\n", "1;M\xFCller;K\xF6ln\n", "2;Schulz;Bonn\n"}, ';', 0);
}

// A value enclosed because it holds the encloser itself, escaped.
TEST(DelimiterSearch, QuotesAroundAWholeValueInOneLine) {
    ExpectFound({"1;a.b;c\n", "2;x;\"Kennwort \\\"Sommer\\\"\"\n", "3;y;z\n"}, ';', '"');
    ExpectFound({"1;a.b;c\n", "2;x;'Kennwort'\n", "3;y;z\n"}, ';', '\'');
    // A quote inside a value encloses nothing.
    ExpectFound({"1;a.b;c\n", "2;x;5\" Rohr\n", "3;y;\"z\n"}, ';', 0);
}

TEST(DelimiterSearch, TheEndOfTheReferenceLineDecides) {
    // Two candidates in every line; the line closes with a value: the nearer one wins.
    ExpectFound({"a-b,c-d,e\n", "f-g,h-i,jk\n"}, ',', 0);
    // A trailing delimiter after a value.
    ExpectFound({"a.1;b.2;\n", "c.3;d.4;\n"}, ';', 0);
}

TEST(DelimiterSearch, TheCandidateWithTheMostFieldsWins) {
    ExpectFound({"\"a,b\";c;d;\"e\"\n", "\"f,g\";h;i;\"j\"\n"}, ';', '"');
}

TEST(DelimiterSearch, NothingToChooseFrom) {
    EXPECT_EQ(Search({"abc\n", "de f\n"}).result, kNoDelimiterCandidate);
    EXPECT_EQ(Search({"a b\n", "c;d\n"}).result, kNoDelimiterCandidate);
    EXPECT_EQ(Search({}).result, kNoDelimiterCandidate);
    CFound none = Search({"a;b,c\n", "a;;b,,c\n", "a,b\n"});
    EXPECT_EQ(none.result, kNoDelimiterCandidate);
    EXPECT_EQ(none.delimiter, 0);
}

TEST(DelimiterSearch, FieldsAreCountedOutsideEnclosedValues) {
    EXPECT_EQ(CountFields("a;b;c\r\n", ';', 0), 3);
    EXPECT_EQ(CountFields("\"a;b\";c\n", ';', '"'), 2);
    EXPECT_EQ(CountFields("a\\;b;c", ';', 0), 2);
    EXPECT_EQ(CountFields("\"a\\\";b\";c", ';', '"'), 2);
    EXPECT_EQ(CountFields("", ';', 0), 1);
    EXPECT_EQ(CountFields(";;\n", ';', '"'), 3);
}
