// The message window driven through its real text runner with scripted keys and clicks: its
// layout, the show and ask operations, the backdrop, paging, auto-advance, the decisions by
// captured id, the switched-off layers and the battle's message pause.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/war_mode.h"
#include "data/environment.h"
#include "data/game.h"
#include "platform/input.h"
#include "text/text_getters.h"
#include "tests/ui/popup_harness.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

// Runs the message window's blocking calls to their end, with the input queued beforehand as a
// script of passes. The order is fixed: Script or Pages first, then the call, then ScriptDone to
// show that the input was used up. Actions hung on a pass look at the window while the call is
// still running, which is the way to see a page that is gone when the call returns. The window
// comes from GetMessageWin, so faces, speaker and marks carry over from one message to the next
// within a test.
constexpr int kOfficer = 10;
constexpr int kOther = 11;

void GiveFace(int officer, int face) {
    CBushou& record = GetGameData().bushous[static_cast<std::size_t>(officer)];
    record.id = static_cast<std::uint16_t>(officer);
    record.faceSetId = static_cast<std::uint16_t>(officer);
    // The face is found in steps, from the officer's record through faceSetId to the set's
    // portrait. Both entries hold the same number, so the result does not depend on which one is
    // read.
    GetGameData().kaoSets[static_cast<std::size_t>(officer)].portraitId = {static_cast<std::int16_t>(face),
                                                                        static_cast<std::int16_t>(face)};
}

class MessageWinTest : public PopupHarness {
protected:
    void SetUp() override {
        PopupHarness::SetUp();
        saved_ = GetMessageWinDouble();
        // With no double installed the calls reach the real window. The earlier double is kept in
        // saved_ and put back by TearDown.
        InstallMessageWinDouble(nullptr);
        Win().AttachToFrame();
        // Without a device no scene is drawn: every pass draws the views (the fades step there).
        popup_.onUpdate = [this, step = popup_.onUpdate] {
            // Clearing drawn first makes the wrapped step draw on this pass too. step is a copy of
            // the former handler, taken before onUpdate is replaced, so the call does not come
            // back to this lambda.
            popup_.drawn = false;
            step();
        };
        // This option selects auto-advance. At 0 the pages wait for input, which the scripted
        // Enter taps rely on.
        GetEnvironment().playConfig[1] = 0;
        GiveFace(kOfficer, 20);
        GiveFace(kOther, 21);
    }
    void TearDown() override {
        GetEnvironment().playConfig[1] = 0;
        InstallMessageWinDouble(saved_);
        Win().DetachFromFrame();
        PopupHarness::TearDown();
    }

    static CMessageWin& Win() { return GetMessageWin(); }
    // One Enter tap per page.
    void Pages(int count, const std::function<void()>& onPage = nullptr) {
        std::vector<PopupPass> script;
        for (int i = 0; i < count; ++i) {
            std::vector<PopupPass> tap = Keys({platform::kKeyEnter});
            // The action hangs on the first pass of the tap, so it runs while the page is still
            // up. The default nullptr leaves the pass without one.
            tap[0].action = onPage;
            script = Then(script, tap);
        }
        Script(script);
    }
    // Frames until the window is hidden again.
    void RunUntilHidden() {
        // The limit also serves the case where the window is meant to stay: all 200 frames then
        // pass, and the caller checks that it is still visible.
        for (int i = 0; i < 200 && Win().IsVisible(); ++i) (void)RunFrame();
    }

    const SMessageWinDouble* saved_ = nullptr;
};

TEST_F(MessageWinTest, SitsAtTheBottomCentreAndInTheEventPlace) {
    CMessageWin& win = Win();
    EXPECT_EQ(win.x, 170);
    EXPECT_EQ(win.y, 531);
    EXPECT_EQ(win.width, 940);
    EXPECT_EQ(win.height, 128);
    EXPECT_EQ(win.layer, 16);
    win.SetEventPlacement(true);
    // 720 - 128 - 40 - 18 gives 534, three pixels below the usual 531.
    EXPECT_EQ(win.y, static_cast<int>(720.0f - 128.0f - 40.0f - 720.0f * 0.05f * 0.5f));
    EXPECT_EQ(win.marker.y, win.y);
    EXPECT_TRUE(win.faces.eventLayout);
    win.SetEventPlacement(false);
    EXPECT_EQ(win.y, 531);
}

