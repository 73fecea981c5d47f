// The corps dialogs as a player sees them, on SDL's offscreen driver at 1280 x 720: the tour's
// scripted player starts a plain new game; on the map the player's ruler opens the new corps'
// dialog, read back at its leader step against its reference and closed by a right click. Then
// the corps re-organisation runs on the map: the second corps' switch button is clicked and the
// first corps' second city handed over to it, so that its plate shows the other corps' badge;
// the map is read back against its reference, and a right click (the discard question answered
// yes) puts the city back into its own corps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "command/corps_commands.h"
#include "data/game.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/gundan_hensei_dlg.h"
#include "dialogs/gundan_shinsetsu_dlg.h"
#include "march/target_func.h"
#include "march/target_ref.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/command_plans.h"
#include "screens/mapinfo/city_plate.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::gundan_scene {
namespace {

constexpr int kGdFrameLimit = 20000;
constexpr int kGdSettleFrames = 40;
constexpr int kGdWaitFrames = 300;
constexpr int kGdGridColumns = 34;
constexpr int kGdGridRows = 22;
constexpr int kGdGridTolerance = 8;
constexpr int kGdWidth = 1280;
constexpr int kGdHeight = 720;
constexpr std::uint16_t kGdLeaderMerit = 20000;

enum class EGdOpen { kNone, kFounding, kReorganisation };

struct GdShot {
    std::string name;
    int off = -1;
    std::string seen;
    std::string picture;
};

struct GdScene {
    bool onMap = false;
    bool done = false;
    int frames = 0;
    EGdOpen open = EGdOpen::kNone;
    std::vector<GdShot> shots;
    bool foundingClosed = false;
    bool foundingApplied = true;
    int handedCity = -1;
    int handedToLeader = -1;
    int plannedLeaderSeen = -1;
    int captionSeen = -1;
    bool handedPlateShown = false;
    bool reorganisationClosed = false;
    bool reorganisationMoved = true;
    int corpsAfter = -1;
    int corpsBefore = -1;
    // The corps badges on the switch buttons as shown: the badges read and those whose flag
    // shows its corps' colour (records 60 on) over half its points.
    // The founding dialog as read back: the columns of its rule under the key retainers' panel that
    // show the rule, of those probed, and the ink read in its two row captions (the leader's, the
    // cities').
    int ruleColumns = 0;
    int ruleShown = 0;
    std::array<int, 2> captionInk{};
    std::string foundingPicture;
    int badges = 0;
    int badgesInColour = 0;
    std::string badgeSeen;
    std::string badgePicture;
    std::string failure;
};
GdScene g_gd;

void GdFail(const std::string& why) {
    if (g_gd.failure.empty()) g_gd.failure = why;
    g_gd.done = true;
    RequestQuit();
}

void GdWaitFor(std::function<bool()> condition, const std::string& what) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([condition, what] {
        if (g_gd.done) return true;
        if (condition()) {
            g_gd.frames = 0;
            return true;
        }
        if (++g_gd.frames > kGdWaitFrames) {
            g_gd.frames = 0;
            GdFail("waited in vain for " + what);
            return true;
        }
        return false;
    });
    player.QueueFrames(kGdSettleFrames);
}

// The frame read back over the rectangle (null: the whole screen) against the reference.
void GdShoot(const std::string& name, std::function<const CCmdDlgBase*()> window) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([name, window] {
        if (g_gd.done) return true;
        if (!mapgl::FrameRead() && ++g_gd.frames <= kGdWaitFrames) return false;
        g_gd.frames = 0;
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        SViewRect area{0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height)};
        if (window) {
            const CCmdDlgBase* shown = window();
            if (shown == nullptr) {
                GdFail(name + ": no dialog open");
                return true;
            }
            const SViewRect r = shown->GetAbsoluteRect();
            area = SViewRect{r.x, r.y, r.width, std::min(r.height + 60, static_cast<int>(frame.height) - r.y)};
        }
        const mapgl::ReferenceCheck check =
            mapgl::CheckAgainstReference(name, mapgl::GridOf(frame, area, kGdGridColumns, kGdGridRows), kGdGridTolerance);
        GdShot shot{name, check.off, check.seen, ""};
        if (check.off != 0 || mapgl::WritingReferences()) shot.picture = mapgl::KeepFrame(frame, name);
        g_gd.shots.push_back(shot);
        return true;
    });
}

