// The command dialogs' base: the stack of open dialogs the list views ask, the main-screen layers
// a dialog holds off while open, the caption every dialog's end resets, and the signed numbers
// of the city-work displays.
#include "dialogs/cmd_dlg_base.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "screens/commands/command_state.h"
#include "tests/app/frame_test_support.h"
#include "tests/dialogs/dialog_texts.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// Counters reads the layers in this order, so each expected vector starts with layer 9 and goes on
// with 7, 8, 3, 2 and 1.
constexpr std::array<int, 6> kHeldLayers = {9, 7, 8, 3, 2, 1};

// A dialog that answers every officer and city column with its name and a key of its own.
class NamedDialog : public CCmdDlgBase {
public:
    NamedDialog(std::string n, int k) : name(std::move(n)), key(k) {}
    // The returned pointer is into the dialog's own string, so it holds only while the dialog
    // lives and its name is unchanged.
    const char* GetParamText(int /*column*/, const CBushou* /*officer*/, int* out) override {
        if (out != nullptr) *out = key;
        return name.c_str();
    }
    // The city hook answers key + 1 so that a test can tell which of the two hooks was asked: a
    // dialog with key 20 gives 20 for an officer and 21 for a city.
    const char* GetCityParamText(int /*column*/, const CCity* /*city*/, int* out) override {
        if (out != nullptr) *out = key + 1;
        return name.c_str();
    }
    std::string name;
    int key;
};

// A control busy for its first updates, as a layer's view is while it animates out.
class SlowView : public CCmnControl {
public:
    // Only Update moves the count, so a busy view turns idle only if frames keep running; with
    // busyFor at 0 it is never busy.
    [[nodiscard]] bool IsBusy() const override { return updates < busyFor; }
    void Update() override { ++updates; }
    int updates = 0;
    int busyFor = 0;
};

// Counts its updates so that a test can see frames run inside a single call.
class CountingFrame : public CPlainFrame {
public:
    void Update() override { ++frames; }
    int frames = 0;
};

class CmdDlgBaseTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        ResetFilterWinMgr();
        ASSERT_EQ(PushFrame(&frame), 0);
        // The top pointer is a global that outlives a test, so every test starts and ends with it
        // null.
        g_CmdDlgTop = nullptr;
        // The sign and suffix texts that the FormatSignedParam test expects in its results.
        texts.Load({{954, "+"}, {955, "-"}, {956, "pt"}});
    }
    void TearDown() override {
        g_CmdDlgTop = nullptr;
        texts.Release();
        PopFrame(&frame);
        FrameFixture::TearDown();
    }
    // The counters add up holds instead of flagging them: two open dialogs give 2 on each of the
    // six layers, and a layer is free again only at 0.
    static std::vector<int> Counters() {
        std::vector<int> out;
        for (int layer : kHeldLayers) out.push_back(GetWindowLayers().DisableCounter(layer));
        return out;
    }
    static std::string TopText() {
        int key = -5;
        return GetTopDlgParamText(148, nullptr, &key);
    }
    CountingFrame frame;
    DialogTexts texts;
};

TEST_F(CmdDlgBaseTest, TheStackAnswersForTheInnermostOpenDialog) {
    NamedDialog a("A", 10);
    NamedDialog b("B", 20);
    a.Open();
    EXPECT_EQ(g_CmdDlgTop, &a);
    EXPECT_EQ(a.previousDialog, nullptr);
    b.Open();
    EXPECT_EQ(g_CmdDlgTop, &b);
    EXPECT_EQ(b.previousDialog, &a);
    int key = 0;
    EXPECT_STREQ(GetTopDlgParamText(148, nullptr, &key), "B");
    EXPECT_EQ(key, 20);
    EXPECT_STREQ(GetTopDlgCityParamText(62, nullptr, &key), "B");
    EXPECT_EQ(key, 21);
    b.Close();
    EXPECT_EQ(g_CmdDlgTop, &a);
    EXPECT_EQ(TopText(), "A");
    a.Close();
    EXPECT_EQ(g_CmdDlgTop, nullptr);
    EXPECT_EQ(TopText(), "");
}

