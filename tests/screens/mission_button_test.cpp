// The row of buttons under the letter windows, the letter reference, one button of the letter bar
// and the notice plate that fades in and out over the map.
#include "screens/mission_button_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame_services.h"
#include "data/game.h"
#include "screens/mission_letter_button.h"
#include "sound/sound_entry.h"
#include "tests/app/frame_test_support.h"
#include "tests/ui/bare_stations.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Fixture shared by the row, reference, letter button and notice tests. It pushes a plain frame
// for each test and keeps a window that is set up but never opened, so controls reach a layer only
// when the test itself attaches them.
class MissionButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        zorel::test::ResetFrameState();
        // The frame is pushed by address, so it is a member: it outlives TearDown, where it is
        // popped. A fatal failure here also keeps the test body from running.
        ASSERT_EQ(PushFrame(&frame_), 0);
        window_.Setup(900, 100, 200, 320, 160);
        window_.layer = 16;
    }
    // The layers are emptied while the frame is still on the stack, and only then is the frame
    // popped and the global frame state reset.
    void TearDown() override {
        frame_.layers.Clear();
        PopFrame(&frame_);
        zorel::test::ResetFrameState();
    }
    // Looks for the control by address, so an equal-looking button of another row does not count.
    static bool OnLayer(const CCmnControl* control, int layer) {
        for (const CCmnControl* c : GetWindowLayers().Layer(layer))
            if (c == control) return true;
        return false;
    }

    CPlainFrame frame_;
    CCmnWindow window_;
};

// The row is 260 wide whatever the count: three buttons of 80 with gaps of 10. One button is
// centred at (260 - 80) / 2 = 90; two stand 20 apart with margins of 40, at 40 and 140. The ids
// start one above the number passed to SetButtons.
TEST_F(MissionButtonTest, TheRowPlacesOneTwoOrThreeButtons) {
    struct Case {
        int count;
        std::vector<int> xs;  // of the buttons in use, relative to the window
    };
    const Case cases[] = {{1, {30 + 90}}, {2, {30 + 40, 30 + 140}}, {3, {30, 30 + 90, 30 + 180}}};
    for (const Case& c : cases) {
        CCmnNinmujouButtonSet set;
        set.SetButtons(500, c.count, 30, 100);
        EXPECT_EQ(set.width, 260);
        EXPECT_EQ(set.height, 28);
        for (int i = 0; i < 3; ++i) {
            const CStringButton& b = set.buttons[static_cast<std::size_t>(i)];
            if (i >= c.count) {
                EXPECT_FALSE(b.IsVisible()) << c.count << " " << i;
                continue;
            }
            EXPECT_TRUE(b.IsVisible());
            EXPECT_EQ(b.GetId(), 501 + i);
            EXPECT_EQ(b.x, c.xs[static_cast<std::size_t>(i)]) << c.count << " " << i;
            EXPECT_EQ(b.y, 100);
            EXPECT_EQ(b.width, 80);
            EXPECT_EQ(b.height, 28);
            EXPECT_FLOAT_EQ(b.label.glyphSize, 20.0f);
            EXPECT_EQ(b.label.anchor, 3);
        }
    }
}

// The limit is the count given to SetButtons, not the three buttons the row always holds. With a
// count of 2, index 2 exists in the array but must neither take a handler nor be disabled.
TEST_F(MissionButtonTest, AnIndexAtTheCountIsIgnored) {
    CCmnNinmujouButtonSet set;
    set.SetButtons(500, 2, 0, 0);
    struct Owner {
        void Clicked() { ++clicks; }
        int clicks = 0;
    } owner;
    set.SetClickHandler(2, &owner, &Owner::Clicked);
    set.SetButtonEnabled(2, false);
    EXPECT_EQ(set.GetButton(2), nullptr);
    EXPECT_EQ(set.GetButton(-1), nullptr);
    // GetButton gives null for index 2, so the array is read directly to prove that the two calls
    // above left the third button untouched.
    EXPECT_FALSE(set.buttons[2].clickHandler.IsSet());
    EXPECT_TRUE(set.buttons[2].IsEnabled());
    set.SetClickHandler(1, &owner, &Owner::Clicked);
    set.SetButtonEnabled(0, false);
    ASSERT_NE(set.GetButton(1), nullptr);
    set.GetButton(1)->clickHandler();
    EXPECT_EQ(owner.clicks, 1);
    EXPECT_FALSE(set.GetButton(0)->IsEnabled());
}