TEST_F(MessageWinTest, ASpeakerMessageShowsTheFaceAndNameAndAnOfficerBeyond1299NeitherFaceNorName) {
    CMessageWin& win = Win();
    Pages(1);
    win.ShowSpeakerMessage(kOfficer, "hello", 0, 0, 0);
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(win.faces.slots[0].face, 20);
    EXPECT_EQ(win.speaker, kOfficer);
    EXPECT_STREQ(win.text.GetText(1), GetBushouName(kOfficer));
    // Text 0 is the message and text 1 the speaker's name.
    EXPECT_STREQ(win.text.GetText(0), "hello");

    Pages(1);
    win.ShowSpeakerMessage(1300, "narrator", 1, 0, 0);
    EXPECT_EQ(win.speaker, 1300);
    EXPECT_EQ(win.faces.slots[1].face, -1) << "no face for 1300";
    EXPECT_STREQ(win.text.GetText(1), "") << "no name for 1300";
    EXPECT_EQ(win.faces.slots[0].face, 20) << "the other face stays";
}

TEST_F(MessageWinTest, ClosingWithoutClearKeepsTheFacesAndHidesOnceEverythingHasFaded) {
    CMessageWin& win = Win();
    Pages(1);
    win.ShowSpeakerMessage(kOfficer, "hello");
    // Closing without clear drops the speaker but leaves the face in its slot, and a face that is
    // still there keeps the window from hiding.
    win.CloseMessage(false);
    RunUntilHidden();
    EXPECT_TRUE(win.IsVisible()) << "the face keeps the window up";
    EXPECT_EQ(win.faces.slots[0].face, 20);
    EXPECT_EQ(win.speaker, -1);

    win.CloseMessage(true);
    RunUntilHidden();
    EXPECT_FALSE(win.IsVisible());
    EXPECT_EQ(win.faces.slots[0].face, -1);
    EXPECT_FALSE(win.backdrop.visible) << "the backdrop goes with the last face";
}

TEST_F(MessageWinTest, TheApproachMarkStaysThroughItsMessageAndGoesWithTheContents) {
    CMessageWin& win = Win();
    using Marks = std::array<std::int32_t, 3>;
    const std::pair<int, Marks> rows[] = {{0, {1, 0, 0}}, {2, {0, 0, 1}}, {3, {0, 0, 0}}, {-1, {0, 0, 0}}};
    for (const auto& [approach, marks] : rows) {
        // All three marks start set, so each row also proves that the marks not chosen are
        // cleared. Values outside 0 to 2, such as 3 and -1, clear them all.
        win.approachMarks = {1, 1, 1};
        win.SetApproachMark(approach);
        EXPECT_EQ(win.approachMarks, marks) << approach;
    }
    win.SetApproachMark(1);
    Pages(1);
    win.ShowSpeakerMessage(kOfficer, "hello");
    EXPECT_EQ(win.approachMarks, (Marks{0, 1, 0})) << "shown with its message";
    win.CloseMessage(false);
    EXPECT_EQ(win.approachMarks, (Marks{0, 1, 0}));
    win.CloseMessage(true);
    EXPECT_EQ(win.approachMarks, (Marks{0, 0, 0}));
}

TEST_F(MessageWinTest, APlainMessageClearsTheFacesWhileItsTextShows) {
    CMessageWin& win = Win();
    Pages(1);
    win.ShowSpeakerMessage(kOfficer, "hello");
    std::vector<bool> leaving;
    // The flag is sampled during the page, because after the call it could not be told whether the
    // face began to leave before or after the text. The single entry expected below also shows
    // that the action ran once.
    Pages(1, [&] { leaving.push_back(!win.faces.slots[0].shown); });
    win.ShowMessage("plain");
    EXPECT_EQ(leaving, std::vector<bool>{true});
    EXPECT_STREQ(win.text.GetText(1), "");
}

