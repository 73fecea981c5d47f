// The game's painters on the OpenGL device with the demo data's sprite stations and font: the
// strategy header (the clock button and its two speed buttons), the battle strip (an army's
// plate with its marker, fighting spirit, morale and troops), a row of officer cards and a
// relationship node, drawn into one frame and read back. Each part lights its own area and the
// space between them stays the background; the frame is written as gallery-painters.png beside
// the test program for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ui_colors.h"
#include "data/game.h"
#include "engine/device/graphics_device.h"
#include "engine/system/system.h"
#include "app/game_heap.h"
#include "tests/rules/test_world.h"
#include "text/text_tables.h"
#include "text/font_draw_list.h"
#include "text/font_layout.h"
#include "tools/databuild/png_file.h"
#include "tools/windowed_tool.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/battle_painters.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/social_painters.h"
#include "ui/toolkit/bushou_buttons.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/time_control.h"

namespace zorel::test {
namespace {

namespace gfx = platform::gfx;

constexpr std::uint32_t kWidth = 800;
constexpr std::uint32_t kHeight = 480;
constexpr std::uint32_t kBackground = 0xFF283038u;  // A8R8G8B8

// The colour words of the prims hold red in their low byte.
constexpr std::uint32_t Abgr(std::uint32_t argb) {
    return (argb & 0xFF00FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16;
}

// An area of the frame, left and top inclusive.
struct SArea {
    const char* name;
    int x0, y0, x1, y1;
};
// Where each part is drawn.
constexpr SArea kHeader{"strategy header", 16, 16, 110, 145};
constexpr SArea kBattle{"battle strip", 140, 10, 560, 110};
constexpr SArea kCards{"card row", 16, 150, 420, 300};
constexpr SArea kNode{"relationship node", 500, 170, 660, 330};
// Between the parts: nothing is drawn there.
constexpr SArea kGaps[] = {{"gap right of the header", 112, 16, 136, 145},
                           {"gap under the parts", 16, 340, 784, 470},
                           {"gap right of the cards", 424, 150, 496, 300}};

class GalleryGlTest : public RulesWorldTest {
protected:
    static constexpr std::size_t kSystemBlock = 16u << 20;
    static constexpr std::size_t kHeapRegion = 64u << 20;

    void SetUp() override {
        RulesWorldTest::SetUp();
        // The stations' packs live on the game heap.
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        block_ = std::aligned_alloc(64, kSystemBlock);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kSystemBlock, &params);
        ASSERT_NE(system_, nullptr);
        folder_ = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
        // The world's fixture paints over a bare table; the real stations take its place.
        savedStations_ = g_RscStationTable;
        g_RscStationTable = nullptr;
        tool_ = std::make_unique<tools::WindowedTool>("gallery", kWidth, kHeight);
        ASSERT_TRUE(tool_->Open(folder_)) << "the demo data set beside the test program, the device and the stations";
        ASSERT_TRUE(LoadTextTables()) << "the demo texts: the year's words, the seasons, the names";
        BuildUiColorTable();
        ASSERT_TRUE(InitGlyphTable());
    }
    void TearDown() override {
        if (g_Prim2DContext != nullptr) g_Prim2DContext->EmptyDrawList();
        ReleaseGlyphTable();
        ReleaseTextTables();
        tool_.reset();
        g_RscStationTable = savedStations_;
        if (system_ != nullptr) system_->Release();
        std::free(block_);
        GetGameHeap().Detach();
        std::free(region_);
        RulesWorldTest::TearDown();
    }

    // The pixels of an area that differ from the background.
    int Lit(const std::vector<std::uint32_t>& pixels, const SArea& a) const {
        int lit = 0;
        for (int y = a.y0; y < a.y1; ++y)
            for (int x = a.x0; x < a.x1; ++x)
                lit += (pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] & 0xFFFFFFu) !=
                               (kBackground & 0xFFFFFFu)
                           ? 1
                           : 0;
        return lit;
    }