void GdThen(void (*next)()) {
    tour::GetScriptedPlayer().Queue([next] {
        if (!g_gd.done) next();
        return true;
    });
}

void GdClick(const CCmnControl* control, const char* what) {
    if (control == nullptr || !control->IsVisible()) {
        GdFail(std::string("no ") + what + " to click");
        return;
    }
    const SViewRect r = control->GetAbsoluteRect();
    tour::GetScriptedPlayer().QueueMove(r.x + r.width / 2, r.y + r.height / 2);
    tour::GetScriptedPlayer().QueueFrames(2);
    tour::GetScriptedPlayer().QueueClickAt(r.x + r.width / 2, r.y + r.height / 2, 0);
}

void GdRightClick() { tour::GetScriptedPlayer().QueueClickAt(kGdWidth / 2, 40, 1); }

void GdAsk(EGdOpen what) {
    tour::GetScriptedPlayer().Queue([what] {
        g_gd.open = what;
        return true;
    });
}

int GdCorpsOfCity(int cityId) {
    const CCity* city = FindCity(cityId);
    return city != nullptr ? city->gundanId : -1;
}

// The re-organisation left: the city back in its own corps.
void GdPhaseReorganisationClose() {
    GdRightClick();
    GdWaitFor([] { return GetOpenGundanHenseiDlg() == nullptr; }, "the re-organisation to end");
    tour::GetScriptedPlayer().Queue([] {
        g_gd.reorganisationClosed = true;
        g_gd.corpsAfter = GdCorpsOfCity(g_gd.handedCity);
        g_gd.done = true;
        RequestQuit();
        return true;
    });
}

// The camera over the handed city and the ruler's seat, far enough for both plates.
void GdLookAtTheCities() {
    const CBushou* ruler = GetPlayerBushou();
    float x[2] = {};
    float z[2] = {};
    const int places[2] = {g_gd.handedCity, ruler != nullptr ? ruler->cityId : g_gd.handedCity};
    for (int i = 0; i < 2; ++i) {
        const CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(places[i]));
        if (place == nullptr) return GdFail("a city without its place on the map");
        float y = 0.0f;
        place->GetWorldPosition(&x[i], &y, &z[i]);
    }
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.SetFocusCity(-1);
    (void)GetMapFocus().FocusPlace(nullptr, 0);
    GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{(x[0] + x[1]) / 2.0f, 0.0f, (z[0] + z[1]) / 2.0f, 1.0f},
                                    GetZoomLevelDistance(3), 0.0);
}

// The second corps picked by its switch button, then the city handed over to it as a click on
// its place on the map hands it.
// Whether a pixel shows the colour (both 0xRRGGBB) as the shaded flag cloth does: the colour
// darkened or lightened a little, not black nor another hue.
bool GdTintedLike(std::uint32_t pixel, std::uint32_t colour) {
    const auto channel = [](std::uint32_t c, int shift) { return static_cast<double>((c >> shift) & 0xFFu); };
    double seen = 0.0;
    double wanted = 0.0;
    for (int shift = 0; shift < 24; shift += 8) {
        seen += channel(pixel, shift);
        wanted += channel(colour, shift);
    }
    const double k = wanted > 0.0 ? seen / wanted : 0.0;
    if (k < 0.4 || k > 1.2) return false;
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(channel(pixel, shift) - k * channel(colour, shift)) > 32.0) return false;
    return true;
}

