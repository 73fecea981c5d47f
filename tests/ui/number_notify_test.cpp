// The number pad through its real loop, and the loading notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "tests/ui/popup_harness.h"
#include "text/text_tables.h"
#include "ui/system/number_input.h"
#include "ui/system/ongoing_notification.h"

namespace {

using zorel::test::PopupPass;

// Covers the number pad and the loading notice on the popup harness. The pad is mostly run through
// its blocking calls, with keys and clicks scripted before the call; key ids and placement are
// checked on a pad object without that loop. The notice has no input and changes with the frames
// that pass, so its tests run frames or set the tick. Clicks assume the centred pad: (1280 - 188)
// / 2 = 546 and (720 - 236) / 2 = 242.
class NumberInputTest : public zorel::test::PopupHarness {
protected:
    // The centred pad at 1280 x 720 is at (546, 242); a point inside a key.
    static std::vector<PopupPass> ClickKey(int keyX, int keyY) { return LeftClick(546 + keyX + 5, 242 + keyY + 5); }
    static std::vector<PopupPass> Decide() { return ClickKey(118, 154); }
};

TEST_F(NumberInputTest, ClampsTheTypedValueToTheRange) {
    struct Case {
        std::uint32_t minimum;
        std::uint32_t maximum;
        std::uint32_t result;
    };
    // The keys type 123, which is cut to 100 in the first row and raised to 200 in the second. The
    // start value 7 is replaced by the first digit: had 7123 been typed, the second row would give
    // 300.
    for (const Case& c : std::vector<Case>{{1, 100, 100}, {200, 300, 200}}) {
        SCOPED_TRACE(c.minimum);
        // One key a pass: the pad takes the first key that applies in a frame.
        Script(Then(Then(Keys({platform::kKey1}), Keys({platform::kKey2})), Then(Keys({platform::kKey3}), Decide())));
        // Set to true beforehand, so the check below proves that the call writes the flag.
        bool cancelled = true;
        EXPECT_EQ(RunNumberInput(c.minimum, c.maximum, 7, nullptr, &cancelled), c.result);
        EXPECT_FALSE(cancelled);
    }
}

TEST_F(NumberInputTest, TypesWithTheMouseAndTheKeys) {
    // 1 then 2 with the keys (one key a pass), times 1000 with the mouse, Enter.
    std::vector<PopupPass> script = Then(Keys({platform::kKey1}), Keys({platform::kKey2}));
    script = Then(script, ClickKey(82, 190));
    script = Then(script, Keys({platform::kKeyEnter}));
    Script(script);
    EXPECT_EQ(RunNumberInput(0, 99999999, 0, nullptr, nullptr), 12000u);
}

TEST_F(NumberInputTest, CancelKeepsTheCallersValue) {
    std::uint32_t value = 4321;
    // Escape throws away the typed 5 and leaves the caller's variable unwritten.
    Script(Then(Keys({platform::kKey5}), Keys({platform::kKeyEscape})));
    EXPECT_FALSE(RunNumberInputFrom1000(5000, &value));
    EXPECT_EQ(value, 4321u);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Se 2"});
    // The close button cancels too.
    Script(ClickKey(148, 12));
    bool cancelled = false;
    // A cancelled pad returns its start value, here 9.
    EXPECT_EQ(RunNumberInput(0, 10, 9, nullptr, &cancelled), 9u);
    EXPECT_TRUE(cancelled);
    // Decided at 500 the value is raised to the minimum 1000.
    Script(Then(Then(Keys({platform::kKey5}), Keys({platform::kKey0})), Then(Keys({platform::kKey0}), Decide())));
    EXPECT_TRUE(RunNumberInputFrom1000(5000, &value));
    EXPECT_EQ(value, 1000u);
}

TEST_F(NumberInputTest, KeepsToEightDigits) {
    CTmpDentakuInput pad;
    pad.minimum = 3;
    pad.maximum = 9;
    struct Case {
        std::uint32_t start;
        int id;
        std::uint32_t after;
    };
    // Key 153 adds the digit 9, 154 adds two zeros and 155 three. Input that would pass eight
    // digits leaves the value as it was, while 99999 with three zeros just fits. 156 and 157 give
    // 0, 158 the minimum and 159 the maximum.
    const std::vector<Case> cases = {
        {12345678, 145, 12345678}, {12345678, 154, 12345678}, {12345678, 155, 12345678}, {12345678, 144, 12345678},
        {99999, 155, 99999000},    {7, 156, 0},               {7, 157, 0},               {7, 158, 3},
        {7, 159, 9},               {1234567, 153, 12345679},  {5, 154, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The range does not bind while typing: 5 becomes 500 although the maximum is 9. Clamping
        // comes with the decision.
        pad.value = c.start;
        CCmnControl key;
        key.id = c.id;
        Layers().activated = &key;
        pad.OnKey();
        // key lives for one round of the loop, so the layers must not keep its address.
        Layers().activated = nullptr;
        EXPECT_EQ(pad.value, c.after);
    }
}

TEST_F(NumberInputTest, OpensInsideTheScreen) {
    const std::int32_t far[2] = {5000, -20};
    CTmpDentakuInput pad;
    pad.position = far;
    pad.Open();
    // The pad is pushed back until it fits: x = 5000 becomes 1092, its right edge on the screen's,
    // and y = -20 becomes 0.
    EXPECT_EQ(pad.x, 1280 - 188);
    EXPECT_EQ(pad.y, 0);
    EXPECT_EQ(pad.width, 188);
    EXPECT_EQ(pad.height, 236);
    pad.Close();
    CTmpDentakuInput centred;
    centred.Open();
    EXPECT_EQ(centred.x, 546);
    EXPECT_EQ(centred.y, 242);
    centred.Close();
    // Both pads have to leave their layer on Close, as they are local objects.
    EXPECT_TRUE(Layers().Layer(15).empty());
}

class NotifyTest : public zorel::test::PopupHarness {};

TEST_F(NotifyTest, TheLineGrowsAndStartsAgain) {
    COngoingNotification notice;
    notice.SetNotice("Loading");
    notice.Open();
    EXPECT_EQ(notice.x, 872);
    EXPECT_EQ(notice.y, 644);
    // Without a system text 1003 the mark is empty and the line stays "Loading", but the count of
    // marks is still checked.
    const std::string mark = GetSystemText(1003) != nullptr ? GetSystemText(1003) : "";
    char line[kNotificationLineBytes + 1];
    struct Case {
        int frames;
        int copies;
    };
    int done = 0;
    // One mark is added every ten frames and the line starts again at 50, so frame 45 shows four.
    // The frame numbers are totals, since done runs on from row to row.
    for (const Case& c : std::vector<Case>{{9, 0}, {10, 1}, {45, 4}, {50, 0}}) {
        SCOPED_TRACE(c.frames);
        for (; done < c.frames; ++done) (void)RunFrame();
        EXPECT_EQ(notice.MarkCount(), c.copies);
        notice.BuildLine(line);
        std::string want = "Loading";
        for (int i = 0; i < c.copies; ++i) want += mark;
        EXPECT_EQ(line, want);
    }
    notice.Close();
}

TEST_F(NotifyTest, TheLineIsCutAt63Bytes) {
    COngoingNotification notice;
    notice.SetNotice(std::string(40, 'a').c_str());
    EXPECT_EQ(std::string(notice.text).size(), 24u);
    notice.tick = 80;
    char line[kNotificationLineBytes + 1];
    notice.BuildLine(line);
    // The exact length depends on the mark's text, so the limit alone is checked.
    EXPECT_LE(std::string(line).size(), 63u);
    ShowLoadingNotification();
    ASSERT_NE(GetLoadingNotification(), nullptr);
    EXPECT_TRUE(GetLoadingNotification()->IsVisible());
    // This notice is not a local object; closing it keeps it from staying on screen for later
    // tests.
    GetLoadingNotification()->Close();
}

}  // namespace