TEST_F(MissionButtonTest, AttachingHangsTheRowOnTheWindowAndDetachingTakesItOff) {
    CCmnNinmujouButtonSet set;
    set.SetButtons(500, 3, 10, 120);
    // A null caption stays null instead of becoming an empty string, and a long one is shortened
    // to the space a button has.
    set.SetTexts("yes", nullptr, "a caption far longer than the sixty-four bytes a button keeps of its text");
    EXPECT_STREQ(set.buttons[0].GetText(), "yes");
    EXPECT_EQ(set.buttons[1].GetText(), nullptr);
    EXPECT_LE(std::string(set.buttons[2].GetText()).size(), 64u);
    set.Attach(&window_);
    EXPECT_EQ(set.parent, &window_);
    for (const CStringButton& b : set.buttons) {
        EXPECT_EQ(b.parent, &window_);
        EXPECT_TRUE(OnLayer(&b, 16));
    }
    EXPECT_TRUE(OnLayer(&set, 16));
    // Placed in the window's coordinates.
    EXPECT_EQ(set.buttons[1].GetAbsoluteRect().x, 100 + 10 + 90);
    // Detaching must also drop the hovered and activated pointers when they point into the row;
    // otherwise they would still refer to its buttons after the row is destroyed.
    GetWindowLayers().hovered = &set.buttons[1];
    GetWindowLayers().activated = &set.buttons[2];
    set.Detach(&window_);
    EXPECT_FALSE(OnLayer(&set, 16));
    for (const CStringButton& b : set.buttons) EXPECT_FALSE(OnLayer(&b, 16));
    EXPECT_EQ(GetWindowLayers().hovered, nullptr);
    EXPECT_EQ(GetWindowLayers().activated, nullptr);
    for (const CStringButton& b : set.buttons) EXPECT_EQ(b.parent, nullptr);
    set.Attach(nullptr);
    EXPECT_FALSE(OnLayer(&set, 16)) << "nothing without a window";
}

// Valid ids run from 0 to 3159. Anything outside is rewritten to -1 with a null record, so a
// caller can test either the id or the pointer after Resolve.
TEST_F(MissionButtonTest, AReferenceResolvesToTheLetterOrToNone) {
    ResetGameData();
    struct Case {
        int id;
        int resolved;
    };
    for (const Case& c : {Case{0, 0}, Case{3159, 3159}, Case{3160, -1}, Case{40000, -1}, Case{-1, -1}}) {
        SNinmujouRef ref;
        ref.id = c.id;
        ref.Resolve();
        EXPECT_EQ(ref.id, c.resolved) << c.id;
        EXPECT_EQ(ref.record, c.resolved < 0 ? nullptr : &GetGameData().ninmujous[static_cast<std::size_t>(c.resolved)])
            << c.id;
    }
}

// ---------------------------------------------------------------------------------------------
// The letter button

class NinmujouButtonTest : public MissionButtonTest {
protected:
    // The button keeps a pointer to the slot record, so a test changes slot_ between draws without
    // handing it over again.
    void SetUp() override {
        MissionButtonTest::SetUp();
        button_.x = 40;
        button_.y = 600;
        button_.width = kNinmujouButtonWidth;
        button_.height = kNinmujouButtonHeight;
        button_.slot = &slot_;
        slot_.issuerIcon = 3;
        slot_.frameKind = 0;
        slot_.text = "";
    }
    CNinmujouButton button_;
    SNinmujouSlotInfo slot_;
};