// Each switch button's corps badge in the frame just read: its flag in the colour of its corps'
// record (60 + the button's slot) over half its points, where the records were left black.
void GdLookAtTheBadges() {
    const CCmnSelectStageGundanHenseiWinBase* stage = GetOpenGundanHenseiStage();
    if (stage == nullptr) return GdFail("the re-organisation's stage went before its badges were read");
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    const zorel::probes::SPictureProbe probe = frame.Probe();
    for (int i = 0; i < stage->switches.count; ++i) {
        const CPrimSprt& flag = stage->switches.buttons[static_cast<std::size_t>(i)].flag.flag;
        const std::array<std::uint8_t, 3>& rgb = GetGameData().forceColors[static_cast<std::size_t>(60 + i)].color;
        const std::uint32_t wanted = std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
        int points = 0;
        int near = 0;
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 5; ++column) {
                const int x = static_cast<int>(flag.left + (flag.right - flag.left) * (2 * column + 1) / 10.0f);
                const int y = static_cast<int>(flag.top + (flag.bottom - flag.top) * (2 * row + 1) / 10.0f);
                if (x < 0 || y < 0 || x >= static_cast<int>(frame.width) || y >= static_cast<int>(frame.height)) continue;
                ++points;
                if (GdTintedLike(probe.At(x, y), wanted)) ++near;
            }
        }
        ++g_gd.badges;
        if (points > 0 && near * 2 >= points) {
            ++g_gd.badgesInColour;
        } else {
            g_gd.badgeSeen += " badge " + std::to_string(i) + ": " + std::to_string(near) + " of " +
                              std::to_string(points) + " points;";
        }
    }
    if (g_gd.badgesInColour != g_gd.badges || mapgl::WritingReferences())
        g_gd.badgePicture = mapgl::KeepFrame(frame, "gundan_hensei_badges");
}

void GdPhaseReorganisation() {
    GdWaitFor([] { return GetOpenGundanHenseiStage() != nullptr; }, "the re-organisation's stage");
    GdThen([] {
        const CCmnSelectStageGundanHenseiWinBase* stage = GetOpenGundanHenseiStage();
        if (stage == nullptr || stage->switches.count < 2) return GdFail("fewer than two corps to switch between");
        GdLookAtTheCities();
        GdClick(&stage->switches.buttons[1], "second corps' switch button");
        GdWaitFor([] {
            const CCmnSelectStageGundanHenseiWinBase* s = GetOpenGundanHenseiStage();
            return s != nullptr && s->switches.GetSelectedIndex() == 1;
        }, "the second corps picked");
        GdThen([] {
            const CGundanHenseiPlan& plan = GetStrategyWinMgr().m_HenseiPlan;
            g_gd.handedToLeader = plan.GetLeaderId(1);
            (void)HenseiStageOnPick({STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(g_gd.handedCity)))});
            GundanCityEntry entry;
            if (plan.FindCity(&entry, g_gd.handedCity)) g_gd.plannedLeaderSeen = plan.GetLeaderId(entry.plannedSlot);
            if (const CCmdGundanHenseiDlgBase* d = GetOpenGundanHenseiDlg()) g_gd.captionSeen = d->CaptionMessage();
            tour::GetScriptedPlayer().QueueFrames(kGdSettleFrames);
            GdShoot("gundan_hensei_handed", nullptr);
            GdThen(&GdLookAtTheBadges);
            GdThen([] {
                const CStrategyWinMgr& screen = GetStrategyWinMgr();
                for (int i = 0; i < screen.m_ShownCityCount; ++i) {
                    const COnMapCityInfoWinBase* plate = screen.m_ShownCityWins[static_cast<std::size_t>(i)];
                    if (plate != nullptr && plate->IsVisible() && plate->CityId() == g_gd.handedCity)
                        g_gd.handedPlateShown = true;
                }
                GdPhaseReorganisationClose();
            });
        });
    });
}

int GdLight(std::uint32_t pixel) { return static_cast<int>((pixel >> 16 & 0xFFu) + (pixel >> 8 & 0xFFu) + (pixel & 0xFFu)); }

