// Compares the matcher with the C library's fnmatch(3) over generated patterns and texts.
// Only patterns that both read the same way take part: ours must compile them, and the
// generator avoids what fnmatch reads differently ("^" negation, "[:" classes, ranges
// that mix letters of both cases or cross byte 127).
#include <pktools/pktools.h>

#include <gtest/gtest.h>

#include <fnmatch.h>
#include <random>
#include <string>

namespace {

const std::string kLiterals = "aAbBcCxX01.-!/_ \xE4\xC4\xFC";
const char* const kRangeGroups[] = {"abcdefgh", "ABCDEFGH", "0123456789", "#$%&'()+", "\xE0\xE4\xF0\xFC"};

class CPatternGenerator {
public:
    explicit CPatternGenerator(unsigned seed) : m_Random(seed) {}

    // A pattern and a text made to match it (which a mutation may break).
    void Next(std::string& pattern, std::string& text) {
        pattern.clear();
        text.clear();
        int tokens = 1 + Pick(6);
        for (int i = 0; i < tokens; ++i)
            AddToken(pattern, text);
        if (Pick(3) == 0)
            Mutate(text);
    }

private:
    int Pick(int n) { return static_cast<int>(m_Random() % static_cast<unsigned>(n)); }
    char Literal() { return kLiterals[Pick(static_cast<int>(kLiterals.size()))]; }

    void AddToken(std::string& pattern, std::string& text) {
        switch (Pick(8)) {
        case 0:
            pattern += '*';
            for (int n = Pick(4); n > 0; --n)
                text += Literal();
            break;
        case 1:
            pattern += '?';
            text += Literal();
            break;
        case 2:
            AddClass(pattern, text);
            break;
        case 3: {
            char c = "*?[]\\"[Pick(5)];
            pattern += '\\';
            pattern += c;
            text += c;
            break;
        }
        case 4: // a stray special character: most such patterns do not compile
            pattern += "[]!-\\"[Pick(5)];
            text += Literal();
            break;
        default: {
            char c = Literal();
            pattern += c;
            text += c;
        }
        }
    }

    void AddClass(std::string& pattern, std::string& text) {
        pattern += '[';
        bool invert = Pick(4) == 0;
        if (invert)
            pattern += '!';
        for (int n = 1 + Pick(3); n > 0; --n) {
            if (Pick(2) == 0) {
                const char* group = kRangeGroups[Pick(5)];
                int size = static_cast<int>(std::char_traits<char>::length(group));
                int a = Pick(size), b = Pick(size);
                if (a > b && Pick(8) != 0)
                    std::swap(a, b);
                pattern += group[a];
                pattern += '-';
                pattern += group[b];
            } else {
                char c = Literal();
                if (c == '!' || c == '-')
                    pattern += '\\';
                pattern += c;
            }
        }
        pattern += ']';
        text += Literal();
    }

    void Mutate(std::string& text) {
        if (text.empty() || Pick(2) == 0)
            text.insert(text.begin() + Pick(static_cast<int>(text.size()) + 1), Literal());
        else
            text[Pick(static_cast<int>(text.size()))] = Literal();
    }

    std::mt19937 m_Random;
};

// Counts how many pattern/text pairs were compared and how many matched.
struct CTally {
    int compared = 0;
    int matched = 0;
};

void Compare(CPatternMatcher& matcher, const std::string& pattern, const std::string& text,
             bool caseSensitive, CTally& tally) {
    bool ours = matcher == text.c_str();
    bool theirs = fnmatch(pattern.c_str(), text.c_str(), caseSensitive ? 0 : FNM_CASEFOLD) == 0;
    EXPECT_EQ(ours, theirs) << "pattern \"" << pattern << "\" text \"" << text << "\" case-sensitive "
                            << caseSensitive;
    ++tally.compared;
    tally.matched += ours ? 1 : 0;
}

bool TryCompile(CPatternMatcher& matcher, const std::string& pattern) {
    try {
        matcher = pattern.c_str();
        return true;
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        return false;
    }
}

} // namespace

TEST(PatternMatcherDifferential, AgreesWithFnmatch) {
    CPatternGenerator generator(20261207);
    CPatternMatcher matcher("*");
    CTally tally;
    std::string pattern, text;
    for (int i = 0; i < 20000; ++i) {
        generator.Next(pattern, text);
        if (!TryCompile(matcher, pattern))
            continue;
        for (bool caseSensitive : {true, false}) {
            matcher.CaseSensitive(caseSensitive);
            Compare(matcher, pattern, text, caseSensitive, tally);
        }
        matcher.CaseSensitive(true);
    }
    // The generator must give both outcomes often, or the comparison proves little.
    EXPECT_GT(tally.compared, 10000);
    EXPECT_GT(tally.matched, tally.compared / 5);
    EXPECT_LT(tally.matched, tally.compared * 4 / 5);
}