    std::unique_ptr<tools::WindowedTool> tool_;
    std::string folder_;
    void* block_ = nullptr;
    void* region_ = nullptr;
    RscStationTable* savedStations_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
};

TEST_F(GalleryGlTest, TheHeaderTheBattleStripACardRowAndANodeEachShow) {
    vhgl::CDX9GraphicsDevice* device = tool_->Device();
    GameStateBlock& clock = GetGameData().state;
    clock.speed = 1;
    clock.dayCount = 44;

    // The strategy header: the clock button, running, and its speed buttons.
    CTimeControl header;
    header.x = kHeader.x0;
    header.y = kHeader.y0;
    header.SetSpeedMode(kTimeSpeedIdFirst + 1);
    const int xs[2] = {3, 41};
    for (int i = 0; i < 2; ++i) header.speedButtons[i].SetPosition(xs[i], 77);
    header.button.stopped = 0;

    // The battle strip.
    SBattleGunzeiPlatePrims plate;
    CPrimSprt marker;
    SToushiGaugePrims spirit;
    SShikiGaugePrims morale;
    CPrimSprt troops[5];

    // The card row: four stratagem cards, the third disabled, the last shrunk.
    CBushouKeiryakuButton cards[4];
    const int officers[4] = {World::kCao, World::kXiahou, World::kGuan, World::kZhang};
    for (int i = 0; i < 4; ++i) {
        cards[i].bushouId = officers[i];
        cards[i].x = kCards.x0 + i * 110;
        cards[i].y = kCards.y0;
        cards[i].width = i == 3 ? 62 : 88;
        cards[i].height = i == 3 ? 100 : 144;
    }
    cards[2].SetEnabled(false);
    cards[1].SetMarked(true);

    // The relationship node.
    SSocialNodePrims node;
    SSocialNodeArgs args;
    args.officerId = World::kLiu;
    args.centre = {static_cast<float>(kNode.x0 + kNode.x1) / 2.0f, static_cast<float>(kNode.y0 + kNode.y1) / 2.0f};
    args.own = true;
    args.selected = true;
    args.namePlate = true;

    ResetGlyphDrawLists();
    ASSERT_TRUE(device->BeginScene(gfx::kClearTarget * 8 | gfx::kClearDepth * 8, Abgr(kBackground), 1.0f, 0));
    header.button.Draw();
    for (CTimeSpeedButton& b : header.speedButtons) b.Draw();

    SetBattleGunzeiPlate(&plate, {static_cast<float>(kBattle.x0), static_cast<float>(kBattle.y0) + 20.0f}, 400.0f);
    SetBattlePlateMarker(&marker, {static_cast<float>(kBattle.x0), static_cast<float>(kBattle.y0) + 20.0f}, 400.0f, 2);
    DrawBattleToushiGauge(&spirit, {static_cast<float>(kBattle.x0) + 20.0f, static_cast<float>(kBattle.y0) + 36.0f},
                          20.0f, {12.0f, 8.0f}, 70, 20, 10);
    DrawBattleShikiGauge(&morale, {static_cast<float>(kBattle.x0) + 20.0f, static_cast<float>(kBattle.y0) + 56.0f},
                         202.0f, 0.6f);
    SetBattleTroopNumber(troops, {static_cast<float>(kBattle.x0) + 260.0f, static_cast<float>(kBattle.y0) + 50.0f},
                         12345, 0xFFFFFFFFu);
    QueueControlPrims(&plate);
    QueueControlPrims(&marker);
    QueueControlPrims(&spirit);
    QueueControlPrims(&morale);
    QueueControlPrims(&troops);

    for (CBushouKeiryakuButton& c : cards) c.Draw();
    DrawSocialNode(&node, args);
    QueueControlPrims(&node);

    g_Prim2DContext->FlushDrawList(kDrawKeyDefault, 0);
    device->FlushPrimitiveBatch();
    device->EndScene();
    g_Prim2DContext->EmptyDrawList();
    EXPECT_EQ(g_Prim2DContext->DroppedRanges(), 0);

    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(tool_->ReadBackBuffer(&pixels));
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth) * kHeight);
    EXPECT_TRUE(databuild::WritePng(folder_ + "/gallery-painters.png", kWidth, kHeight, pixels));

    for (const SArea& a : {kHeader, kBattle, kCards, kNode}) {
        const int area = (a.x1 - a.x0) * (a.y1 - a.y0);
        EXPECT_GT(Lit(pixels, a), area / 10) << a.name << " shows";
    }
    for (const SArea& a : kGaps) EXPECT_EQ(Lit(pixels, a), 0) << a.name;
    EXPECT_FALSE(header.button.prims.year.IsHidden()) << "the year is laid out";
    EXPECT_FALSE(cards[0].shown[0].text.empty()) << "the first card names its officer";
}

}  // namespace
}  // namespace zorel::test
