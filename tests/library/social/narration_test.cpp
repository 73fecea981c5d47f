// The narration line: shown only in the frame that asked, kept on the screen near its edges, and
// holding its own copy of the text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/screen_settings.h"
#include "library/narration_win.h"

namespace zorel::test {
namespace {

class NarrationTest : public ::testing::Test {
protected:
    void SetUp() override { line.Attach(); }
    // The frame's second update with the pointer at (px, py).
    void ShowAt(int px, int py) {
        line.Update();
        line.x = px;
        line.y = py;
        line.Draw();
    }
    COneNarrationWin line;
};

TEST_F(NarrationTest, AOneFrameRequestDrawsOnce) {
    line.Ask("hint");
    ShowAt(100, 100);
    EXPECT_TRUE(line.IsVisible());
    EXPECT_FALSE(line.IsRequested()) << "the request is used up";
    EXPECT_EQ(line.line.drawCount, 1);
    ShowAt(100, 100);
    EXPECT_FALSE(line.IsVisible());
    EXPECT_EQ(line.line.drawCount, 1);
    line.Ask(nullptr);
    EXPECT_FALSE(line.IsRequested()) << "no text asks for nothing";
    line.Ask("");
    ShowAt(100, 100);
    EXPECT_EQ(line.line.drawCount, 2) << "an empty text still shows its box";
    EXPECT_EQ(line.line.boxWidth, 16);
}

TEST_F(NarrationTest, TheBoxStaysOnTheScreen) {
    const int w = GetScreenWidth();
    const int h = GetScreenHeight();
    line.Ask("a hint near the edge");
    ShowAt(w - 10, 100);
    EXPECT_EQ(line.line.boxX + line.line.boxWidth, w - 4) << "4 pixels inside the right edge";
    EXPECT_EQ(line.line.boxY, 124) << "below the pointer";
    line.Ask("a hint near the bottom");
    ShowAt(100, h - 10);
    EXPECT_EQ(line.line.boxY + line.line.boxHeight, h - 10 - 20) << "20 pixels above the pointer";
    EXPECT_EQ(line.line.boxX, 100);
}

TEST_F(NarrationTest, TheTextIsCopiedAndCutOnAWholeCharacter) {
    char buffer[80] = "over the button";
    line.Ask(buffer);
    std::strcpy(buffer, "something else");
    EXPECT_STREQ(line.Text(), "over the button");
    // 63 single bytes and a two-byte character that would cross the 64th byte
    std::string longText(63, 'a');
    longText += "\xA4\x40";
    line.Ask(longText.c_str());
    EXPECT_EQ(std::string(line.Text()), std::string(63, 'a'));
}

}  // namespace
}  // namespace zorel::test