// The gauge counts as full once value plus addition reaches 1: 0.6 + 0.5 = 1.1 blinks, 0.5 + 0.2 =
// 0.7 does not. Draw writes the counter back into the slot record: from -1 it goes to 0, then up
// by 2 a draw.
TEST_F(NinmujouButtonTest, AFullGaugeBlinksAndAnEmptyOneStaysStill) {
    struct Case {
        const char* what;
        float value, addition;
        std::vector<int> blinks;  // the counter after each of three draws
    };
    const Case cases[] = {
        {"0.6 with 0.5 to come is full", 0.6f, 0.5f, {0, 2, 4}},
        {"1.2 is full with nothing to come", 1.2f, 0.0f, {0, 2, 4}},
        {"half way stays still", 0.5f, 0.2f, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        slot_.gaugeShown = 1;
        slot_.gaugeValue = c.value;
        slot_.gaugeAddition = c.addition;
        slot_.blinkCounter = -1;
        std::vector<int> seen;
        for (int i = 0; i < 3; ++i) {
            button_.Draw();
            seen.push_back(slot_.blinkCounter);
        }
        EXPECT_EQ(seen, c.blinks) << c.what;
    }
    // The counter wraps after 38.
    slot_.gaugeValue = 1.0f;
    // The addition is still 0.2 from the last case, so the gauge is full. The counter takes the
    // even values 0 to 38, which makes a blink cycle of 20 draws.
    slot_.blinkCounter = 36;
    button_.Draw();
    EXPECT_EQ(slot_.blinkCounter, 38);
    button_.Draw();
    EXPECT_EQ(slot_.blinkCounter, 0);
}

// One button draws all the cases in turn, so a part shown by an earlier case has to be hidden
// again by a later one: the plate after the first, the face frame after the second.
TEST_F(NinmujouButtonTest, TheSlotRecordDecidesWhatTheButtonDraws) {
    zorel::test::ScopedBareStations stations;
    using zorel::test::ShowsSprite;
    struct Case {
        const char* what;
        int icon, face, gaugeShown;
        bool disabled;
        bool plate, faceFrame, gaugeBack;
    };
    const Case cases[] = {
        {"a letter slot", 3, 12, 0, false, true, true, true},
        {"icon 10 draws no plate, no icon and no empty gauge", 10, 12, 0, false, false, true, false},
        {"face 1400 is no face", 3, 1400, 0, false, true, false, true},
        {"no face", 3, -1, 1, true, true, false, true},
    };
    for (const Case& c : cases) {
        slot_.issuerIcon = c.icon;
        slot_.faceId = c.face;
        slot_.gaugeShown = static_cast<std::uint8_t>(c.gaugeShown);
        slot_.gaugeValue = 0.5f;
        slot_.helpWanted = 1;
        slot_.mark = 2;
        button_.SetEnabled(!c.disabled);
        button_.Draw();
        const auto& p = button_.prims;
        EXPECT_TRUE(ShowsSprite(p.frame, 1583)) << c.what;
        EXPECT_EQ(!p.plate.back.frame.IsHidden(), c.plate) << c.what;
        if (c.plate) {
            // With frame kind 0 the enabled plate is sprite 1537 and the disabled one 1540.
            EXPECT_TRUE(ShowsSprite(p.plate.back.frame, 1537 + (c.disabled ? 3 : 0))) << c.what;
            EXPECT_TRUE(ShowsSprite(p.issuerIcon, 1561 + c.icon)) << c.what;
        } else {
            EXPECT_TRUE(p.issuerIcon.IsHidden()) << c.what;
        }
        EXPECT_EQ(!p.face.mask.IsHidden(), c.faceFrame) << c.what;
        // The empty gauge is left out only for icon 10 with no gauge shown; the other icons keep
        // its back even when gaugeShown is 0.
        EXPECT_EQ(!p.gauge.glow.IsHidden(), c.gaugeBack) << c.what;
        EXPECT_TRUE(ShowsSprite(p.helpWanted, c.disabled ? 1554 : 1553)) << c.what;
        EXPECT_TRUE(ShowsSprite(p.participation, 1536)) << c.what;
        EXPECT_TRUE(p.ownTask.IsHidden() && p.request.IsHidden()) << c.what;
    }
}

// ---------------------------------------------------------------------------------------------
// The notice plate

TEST(NinmujouNotice, TheAlphaFadesInHoldsAndFadesOut) {
    // The steps are c * 255 / 6 rounded down, such as 255 / 6 = 42 for the second. Fading out is
    // 255 minus the same step, hence 213 and not 212.
    const std::vector<int> fadeIn = {0, 42, 85, 127, 170, 212};
    const std::vector<int> fadeOut = {255, 213, 170, 128, 85, 43};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(NinmujouNoticeAlpha(c), fadeIn[static_cast<std::size_t>(c)]) << c;
        EXPECT_EQ(NinmujouNoticeAlpha(54 + c), fadeOut[static_cast<std::size_t>(c)]) << 54 + c;
    }
    for (int c = 6; c <= 53; ++c) EXPECT_EQ(NinmujouNoticeAlpha(c), 255) << c;
}

using NinmujouNoticeTest = MissionButtonTest;

// Quitting silences the notice but does not shorten it: both cases run the full 60 frames.
TEST_F(NinmujouNoticeTest, ANoticeLivesSixtyFramesWithOneSoundUnlessTheGameIsQuitting) {
    StartSoundLog();
    CNinmujouTanshuku notice;
    EXPECT_EQ(notice.counter, -1);
    EXPECT_EQ(notice.alpha, 255);
    struct Case {
        bool quitting;
        int sounds;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
        // The request stays raised for the rest of the loop, so the quitting case has to come
        // last.
        if (c.quitting) frame_services::RequestQuit();
        (void)TakeSoundLog();
        notice.Show("saved 5 days");
        EXPECT_TRUE(notice.IsShowing());
        int frames = 0;
        // The cap of 100 ends the loop if a notice never stops showing, and the frame count then
        // fails the test.
        while (notice.IsShowing() && frames < 100) {
            notice.Update();
            ++frames;
        }
        EXPECT_EQ(frames, 60) << "shown for frames 0-59";
        int played = 0;
        for (const std::string& call : TakeSoundLog())
            if (call == "Se 7") ++played;
        EXPECT_EQ(played, c.sounds) << (c.quitting ? "quitting" : "playing");
    }
    StopSoundLog();
    frame_services::ResetFrameServices();
}

TEST_F(NinmujouNoticeTest, ALongTextIsCutBetweenCharactersAndShowingAgainStartsOver) {
    CNinmujouTanshuku notice;
    std::string text(126, 'a');
    text += "\xA4\x40\xA4\x41";  // the second character does not fit in 127 bytes
    notice.Show(text.c_str());
    // The 126 letters and a two-byte character would need 128 bytes, one too many. The cut
    // therefore falls at 126; filling byte 127 would leave half a character.
    EXPECT_EQ(std::string(notice.text.data()).size(), 126u);
    for (int i = 0; i < 30; ++i) notice.Update();
    EXPECT_EQ(notice.counter, 30);
    // Showing during a notice replaces the text and sets the counter back from 30 to 0, so the new
    // text is not cut short by the frames already spent.
    notice.Show("again");
    EXPECT_EQ(notice.counter, 0);
    EXPECT_STREQ(notice.text.data(), "again");
    notice.Hide();
    EXPECT_FALSE(notice.IsShowing());
}

}  // namespace
