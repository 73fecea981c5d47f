// The small controls of the battle screen, read from what they draw: the selection rectangle's
// outline, the speech plate fitted to its text, the field's name centred, a plate line's caption
// and value at its two ends, and the screen copy behind the windows left out under a still
// background.
#include "battle/battle_controls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/ui_colors.h"
#include "tests/ui/bare_stations.h"
#include "tests/ui/prim_fixture.h"
#include "text/font_draw_list.h"
#include "text/font_layout.h"
#include "ui/prims/draw_context.h"
#include "ui/system/fade_filter.h"
#include "ui/system/still_bg_win_mgr.h"

namespace zorel::test {
namespace {

// The game's draw list is the test's own.
class BattleControlsTest : public PrimTest {
protected:
    // The old global context is saved before anything here can fail. A failed assertion in SetUp
    // skips the test body but still runs TearDown, which puts previous_ back.
    void SetUp() override {
        PrimTest::SetUp();
        previous_ = g_Prim2DContext;
        g_Prim2DContext = context_.get();
        BuildUiColorTable();
        ASSERT_TRUE(InitGlyphTable());
        ResetGlyphDrawLists();
    }
    // The glyph lists, colours and window state are cleared while the test's context is still the
    // global one. The old pointer returns before the base tears down, so the global no longer
    // points at context_ by then.
    void TearDown() override {
        ResetGlyphDrawLists();
        ResetUiColorTable();
        ReleaseFadeFilter();
        ResetStillBgWinMgr();
        g_Prim2DContext = previous_;
        PrimTest::TearDown();
    }
    // The glyph records a font prim holds.
    static std::vector<SGlyphRecord> Glyphs(const CPrimFont& prim) {
        // A prim without records gives an empty list. Otherwise the records are copied out, so the
        // result doesn't change when the prim is drawn again.
        return prim.records == nullptr ? std::vector<SGlyphRecord>{}
                                       : std::vector<SGlyphRecord>(prim.records, prim.records + prim.count);
    }
    // The text's laid-out width in glyphs of the size.
    static float Measured(const char* text, float glyph) {
        CTextLayout* layout = GetTextLayout();
        // Init starts the layout at the origin with square glyphs, so the width holds no offset
        // from a plate. The glyph size must match the one the control uses, or the expected edges
        // shift.
        layout->Init(0.0f, 0.0f, glyph, glyph, 7, 0);
        STextSize size;
        (void)layout->Measure(text, &size);
        return size.width;
    }
    ScopedBareStations stations_;
    Prim2DContext* previous_ = nullptr;
};

// All three drags span the same rectangle, x 100 to 300 and y 50 to 150, so one set of expected
// edges serves every case.
TEST_F(BattleControlsTest, TheSelectionLineOutlinesTheDragInAnyDirection) {
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
    };
    for (const Case& c : {Case{"down and right", 100, 50, 300, 150}, Case{"up and left", 300, 150, 100, 50},
                          Case{"up and right", 100, 150, 300, 50}}) {
        SCOPED_TRACE(c.name);
        CBattleRectLine line;
        line.SetCorners(c.x0, c.y0, c.x1, c.y1);
        // Both the queue and the recorded device calls are emptied, so the counts below belong to
        // this case alone.
        context_->EmptyDrawList();
        hl::ClearCalls(PlatformDevice());
        line.Draw();
        ASSERT_EQ(context_->RangeCount(), 1);
        // Draw only queues a range; the quads reach the device with this flush, and Quads reads
        // them from there.
        context_->FlushDrawList(kDrawKeyDefault, 0);
        const std::vector<DrawnQuad> quads = Quads();
        ASSERT_EQ(quads.size(), 4u) << "the four sides";
        EXPECT_FLOAT_EQ(quads[0].left, 100.0f);
        EXPECT_FLOAT_EQ(quads[0].top, 50.0f);
        EXPECT_FLOAT_EQ(quads[0].right, 300.0f);
        EXPECT_FLOAT_EQ(quads[0].bottom, 51.0f) << "one pixel wide";
        // The strips lie inside the dragged rectangle: the lower side starts at 150 - 1 = 149 and
        // the right side at 300 - 1 = 299.
        EXPECT_FLOAT_EQ(quads[1].top, 149.0f);
        EXPECT_FLOAT_EQ(quads[3].left, 299.0f);
        for (const DrawnQuad& q : quads) EXPECT_EQ(q.colour, 0xFFFFFFFFu);
    }
    // The last case left its range queued, so the list is emptied before the hidden line is
    // counted. Its corners are valid, which leaves the visibility as the only reason to draw
    // nothing.
    context_->EmptyDrawList();
    CBattleRectLine hidden;
    hidden.SetCorners(0, 0, 10, 10);
    hidden.SetVisible(false);
    hidden.Draw();
    EXPECT_EQ(context_->RangeCount(), 0);
}

// The plate's width follows from its text: x, a cap of 24, the measured text at glyph size 20,
// then another cap of 24.
TEST_F(BattleControlsTest, TheSpeechPlateFitsItsText) {
    CBattleSerifuPlate plate;
    plate.x = 200;
    plate.y = 100;
    plate.SetSpeech("ABCD", 1);
    plate.Draw();
    ASSERT_EQ(context_->RangeCount(), 1);
    // The plate leads the range, ahead of its text.
    EXPECT_EQ(context_->Entry(0).first, &plate.prims.plate);
    const std::vector<SGlyphRecord> glyphs = Glyphs(plate.prims.text);
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_FLOAT_EQ(glyphs.front().x0, 224.0f) << "inside the plate's left cap";
    EXPECT_TRUE(ShowsSprite(plate.prims.plate, 956));
    EXPECT_FLOAT_EQ(plate.prims.plate.right, 224.0f + Measured("ABCD", 20.0f) + 24.0f)
        << "and its right cap after the text";
    EXPECT_FLOAT_EQ(plate.prims.plate.left, 200.0f);

    // A kind without colours shows the text alone; no speech draws nothing.
    plate.SetSpeech("AB", 7);
    // The same control is drawn again, so this also shows that the text prim is refilled and not
    // added to: it holds 2 glyphs, not 6.
    plate.Draw();
    EXPECT_TRUE(plate.prims.plate.IsHidden());
    EXPECT_EQ(plate.prims.text.count, 2u);
    plate.SetSpeech(nullptr, 1);
    // The earlier draws are still in the list, so the count is compared with its value just before
    // the draw and not with 0.
    const int before = context_->RangeCount();
    plate.Draw();
    EXPECT_EQ(context_->RangeCount(), before);
}

TEST_F(BattleControlsTest, ALongSpeechIsCutOnACharacter) {
    // 70 double-byte characters: 140 bytes, more than the plate keeps.
    std::string speech;
    // The second byte, 0x40, is also a plain ASCII character, so the last byte alone can't tell
    // whether a cut falls inside a character.
    for (int i = 0; i < 70; ++i) speech += "\xA4\x40";
    CBattleSerifuPlate plate;
    plate.SetSpeech(speech.c_str(), 0);
    const std::size_t kept = std::strlen(plate.speech);
    // Staying below the buffer's size leaves room for the terminating zero.
    EXPECT_LT(kept, static_cast<std::size_t>(kBattleSpeechBytes));
    EXPECT_EQ(kept % 2, 0u) << "no lead byte left alone at the end";
    // At most two bytes are given up: one for the terminator and one where half a character would
    // be left.
    EXPECT_GE(kept, static_cast<std::size_t>(kBattleSpeechBytes) - 2);
}

// Both controls are placed by their public fields and draw into the same list, which is not
// emptied between them.
TEST_F(BattleControlsTest, TheFieldNameHeaderHasItsBackAndAPlateLineHoldsItsTwoEnds) {
    // Without a message set the caption is empty, but the back still covers the header.
    CBattleResultFieldName name;
    name.x = 100;
    name.y = 40;
    name.width = 680;
    name.height = 62;
    name.SetName("FIELD");
    name.Draw();
    EXPECT_TRUE(ShowsSprite(name.prims.back.frame, 330));
    EXPECT_FLOAT_EQ(name.prims.back.frame.left, 100.0f);
    // The back spans the whole header: 100 + 680 = 780.
    EXPECT_FLOAT_EQ(name.prims.back.frame.right, 780.0f);
    std::vector<SGlyphRecord> glyphs;

    CBattleButaiInfoPlateLine line;
    line.x = 10;
    line.y = 20;
    line.width = 200;
    line.SetLine("AB", "1234");
    line.Draw();
    EXPECT_TRUE(ShowsSprite(line.prims.back, 290));
    glyphs = Glyphs(line.prims.caption);
    ASSERT_EQ(glyphs.size(), 2u);
    // The caption starts 8 pixels in from the line's left edge: 10 + 8 = 18.
    EXPECT_FLOAT_EQ(glyphs.front().x0, 18.0f);
    glyphs = Glyphs(line.prims.value);
    ASSERT_EQ(glyphs.size(), 4u);
    // The value is set from the right: 10 + 200 - 8 = 202 is where it ends, and its measured width
    // at glyph size 16 gives the start.
    EXPECT_FLOAT_EQ(glyphs.front().x0, 202.0f - Measured("1234", 16.0f)) << "the value ends 8 pixels in from the right";
    EXPECT_EQ(context_->RangeCount(), 2) << "the header as one range, then the line's three prims as one range";
}

TEST_F(BattleControlsTest, TheFilterQueuesTheScreenCopyUnlessAStillBackgroundShows) {
    CBattleUiBgFirter filter;
    // Drawing before the texture exists must be harmless and queue nothing, so this comes ahead of
    // MakeTexture.
    filter.Draw();
    EXPECT_EQ(context_->RangeCount(), 0) << "no copy before its texture is made";
    ASSERT_TRUE(BackdropPrim::MakeTexture(device_));
    // The manager is reset before its pointer is fetched, so the cases start from a fresh one.
    ResetStillBgWinMgr();
    CStillBgWinMgr* still = GetStillBgWinMgr();
    ASSERT_NE(still, nullptr);
    struct Case {
        const char* name;
        bool stillShown;
        bool filterShown;
        int ranges;
    };
    // The last row shows no still background, so its 0 comes from the filter's own visibility.
    for (const Case& c : {Case{"over the field", false, true, 1}, Case{"under a still background", true, true, 0},
                          Case{"hidden", false, false, 0}}) {
        SCOPED_TRACE(c.name);
        context_->EmptyDrawList();
        still->SetVisible(c.stillShown);
        filter.SetVisible(c.filterShown);
        filter.Draw();
        EXPECT_EQ(context_->RangeCount(), c.ranges);
    }
}

}  // namespace
}  // namespace zorel::test
