// The plates under an open command dialog: the dialog takes the information layer off, and no
// plate is queued or found under the pointer while it stays open, whether the map shows every
// plate or only the armies' around a focused city, and in a fresh game's first play too.
#include <gtest/gtest.h>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "command/main_screen_layers.h"
#include "dialogs/cmd_dlg_base.h"
#include "screens/commands/new_game_opening.h"
#include "screens/strategy_screen.h"
#include "tests/app/frame_test_support.h"
#include "tests/screens/map_fixture.h"
#include "ui/prims/draw_context.h"

namespace zorel::test {
namespace {

class MpdPlainDialog : public CCmdDlgBase {};

class MapPlatesDialogTest : public MapScreenFixture {
protected:
    void SetUp() override {
        MapScreenFixture::SetUp();
        ResetFrameState();
        ASSERT_EQ(PushFrame(&frame_), 0);
        saved_ = g_Prim2DContext;
        g_Prim2DContext = &context_;
        SetZoom(3);
        Screen().m_SystemButtonWin.townUsable = 1;
    }
    void TearDown() override {
        context_.EmptyDrawList();
        g_Prim2DContext = saved_;
        PopFrame(&frame_);
        ResetFrameState();
        MapIntroPending = false;
        MapScreenFixture::TearDown();
    }
    // The prim ranges the plates queue this frame.
    int Queued() {
        context_.EmptyDrawList();
        Screen().DrawOnMapInfoWins();
        const int n = context_.RangeCount();
        context_.EmptyDrawList();
        return n;
    }
    CPlainFrame frame_;
    Prim2DContext context_;
    Prim2DContext* saved_ = nullptr;
};

TEST_F(MapPlatesDialogTest, NoPlateIsQueuedWhileADialogIsOpen) {
    struct Case {
        const char* name;
        bool focusedCity;  // only the army plates stand, the map's information display down
        bool freshGame;    // the strategy loop's start of a new game ran through its opening
    };
    const Case cases[] = {
        {"the whole map", false, false},
        {"a focused city", true, false},
        {"a fresh game's first play", false, true},
        {"a fresh game around a focused city", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen().SetMapHudShown(true);
        if (c.freshGame) {
            // The start of a new game: the layers off while the camera comes, the opening after.
            MapIntroPending = true;
            ShowMainScreenLayers(false, false);
            EXPECT_GT(Queued(), 0) << "the plates stand over the map while the game starts";
            MarkPlayerOpeningPending(false);
        }
        if (c.focusedCity) Screen().SetFocusCity(World::kXuchang);
        Screen().UpdateOnMapInfoWins();
        const int open = Queued();
        ASSERT_GT(open, 0) << "the plates stand over the map";
        {
            MpdPlainDialog dialog;
            dialog.Open();
            EXPECT_EQ(Queued(), 0);
            EXPECT_EQ(Screen().FindClickedPlate(nullptr), nullptr);
            MpdPlainDialog inner;
            inner.Open();
            EXPECT_EQ(Queued(), 0) << "a dialog over a dialog";
            inner.Close();
            EXPECT_EQ(Queued(), 0) << "the outer dialog still holds the layer";
            dialog.Close();
        }
        EXPECT_EQ(Queued(), open) << "the dialog closed gives the plates back";
        if (c.focusedCity) Screen().SetFocusCity(-1);
        MapIntroPending = false;
    }
}

}  // namespace
}  // namespace zorel::test