// The founding dialog in the frame just read: the rule under the force's key retainers runs clear
// of their panel (every fourth of its columns light), and each row caption's box holds the ink of
// its words, lighter than the box's own face.
void GdLookAtTheFoundingDialog() {
    const auto* dialog = dynamic_cast<const CCmdGundanShinsetsuDlgBase*>(g_CmdDlgTop);
    if (dialog == nullptr) return GdFail("the new corps' dialog went before it was read");
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    const zorel::probes::SPictureProbe probe = frame.Probe();
    const SViewRect at = dialog->GetAbsoluteRect();
    for (int x = at.x + 40; x < at.x + 834; x += 4) {
        ++g_gd.ruleColumns;
        int brightest = 0;
        for (int y = at.y + 129; y < at.y + 133; ++y) brightest = std::max(brightest, GdLight(probe.At(x, y)));
        if (brightest >= 450) ++g_gd.ruleShown;
    }
    for (std::size_t i = 0; i < dialog->titles.size(); ++i) {
        const SViewRect box = dialog->titles[i].GetAbsoluteRect();
        // Inside the box's 4-pixel border; the words stand centred, clear of its left end.
        const int face = GdLight(probe.At(box.x + 6, box.y + box.height / 2));
        for (int y = box.y + 5; y < box.y + box.height - 5; ++y)
            for (int x = box.x + 6; x < box.x + box.width - 6; ++x)
                if (GdLight(probe.At(x, y)) >= face + 150) ++g_gd.captionInk[i];
    }
    if (g_gd.ruleShown * 20 < g_gd.ruleColumns * 19 || g_gd.captionInk[0] < 20 || g_gd.captionInk[1] < 20 ||
        mapgl::WritingReferences())
        g_gd.foundingPicture = mapgl::KeepFrame(frame, "gundan_shinsetsu_panel");
}

void GdPhaseFounding() {
    GdWaitFor([] { return dynamic_cast<CCmdGundanShinsetsuDlgBase*>(g_CmdDlgTop) != nullptr; }, "the new corps' dialog");
    GdShoot("gundan_shinsetsu_leader", []() -> const CCmdDlgBase* { return g_CmdDlgTop; });
    GdThen(&GdLookAtTheFoundingDialog);
    GdThen([] {
        GdRightClick();
        GdWaitFor([] { return g_CmdDlgTop == nullptr; }, "the new corps' dialog to close");
        tour::GetScriptedPlayer().Queue([] {
            g_gd.foundingClosed = true;
            return true;
        });
        GdAsk(EGdOpen::kReorganisation);
        GdPhaseReorganisation();
    });
}

// The dialogs run from the map's pass, as the personnel menu runs them.
void GdOpenAsked() {
    const EGdOpen what = g_gd.open;
    g_gd.open = EGdOpen::kNone;
    const int actor = GetPlayerBushouId();
    char reason[256] = {};
    if (what == EGdOpen::kFounding) {
        // One officer of the force raised to a rank that may lead a corps (the new game's
        // officers are all of too low a rank).
        const CBushou* ruler = GetPlayerBushou();
        for (CBushou& b : GetGameData().bushous) {
            if (ruler == nullptr || &b == ruler || !b.IsValid() || GetBushouForceId(&b) != GetBushouForceId(ruler) ||
                IsBushouRuler(&b) || IsBushouGundanLeader(&b))
                continue;
            if (b.merit < kGdLeaderMerit) b.merit = kGdLeaderMerit;
            break;
        }
        if (!CCmdGundanShinsetsuParam::CanExecute(actor, reason))
            return GdFail(std::string("the ruler may not found a corps: ") + reason);
        CCmdGundanShinsetsuParam founding;
        founding.actorId = actor;
        founding.Refresh();
        founding.Init();
        g_gd.foundingApplied = RunGundanShinsetsuDialog(founding);
        return;
    }
    if (!CCmdGundanHenseiParam::CanExecute(actor, reason))
        return GdFail(std::string("the ruler may not re-organise his corps: ") + reason);
    CCmdGundanHenseiParam reorganisation;
    reorganisation.actorId = actor;
    reorganisation.Refresh();
    reorganisation.Init();
    // The first corps' city other than its seat goes over.
    const CBushou* ruler = GetPlayerBushou();
    for (const CCity* c : reorganisation.cityList) {
        if (c->gundanId == GdCorpsOfCity(ruler != nullptr ? ruler->cityId : -1) && c->GetId() != ruler->cityId) {
            g_gd.handedCity = c->GetId();
            break;
        }
    }
    if (g_gd.handedCity < 0) return GdFail("the ruler's corps holds no second city");
    g_gd.corpsBefore = GdCorpsOfCity(g_gd.handedCity);
    // The reading player leaves an offered re-organisation at once; this one runs on the map.
    InstallGundanHenseiDialogDouble(nullptr);
    g_gd.reorganisationMoved = RunGundanHenseiDialog(reorganisation);
    InstallGundanHenseiDialogDouble([](CCmdGundanHenseiParam&) { return false; });
}

