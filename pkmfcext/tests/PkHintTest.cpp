/*
 * Tests hints that the user can tick away. A recording handler gets each shown text, marked with "
 * [hide]" when hiding is offered, and returns g_TickHide as the user's choice. A hint shown by
 * resource id with hiding allowed is skipped once it has been ticked. The hidden ids form a sorted
 * set without duplicates that can be walked and reset.
 */
#include <gtest/gtest.h>

#include <pkmfcext/PkHint.h>
#include <pkmfcext/PkResources.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Shown;
// What RecordingHint answers, as if the user ticked the box; false unless a test sets it.
bool g_TickHide = false;

bool RecordingHint(const char* text, bool allowHide) {
    g_Shown.push_back(std::string(text) + (allowHide ? " [hide]" : ""));
    return g_TickHide;
}

class PkHintTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Shown.clear();
        g_TickHide = false;
        // The hidden set is static, so Reset empties it before each test and again afterwards.
        CPkHint::Reset();
        CPkHint::SetHandler(RecordingHint);
        PkSetString(64100, "Hinweis A");
        PkSetString(64101, "Hinweis B");
    }
    void TearDown() override {
        CPkHint::SetHandler(nullptr);
        CPkHint::Reset();
    }
};

TEST_F(PkHintTest, TickedHintIsNotShownAgain) {
    g_TickHide = true;
    CPkHint::ShowHint(64100, true);
    CPkHint::ShowHint(64100, true);
    EXPECT_EQ(g_Shown, std::vector<std::string>{"Hinweis A [hide]"});
    EXPECT_TRUE(CPkHint::IsHidden(64100));
}

TEST_F(PkHintTest, HintThatMayNotBeHiddenStaysVisible) {
    g_TickHide = true;
    CPkHint::ShowHint(64101, false);
    CPkHint::ShowHint(64101, false);
    // Literal text has no id to remember, so it is shown every time, just like the id shown with
    // hiding disallowed: four calls give four entries.
    CPkHint::ShowHint("wörtlich");
    CPkHint::ShowHint("wörtlich");
    EXPECT_EQ(g_Shown.size(), 4u);
    EXPECT_FALSE(CPkHint::IsHidden(64101));
}

TEST_F(PkHintTest, HiddenSetCanBeWalkedAndReset) {
    CPkHint::Hide(3);
    CPkHint::Hide(1);
    // Hiding 3 twice and 1 after 3 yields {1, 3}: the walk is ascending and holds each id once.
    CPkHint::Hide(3);
    std::vector<unsigned> ids;
    for (auto it = CPkHint::Begin(); it != CPkHint::End(); CPkHint::IteratorInc(it))
        ids.push_back(*it);
    EXPECT_EQ(ids, (std::vector<unsigned>{1, 3}));
    CPkHint::Reset();
    EXPECT_EQ(CPkHint::Begin(), CPkHint::End());
}

} // namespace