TEST_F(CmdDlgBaseTest, ClosingADialogBelowTheTopTakesOnlyItOffTheStack) {
    NamedDialog a("A", 1);
    NamedDialog b("B", 2);
    NamedDialog c("C", 3);
    a.Open();
    b.Open();
    c.Open();
    // B stands in the middle here, so its close must relink C to A; if C kept pointing at B,
    // closing C would make a closed dialog the top.
    b.Close();
    EXPECT_EQ(g_CmdDlgTop, &c) << "the top still answers";
    EXPECT_EQ(c.previousDialog, &a) << "C now stands on what B stood on";
    EXPECT_EQ(b.previousDialog, nullptr);
    c.Close();
    EXPECT_EQ(g_CmdDlgTop, &a);
    b.Close();
    EXPECT_EQ(g_CmdDlgTop, &a) << "a second close changes nothing";
    a.Close();
    EXPECT_EQ(g_CmdDlgTop, nullptr);
    // Zeros on all six layers show that every dialog gave back its holds, whatever the order of
    // closing.
    EXPECT_EQ(Counters(), (std::vector<int>(6, 0)));
}

TEST_F(CmdDlgBaseTest, ADialogDestroyedWhileOpenLeavesTheStackAndItsLayers) {
    NamedDialog a("A", 1);
    a.Open();
    {
        NamedDialog b("B", 2);
        b.Open();
        EXPECT_EQ(Counters(), (std::vector<int>(6, 2)));
    }
    // B went out of scope without a Close, so its destructor has to unlink it and release its hold
    // on each layer, or the top would point at a dead object.
    EXPECT_EQ(g_CmdDlgTop, &a);
    EXPECT_EQ(Counters(), (std::vector<int>(6, 1)));
    a.Close();
}

TEST_F(CmdDlgBaseTest, TheProvidersLeaveTheKeyWithNoDialogOpenOrNoHook) {
    struct Case {
        const char* what;
        bool open;
    };
    for (const Case c : {Case{"none open", false}, Case{"a dialog without hooks", true}}) {
        SCOPED_TRACE(c.what);
        CCmdDlgBase plain;
        if (c.open) plain.Open();
        // A marker value: it must come through all the calls below unchanged, both with an empty
        // stack and with a base dialog that overrides no hook.
        int key = 77;
        EXPECT_STREQ(GetTopDlgParamText(148, nullptr, &key), "");
        EXPECT_STREQ(GetTopDlgCityParamText(62, nullptr, &key), "");
        EXPECT_STREQ(GetTopDlgEntryParamText(3, nullptr, &key), "");
        EXPECT_STREQ(GetNoParamText(), "");
        EXPECT_EQ(key, 77);
        if (c.open) plain.Close();
    }
}

TEST_F(CmdDlgBaseTest, LayerNineComesBackOnlyWhenTheLastDialogThatHidItCloses) {
    // The driver holds 7, 8, 3, 2 and 1 off itself; 9 only the dialogs do.
    const std::array<SLayerSwitch, 5> driverOff = {{{7, false}, {8, false}, {3, false}, {2, false}, {1, false}}};
    // This puts one hold on five of the layers and none on 9, so with two dialogs open 9 counts 2,
    // and after both close it counts 0 while the others stay at 1.
    GetWindowLayers().SetLayersActive(driverOff.data(), 5, false, false);
    CCmdDlgBase a;
    CCmdDlgBase b;
    a.Open();
    b.Open();
    EXPECT_EQ(GetWindowLayers().DisableCounter(9), 2);
    b.Close();
    EXPECT_EQ(GetWindowLayers().DisableCounter(9), 1);
    EXPECT_NE(GetWindowLayers().LayerState(9), kLayerOnAnimated) << "still off under A";
    a.Close();
    EXPECT_EQ(GetWindowLayers().DisableCounter(9), 0);
    EXPECT_EQ(GetWindowLayers().LayerState(9), kLayerOnAnimated);
    EXPECT_EQ(Counters(), (std::vector<int>{0, 1, 1, 1, 1, 1})) << "the driver's own hold stays";
}

