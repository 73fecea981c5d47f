// The battle screen's fixed windows as the player sees them, on SDL's offscreen driver at 1280 x
// 720: the battle of the road (as in battle_scene_gl_test.cpp) is reached, and once it has run a
// while the presented frame is read with the windows, then with the windows closed. Inside each
// window's box the picture differs: the clock, the army window (commanders, totals, both sides'
// spirit and troop gauges), the minimap, the player's face, the key guide, the system buttons and
// the mission window with the order his commander has just handed him (its line and the spoken
// order above it), all over the battle's figures. On the minimap, each unit's dot, each side's
// main camp's mark and the sides of the view outline stand apart from its ground, where the
// minimap put them. The two pictures are written beside the test's output on a mismatch. Then
// the player clicks his face, the minimap and the plate-style button
// (tests/screens/battle/battle_windows_script.h), and what the clicks left must be what the
// headless twin of the scene notes.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "battle/ai/war_missions.h"
#include "battle/battle_records.h"
#include "battle/screen/battle_minimap.h"
#include "battle/screen/mission_info.h"
#include "battle/screen/battle_sys_buttons.h"
#include "battle/war_field.h"
#include "battle/war_unit.h"
#include "data/battle_base.h"
#include "data/game.h"
#include "rules/player.h"
#include "tests/screens/battle/battle_windows_script.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/still_screen.h"
#include "tests/support/golden_file.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test::battle_windows {
namespace {

constexpr int kBwFrameLimit = 20000;
constexpr int kBwSettleFrames = 4;
constexpr int kBwWidth = 1280;
constexpr int kBwHeight = 720;
constexpr int kBwMissionFrames = 12;

struct BwBox {
    std::string name;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int changed = 0;
};

// A dot of the minimap, or a point on a side of its view outline, as the picture shows it.
struct BwMark {
    std::string name;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int apart = 0;  // pixels that stand apart from the minimap's ground
};

struct BwScene {
    test::CBattleFromMap run;
    test::SBattleWindowsScript script;
    bool looked = false;
    bool read = false;
    bool missionLine = false;
    std::vector<BwBox> boxes;
    int campMarks = 0;
    BwBox ground;  // the minimap control's box, its ground the most common colour in it
    std::vector<BwMark> dots;
    std::vector<BwMark> outline;  // four sides, each a row of small boxes along it
    std::string pictures;
};
BwScene g_bw;

int BwChanged(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, const BwBox& box) {
    int n = 0;
    for (int py = std::max(box.y, 0); py < std::min(box.y + box.h, kBwHeight); ++py) {
        for (int px = std::max(box.x, 0); px < std::min(box.x + box.w, kBwWidth); ++px) {
            const std::size_t i = static_cast<std::size_t>(py) * kBwWidth + static_cast<std::size_t>(px);
            if (i < a.size() && i < b.size() && zorel::probes::SPictureProbe::Distance(a[i], b[i]) > 24) ++n;
        }
    }
    return n;
}

BwBox BwBoxOf(const std::string& name, const CCmnView& view) {
    const SViewPoint at = GetAbsolutePosition(view);
    return BwBox{name, at.x, at.y, view.width, view.height, 0};
}

std::uint32_t BwPixel(const std::vector<std::uint32_t>& picture, int x, int y) {
    if (x < 0 || y < 0 || x >= kBwWidth || y >= kBwHeight) return 0;
    const std::size_t i = static_cast<std::size_t>(y) * kBwWidth + static_cast<std::size_t>(x);
    return i < picture.size() ? picture[i] : 0;
}

// The commonest colour inside the box (the minimap's ground under its marks).
std::uint32_t BwGroundOf(const std::vector<std::uint32_t>& picture, const BwBox& box) {
    std::vector<std::uint32_t> colours;
    for (int py = box.y; py < box.y + box.h; ++py)
        for (int px = box.x; px < box.x + box.w; ++px) colours.push_back(BwPixel(picture, px, py) & 0xF8F8F8F8u);
    std::sort(colours.begin(), colours.end());
    std::uint32_t best = 0;
    std::size_t bestRun = 0;
    for (std::size_t i = 0; i < colours.size();) {
        std::size_t j = i;
        while (j < colours.size() && colours[j] == colours[i]) ++j;
        if (j - i > bestRun) {
            bestRun = j - i;
            best = colours[i];
        }
        i = j;
    }
    return best;
}

void BwCountApart(const std::vector<std::uint32_t>& picture, std::uint32_t ground, BwMark* mark) {
    mark->apart = 0;
    for (int py = mark->y; py < mark->y + mark->h; ++py)
        for (int px = mark->x; px < mark->x + mark->w; ++px)
            if (zorel::probes::SPictureProbe::Distance(BwPixel(picture, px, py) & 0xF8F8F8F8u, ground) > 24) ++mark->apart;
}

bool BwInside(const BwBox& box, float x, float y) {
    return x >= static_cast<float>(box.x) && y >= static_cast<float>(box.y) && x < static_cast<float>(box.x + box.w) &&
           y < static_cast<float>(box.y + box.h);
}

// The dots of the units and the four sides of the ground the camera sees, where the minimap
// drew them: each dot's box, and 3 x 3 boxes every 4 pixels along each side (off the dots and
// inside the control).
void BwNoteMinimapMarks(CBattleMinimapCtrl& minimap) {
    const SViewPoint at = GetAbsolutePosition(minimap);
    g_bw.ground = BwBox{"minimap ground", at.x, at.y, minimap.width, minimap.height, 0};
    for (int i = 0; i < minimap.dotsShown; ++i) {
        CPrimSprt& dot = minimap.prims.dots[static_cast<std::size_t>(i)];
        if (dot.IsHidden()) continue;
        SPrimPoint p{};
        SPrimPoint size{};
        dot.GetPosition(&p.x, &p.y);
        dot.GetSize(&size.x, &size.y);
        g_bw.dots.push_back(BwMark{"dot " + std::to_string(i), static_cast<int>(p.x), static_cast<int>(p.y),
                                   static_cast<int>(size.x), static_cast<int>(size.y), 0});
    }
    // The camps' marks go with the dots: each stands apart from the ground where it is drawn.
    for (std::size_t camp = 0; camp < minimap.prims.camps.size(); ++camp) {
        CPrimSprt& mark = minimap.prims.camps[camp];
        if (mark.IsHidden()) continue;
        SPrimPoint p{};
        SPrimPoint size{};
        mark.GetPosition(&p.x, &p.y);
        mark.GetSize(&size.x, &size.y);
        g_bw.dots.push_back(BwMark{"camp " + std::to_string(camp), static_cast<int>(p.x), static_cast<int>(p.y),
                                   static_cast<int>(size.x), static_cast<int>(size.y), 0});
        ++g_bw.campMarks;
    }
    const auto onADot = [](float x, float y) {
        return std::any_of(g_bw.dots.begin(), g_bw.dots.end(), [x, y](const BwMark& d) {
            return BwInside(BwBox{"", d.x - 2, d.y - 2, d.w + 4, d.h + 4, 0}, x, y);
        });
    };
    const BwBox inner{"", g_bw.ground.x + 3, g_bw.ground.y + 3, g_bw.ground.w - 6, g_bw.ground.h - 6, 0};
    for (std::size_t side = 0; side < minimap.outlineEnds.size(); ++side) {
        if (minimap.prims.outline[side].IsHidden()) continue;
        const SPrimPoint a = minimap.outlineEnds[side][0];
        const SPrimPoint b = minimap.outlineEnds[side][1];
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        for (float t = 0.0f; t <= length; t += 4.0f) {
            const float x = a.x + (b.x - a.x) * t / std::max(length, 1.0f);
            const float y = a.y + (b.y - a.y) * t / std::max(length, 1.0f);
            if (!BwInside(inner, x, y) || onADot(x, y)) continue;
            g_bw.outline.push_back(BwMark{"side " + std::to_string(side), static_cast<int>(x) - 1, static_cast<int>(y) - 1, 3, 3, 0});
        }
    }
}

// The player's commander hands him an order to take the enemy's main camp: its line slides in at
// the bottom left with the commander speaking it above.
void BwHandAMission() {
    const int player = GetPlayerBushouId();
    SWarMission m;
    m.giver = player;
    if (const CBattleBase* base = GetCurrentBattleBase()) {
        const CWarUnit* own = FindPlayerWarUnit();
        const int commander = own != nullptr ? base->GetCommanderId(own->side) : -1;
        if (commander >= 0 && commander < 1300) m.giver = commander;
    }
    m.state = MISSION_ACTIVE;
    m.kind = MISSION_TAKE_HEADQUARTERS;
    m.deadlineDay = static_cast<int>(GetGameData().GetDayCount()) + 10;
    SetWarMission(0, m);
    if (CBattlePutSimplifiedNinmuInfoManager* win = GetMissionInfoWindow()) g_bw.missionLine = win->AddMission(0) != nullptr;
}

void BwLookAtTheWindows() {
    CWarField* root = GetWarField();
    if (root == nullptr) return;
    BwHandAMission();
    g_bw.boxes.push_back(BwBoxOf("mission window", root->ninmuInfo));
    g_bw.boxes.push_back(BwBoxOf("clock", root->headerWin));
    g_bw.boxes.push_back(BwBoxOf("army window", root->gunzeiInfoWin));
    g_bw.boxes.push_back(BwBoxOf("own gauge", root->gunzeiInfoWin.playerGauge));
    g_bw.boxes.push_back(BwBoxOf("other gauge", root->gunzeiInfoWin.otherGauge));
    g_bw.boxes.push_back(BwBoxOf("own troop gauge", root->gunzeiInfoWin.troopGauges[0]));
    g_bw.boxes.push_back(BwBoxOf("other troop gauge", root->gunzeiInfoWin.troopGauges[1]));
    g_bw.boxes.push_back(BwBoxOf("minimap", root->minimapWin));
    g_bw.boxes.push_back(BwBoxOf("own face", root->userButaiInfoWin.leader));
    g_bw.boxes.push_back(BwBoxOf("key guide", root->keyGuideWin));
    // The system buttons stand on the same layer and go with the others.
    CBattleSystemButtonWin* buttons = test::FindBattleSystemButtons();
    if (buttons != nullptr) g_bw.boxes.push_back(BwBoxOf("system buttons", *buttons));
    // The mission's line and its speech have slid in after eight steps.
    if (!mapgl::ReadFrameAfter(kBwMissionFrames)) return;
    const std::vector<std::uint32_t> with = mapgl::ShownFrame().pixels;
    BwNoteMinimapMarks(root->minimapWin.minimap);
    const std::uint32_t ground = BwGroundOf(with, g_bw.ground);
    for (BwMark& dot : g_bw.dots) BwCountApart(with, ground, &dot);
    for (BwMark& point : g_bw.outline) BwCountApart(with, ground, &point);
    const std::string withName = mapgl::KeepFrame(mapgl::ShownFrame(), "battle_windows_with");
    // The windows taken off their layer, the picture read again, and the windows back.
    root->CloseBattleWindows();
    if (buttons != nullptr) buttons->Close();
    const bool read = still::ReadStillFrame(kBwSettleFrames);
    const std::vector<std::uint32_t> without = mapgl::ShownFrame().pixels;
    const std::string withoutName = mapgl::KeepFrame(mapgl::ShownFrame(), "battle_windows_without");
    // The order is taken back before the windows return, so that they open without it.
    ClearMissionRecord(0);
    root->OpenBattleWindows();
    if (buttons != nullptr) buttons->Open();
    if (!read) return;
    g_bw.read = true;
    for (BwBox& box : g_bw.boxes) box.changed = BwChanged(with, without, box);
    g_bw.pictures = withName + ", " + withoutName;
}

void BwAfterPass() {
    if (!g_bw.run.AfterPass() || g_bw.run.battlePasses < test::SBattleWindowsScript::kWarmUpPasses) return;
    if (!g_bw.looked) {
        g_bw.looked = true;
        BwLookAtTheWindows();
        g_bw.script.NoteWindows();
        return;
    }
    if (g_bw.script.Pass([](int x, int y) { tour::GetScriptedPlayer().QueueClickAt(x, y, 0); })) g_bw.run.End();
}

void BwOnHour(int hour) { g_bw.run.OnHour(hour); }

void BwCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kBwFrameLimit || g_bw.run.phase == test::CBattleFromMap::Phase::Done) return;
    g_bw.run.Fail("the scene did not come to its end");
}

class BattleWindowsGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_bw = BwScene{};
        mapgl::MapGameOptions options;
        options.home = "battle_windows_home";
        options.clockSpeed = 2;
        options.afterPass = &BwAfterPass;
        options.onHour = &BwOnHour;
        options.everyFrame = &BwCheckFrameLimit;
        options.desktopWidth = kBwWidth;
        options.desktopHeight = kBwHeight;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(BattleWindowsGlTest, TheFixedWindowsShowOverTheBattle) {
    mapgl::MapGameRun::Play();
    ASSERT_NE(g_bw.run.phase, test::CBattleFromMap::Phase::ToMap) << "the new game never reached the map";
    ASSERT_TRUE(g_bw.run.failure.empty()) << g_bw.run.failure;
    ASSERT_TRUE(g_bw.read);
    EXPECT_TRUE(g_bw.missionLine) << "the mission got no line";
    ASSERT_EQ(g_bw.boxes.size(), 11u);
    for (const BwBox& box : g_bw.boxes) {
        ASSERT_GT(box.w * box.h, 0) << box.name;
        EXPECT_GE(10 * box.changed, box.w * box.h) << box.name << " at " << box.x << ", " << box.y << " in " << g_bw.pictures;
    }
    // On the minimap: every unit's dot, each main camp's mark, and each side of the view outline
    // where it crosses the ground, stand apart from the ground.
    ASSERT_GE(g_bw.dots.size(), 2u + static_cast<std::size_t>(g_bw.campMarks)) << "a dot for each side's unit";
    EXPECT_EQ(g_bw.campMarks, 2) << "a mark for each side's main camp";
    for (const BwMark& dot : g_bw.dots)
        EXPECT_GE(2 * dot.apart, dot.w * dot.h) << dot.name << " at " << dot.x << ", " << dot.y << " in " << g_bw.pictures;
    std::array<int, 4> points{};
    std::array<int, 4> drawn{};
    for (const BwMark& point : g_bw.outline) {
        const auto side = static_cast<std::size_t>(point.name.back() - '0');
        ++points[side];
        if (point.apart > 0) ++drawn[side];
    }
    for (std::size_t side = 0; side < 4; ++side) {
        if (points[side] == 0) continue;  // a side that runs along the edge or off the minimap
        EXPECT_GE(10 * drawn[side], 9 * points[side]) << "outline side " << side << " in " << g_bw.pictures;
    }
    EXPECT_GE(std::count_if(points.begin(), points.end(), [](int n) { return n >= 3; }), 3) << "the outline on the ground";
    EXPECT_TRUE(g_bw.script.Finished()) << "the clicks stopped at step " << g_bw.script.step;
    test::ExpectMatchesGolden(g_bw.script.seen, test::kBattleWindowsClicksGolden);
}

}  // namespace
}  // namespace zorel::test::battle_windows