TEST_F(MessageWinTest, AnItemBeyond399ShowsNoNewPictureAndKeepsTheShownOne) {
    CMessageWin& win = Win();
    GetGameData().items[5].valueB = 7;
    Pages(1);
    win.ShowItemMessage(5, "an item");
    EXPECT_EQ(win.item.itemId, 5);
    EXPECT_EQ(win.item.pictureId, 7);
    EXPECT_TRUE(win.backdrop.visible);
    Pages(1);
    win.ShowItemMessage(400, "no item");
    EXPECT_EQ(win.item.itemId, 5) << "the shown item stays";
    // A fade-out begun by item 400 would show here at once. The 30 frames that follow catch a
    // change that comes later.
    EXPECT_NE(win.itemFade.prim.state, CPrimTransparencyAnime::kFadingOut);
    for (int i = 0; i < 30; ++i) (void)RunFrame();
    EXPECT_EQ(win.item.itemId, 5) << "shown after the fade";
    EXPECT_FLOAT_EQ(win.itemFade.prim.alpha, 1.0f);
    // The item table is shared game data, so picture 7 must not stay on item 5.
    GetGameData().items[5].valueB = 0xffff;
}

TEST_F(MessageWinTest, TheBackdropNeverShowsInTheEventPlacement) {
    CMessageWin& win = Win();
    win.SetEventPlacement(true);
    Pages(1);
    win.ShowSpeakerMessage(kOfficer, "hello");
    EXPECT_EQ(win.faces.slots[0].face, 20);
    EXPECT_FALSE(win.backdrop.visible);
    win.SetEventPlacement(false);
    // The backdrop is worked out again by this call, made by hand because no new message follows
    // the change of placement.
    win.UpdateFaceGroupVisible();
    EXPECT_TRUE(win.backdrop.visible);
}

TEST_F(MessageWinTest, QuestionsAnswerByButtonAndKeyAndAClickBesideTheButtonsDoesNothing) {
    CMessageWin& win = Win();
    // Each point is the window's corner plus the button's offset plus 10 to land inside it: yes at
    // 522, no at 654, both at height 622. The click at (300, 560) falls inside the window but left
    // of both buttons.
    const int yesX = 170 + 342 + 10;
    const int noX = 170 + 474 + 10;
    const int buttonY = 531 + 81 + 10;
    struct Case {
        const char* name;
        std::vector<PopupPass> script;
        bool answer;
    };
    const std::vector<Case> cases = {
        {"Y", Keys({platform::kKeyY}), true},
        {"N", Keys({platform::kKeyN}), false},
        {"Escape", Keys({platform::kKeyEscape}), false},
        {"right click", RightClick(), false},
        {"click yes", LeftClick(yesX, buttonY), true},
        {"click no", LeftClick(noX, buttonY), false},
        {"a left click beside the buttons, then N", Then(LeftClick(300, 560), Keys({platform::kKeyN})), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script(c.script);
        EXPECT_EQ(win.AskYesNo("question"), c.answer);
        // This check decides the case of the click beside the buttons: had the click itself
        // answered no, the answer would match, but the N key would still be waiting in the script.
        EXPECT_TRUE(ScriptDone());
        EXPECT_FALSE(win.yesNo.visible);
    }
}

// ---------------------------------------------------------------------------------------------
// The text runner

using TextRunnerTest = MessageWinTest;

TEST_F(TextRunnerTest, PagesThreeLinesAtATimeAndDropsAOneByteRemainder) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> pages;
    };
    // After three lines the rest of the text makes the next page, unless it is a single byte: "d"
    // is dropped, while "de" gets a page of its own.
    const std::vector<Case> cases = {
        {"one-byte remainder", "a\nb\nc\nd", {"a\nb\nc"}},
        {"two-byte remainder", "a\nb\nc\nde", {"a\nb\nc", "de"}},
        {"three lines and a line feed", "a\nb\nc\n", {"a\nb\nc"}},
        {"six lines", "1\n2\n3\n4\n5\n6", {"1\n2\n3", "4\n5\n6"}},
        {"empty", "", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> shown;
        Pages(static_cast<int>(c.pages.size()), [&] { shown.emplace_back(Win().text.GetText(0)); });
        EXPECT_TRUE(Win().RunText(c.text, false, false));
        EXPECT_EQ(shown, c.pages);
        // A tap left over would mean that fewer pages were shown than expected.
        EXPECT_TRUE(ScriptDone());
    }
}

TEST_F(TextRunnerTest, ALongTextIsCutWithinTheBuffer) {
    // Without a line feed the text stays one page, so the length limit alone cuts it.
    const std::string text(3000, 'x');
    Pages(1);
    EXPECT_TRUE(Win().RunText(text.c_str(), false, false));
    EXPECT_EQ(std::string(Win().text.GetText(0)).size(), 2047u);
}