TEST_F(CmdDlgBaseTest, OpenReturnsOnlyOnceTheLayersHaveHidden) {
    SlowView slow;
    slow.layer = 9;
    // The view is busy for counts 0 to 3 and idle after its fourth update, hence at least four
    // frames before Open may return.
    slow.busyFor = 4;
    GetWindowLayers().AddView(&slow);
    CCmdDlgBase dialog;
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_EQ(dialog.layer, 13);
    const int before = frame.frames;
    dialog.Open();
    EXPECT_FALSE(slow.IsBusy());
    EXPECT_GE(frame.frames - before, 4) << "frames ran while the layer hid";
    EXPECT_TRUE(dialog.IsVisible());
    dialog.Close();
    // The view is a local whose address the layers were given, so it is taken out before it goes
    // out of scope.
    GetWindowLayers().RemoveView(&slow);
}

TEST_F(CmdDlgBaseTest, AnyDialogsEndResetsTheSharedCaption) {
    CFilterWinMgr& manager = *GetFilterWinMgr();
    CCmdDlgBase below;
    below.Open();
    manager.Caption().captionImage = 31;
    manager.Caption().SetCaption("work");
    // Filled directly as well, so the buffer surely holds text before the reset is checked.
    std::snprintf(manager.Caption().caption, sizeof manager.Caption().caption, "%s", "work");
    manager.SystemButtons().remembered[0] = 12;
    manager.SystemButtons().ShowButtons(true);
    {
        // Never opened, and with a dialog still open below it.
        CCmdDlgBase passing;
    }
    // The destructor alone did this, since the passing dialog never joined the stack; the reset
    // therefore also wipes a caption set while another dialog is still open.
    EXPECT_EQ(manager.Caption().captionImage, -1);
    EXPECT_STREQ(manager.Caption().caption, "");
    EXPECT_STREQ(manager.Caption().caption, "");
    EXPECT_EQ(manager.SystemButtons().remembered[0], -1);
    for (const CImageButton& button : manager.SystemButtons().buttons) EXPECT_FALSE(button.visible);
    EXPECT_EQ(g_CmdDlgTop, &below);
    below.Close();
}

TEST_F(CmdDlgBaseTest, TheOfficeLayersComeBackWithARefreshRequest) {
    g_CommandExecuted = 0;
    ShowSeichouWinLayers(false);
    EXPECT_EQ(GetWindowLayers().DisableCounter(7), 1);
    EXPECT_EQ(GetWindowLayers().DisableCounter(8), 1);
    EXPECT_EQ(g_CommandExecuted, 0) << "switching off asks for nothing";
    ShowSeichouWinLayers(true);
    EXPECT_EQ(g_CommandExecuted, 1);
    EXPECT_EQ(Counters(), (std::vector<int>(6, 0)));
    // The request flag is global too, so it is cleared for the tests that follow.
    g_CommandExecuted = 0;
}

TEST_F(CmdDlgBaseTest, FormatSignedParamWritesTheSignTextsAndTheSuffix) {
    struct Case {
        int value;
        bool suffix;
        bool signForZero;
        const char* text;
    };
    // Zero carries no sign unless signForZero asks for it, and the suffix follows the digits even
    // then. The lowest int is the edge case: its magnitude, 2147483648, does not fit an int, so
    // plain negation would overflow.
    const Case cases[] = {
        {12, false, false, "+12"},
        {-7, false, false, "-7"},
        {0, false, false, "0"},
        {0, false, true, "+0"},
        {5, true, false, "+5pt"},
        {0, true, false, "0pt"},
        {-2147483647 - 1, false, false, "-2147483648"},
    };
    for (const Case& c : cases) {
        char text[32] = {};
        FormatSignedParam(text, sizeof text, c.value, c.suffix, c.signForZero);
        EXPECT_STREQ(text, c.text) << c.value << " " << c.suffix << " " << c.signForZero;
    }
    // Prefilled with x so that a terminator in the last place can only come from the call:
    // "+12345" needs seven bytes with its terminator, and four leave room for three characters.
    char small[4] = {'x', 'x', 'x', 'x'};
    FormatSignedParam(small, sizeof small, 12345, false, false);
    EXPECT_EQ(small[3], '\0') << "cut within the buffer";
}

}  // namespace
}  // namespace zorel::test