void GdAfterPass() {
    if (g_gd.done) return;
    if (g_gd.open != EGdOpen::kNone) {
        GdOpenAsked();
        return;
    }
    if (g_gd.onMap) return;
    g_gd.onMap = true;
    tour::GetScriptedPlayer().QueueFrames(kGdSettleFrames);
    GdAsk(EGdOpen::kFounding);
    GdThen(&GdPhaseFounding);
}

void GdCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kGdFrameLimit || g_gd.done) return;
    GdFail("the scene did not come to its end");
}

class GundanDlgGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_gd = GdScene{};
        mapgl::MapGameOptions options;
        options.home = "gundan_dlg_home";
        options.clockSpeed = 0;
        options.afterPass = &GdAfterPass;
        options.everyFrame = &GdCheckFrameLimit;
        options.desktopWidth = kGdWidth;
        options.desktopHeight = kGdHeight;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(GundanDlgGlTest, TheNewCorpsDialogAndACityHandedOverOnTheMap) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_gd.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_gd.failure.empty()) << g_gd.failure;
    ASSERT_EQ(g_gd.shots.size(), 2u);
    for (const GdShot& s : g_gd.shots) {
        EXPECT_EQ(s.off, 0) << s.off << " cells of " << s.name << " off the reference in " << s.picture
                            << "; the grid seen:\n"
                            << s.seen;
    }
    // The key retainers' markers stand in their panel's row, off the rule below it (they hung
    // over it), and the captions of the leader's and the cities' rows read (their texts were none).
    EXPECT_GE(g_gd.ruleShown * 20, g_gd.ruleColumns * 19)
        << g_gd.ruleShown << " of " << g_gd.ruleColumns << " columns of the rule show it, in " << g_gd.foundingPicture;
    for (std::size_t i = 0; i < g_gd.captionInk.size(); ++i)
        EXPECT_GE(g_gd.captionInk[i], 20) << "row caption " << i << " shows " << g_gd.captionInk[i]
                                          << " points of ink, in " << g_gd.foundingPicture;
    EXPECT_TRUE(g_gd.foundingClosed) << "the right click did not close the new corps' dialog";
    EXPECT_FALSE(g_gd.foundingApplied) << "a closed founding founds nothing";
    EXPECT_GE(g_gd.handedToLeader, 0);
    EXPECT_EQ(g_gd.plannedLeaderSeen, g_gd.handedToLeader) << "the city is not planned into the second corps";
    EXPECT_TRUE(g_gd.handedPlateShown) << "the handed city's plate is not in the picture";
    EXPECT_EQ(g_gd.captionSeen, 11285) << "the caption does not tell of the change";
    EXPECT_GE(g_gd.badges, 2);
    EXPECT_EQ(g_gd.badgesInColour, g_gd.badges) << g_gd.badgeSeen << " in " << g_gd.badgePicture;
    EXPECT_TRUE(g_gd.reorganisationClosed);
    EXPECT_FALSE(g_gd.reorganisationMoved) << "a discarded plan leaves moves";
    EXPECT_EQ(g_gd.corpsAfter, g_gd.corpsBefore) << "the city did not stay in its own corps";
}

}  // namespace
}  // namespace zorel::test::gundan_scene