TEST_F(TextRunnerTest, AutoAdvanceTurnsThePageAfter180And90FramesOrAtOnce) {
    auto framesFor = [&](int option) {
        GetEnvironment().playConfig[1] = static_cast<std::uint8_t>(option);
        // The empty script gives no input, so nothing but the timer can turn the page, and the
        // frames counted are the fade-in plus the wait.
        Script({});
        const int before = popup_.frames;
        EXPECT_TRUE(Win().RunText("auto", false, false));
        return popup_.frames - before;
    };
    // Each option's first page waits for the text to fade in from a closed window.
    Win().CloseMessage(true);
    const int atOnce = framesFor(3);
    Win().CloseMessage(true);
    // Forty frames let the closing finish, so each compared run starts from the same state and
    // contains the same fade-in.
    for (int i = 0; i < 40; ++i) (void)RunFrame();
    const int atOnceFromClosed = framesFor(3);
    Win().CloseMessage(true);
    for (int i = 0; i < 40; ++i) (void)RunFrame();
    const int three = framesFor(2);
    Win().CloseMessage(true);
    for (int i = 0; i < 40; ++i) (void)RunFrame();
    const int six = framesFor(1);
    EXPECT_GT(atOnce, 0);
    // Subtracting the run at once removes the fade-in. Option 2 waits 90 frames and option 1 waits
    // 180; the differences are one less because the run at once takes a frame as well.
    EXPECT_EQ(three - atOnceFromClosed, 89);
    EXPECT_EQ(six - atOnceFromClosed, 179);
}

// A control above the window that captures itself in its input once armed.
class CCapturer : public CCmnControl {
public:
    void Input() override {
        if (armed) GetWindowLayers().activated = this;
        // Disarmed after one input, the control captures once for each time it is armed.
        armed = false;
    }
    bool armed = false;
};

TEST_F(TextRunnerTest, CapturedIds1And3ReadOnAnd0And2AnswerNo) {
    CCapturer other;
    // Layer 18 lies above the message window's 16.
    other.layer = 18;
    GetWindowLayers().AddView(&other);
    // The control does not belong to the window, so the decision rests on the captured id alone: 1
    // and 3 read on, 0 and 2 answer no.
    for (const auto& [id, decision] : std::vector<std::pair<int, bool>>{{1, true}, {3, true}, {0, false}, {2, false}}) {
        SCOPED_TRACE(id);
        other.id = id;
        std::vector<PopupPass> script{{{5, 5, 0}}};
        // Arming from within the script makes the capture happen while RunText is already waiting
        // on the page.
        script[0].action = [&other] { other.armed = true; };
        Script(script);
        EXPECT_EQ(Win().RunText("x", false, false), decision);
        EXPECT_TRUE(ScriptDone());
    }
    // The layers hold a pointer to this local object, so it has to be taken out before it goes out
    // of scope.
    GetWindowLayers().RemoveView(&other);
}

TEST_F(TextRunnerTest, TheMapLayersAreOffDuringAPageAndTheBattlePausesWhileOneRuns) {
    CreateWarMode();
    GetWarMode()->state = kWarStateRun;
    SetWarFieldPresent(true);
    const std::vector<int> layers = {1, 2, 3, 8, 7, 14};
    std::vector<int> counters;
    // Starting at -1 tells an action that never ran apart from a pause flag of 0.
    int paused = -1;
    Pages(1, [&] {
        for (int layer : layers) counters.push_back(GetWindowLayers().DisableCounter(layer));
        paused = GetWarField()->messagePause;
    });
    EXPECT_TRUE(Win().RunText("battle", false, false));
    EXPECT_EQ(counters, std::vector<int>(layers.size(), 1));
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(GetWarField()->messagePause, 0);
    // Each layer switched off for the page has to be switched on again just as often; a counter
    // left at 1 would keep the map layer off after the message.
    for (int layer : layers) EXPECT_EQ(GetWindowLayers().DisableCounter(layer), 0) << layer;
    SetWarFieldPresent(false);
    DestroyWarMode();
}

TEST_F(TextRunnerTest, AnEndedFrameGivesNoForEveryPageLeft) {
    std::vector<PopupPass> script{{{5, 5, 0}}};
    // The ended frame takes the place of a key press: RunText must come back with no instead of
    // waiting for input that will not arrive.
    script[0].endFrame = true;
    Script(script);
    EXPECT_FALSE(Win().RunText("1\n2\n3\n4", false, false));
}

}  // namespace
}  // namespace zorel::test
