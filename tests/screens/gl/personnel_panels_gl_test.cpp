// The force's information panels as a player sees them, on SDL's offscreen driver at 1280 x 720:
// the tour's scripted player starts a plain new game; on the map the player's ruler opens the
// key-retainer appointment, read back with his own panel and the three slot panels (faces on their
// plates, posts, skill markers), and closes it with its cancel button. Then he sends an envoy to
// win over the first town he may, and the dialog is read back at its envoy step with the town's
// allegiance (the gauge of the forces' shares, the flag and the share) and closed with cancel.
// Last he confiscates a treasure of one of his officers: the dialog is read back with the effect
// panel (the holder's face, the skill's plate, the rows with their arrows) and closed with cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "command/appointment_commands.h"
#include "command/kaijuu_command.h"
#include "command/meihin_commands.h"
#include "data/game.h"
#include "data/item.h"
#include "dialogs/candidate_dialog_run.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/juushin_ninmei_dlg.h"
#include "dialogs/kaijuu_dlg.h"
#include "dialogs/meihin_bosshuu_dlg.h"
#include "platform/sdl/test_events.h"
#include "rules/bushou_identity.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/still_screen.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::personnel_panels_scene {
namespace {

constexpr int kPpFrameLimit = 20000;
constexpr int kPpSettleFrames = 40;
constexpr int kPpWaitFrames = 300;
constexpr int kPpGridColumns = 34;
constexpr int kPpGridRows = 22;
constexpr int kPpGridTolerance = 8;
constexpr int kPpWidth = 1280;
constexpr int kPpHeight = 720;
// How far inside the dialog's lower left corner the pointer rests while a dialog is pictured.
constexpr int kPpParkInset = 24;

enum class EPpOpen { kNone, kAppointment, kWinningOver, kConfiscation };

struct PpShot {
    std::string name;
    int off = -1;
    std::string seen;
    std::string picture;
};

struct PpScene {
    bool onMap = false;
    bool done = false;
    int frames = 0;
    EPpOpen open = EPpOpen::kNone;
    std::vector<PpShot> shots;
    // What the panels held when they were pictured.
    std::string headTitle;
    int slotFaces = 0;
    int allegianceForces = 0;
    int allegianceForce = -1;
    bool appointmentClosed = false;
    bool winningOverClosed = false;
    // The confiscation's effect panel when pictured: its item, the holder's face, the arrows.
    int effectItem = -1;
    int effectFace = -1;
    int effectArrows = 0;
    bool effectSkill = false;
    bool confiscationClosed = false;
    std::string failure;
};
PpScene g_pp;

void PpFail(const std::string& why) {
    if (g_pp.failure.empty()) g_pp.failure = why;
    g_pp.done = true;
    RequestQuit();
}

void PpWaitFor(std::function<bool()> condition, const std::string& what) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([condition, what] {
        if (g_pp.done) return true;
        if (condition()) {
            g_pp.frames = 0;
            return true;
        }
        if (++g_pp.frames > kPpWaitFrames) {
            g_pp.frames = 0;
            PpFail("waited in vain for " + what);
            return true;
        }
        return false;
    });
    still::QueueUntilStill(player, kPpSettleFrames);
}

template <class Dialog>
Dialog* PpTop() {
    return dynamic_cast<Dialog*>(g_CmdDlgTop);
}

// The pointer is put down on a bare corner of the open dialog before it is pictured, as a player
// moves it aside to read: wherever the opening's answers or the last click left it (the screen's
// centre lies on a card of the candidate lists), a card under it would show its balloon.
template <class Dialog>
void PpParkPointer() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        if (const Dialog* d = PpTop<Dialog>()) {
            const SViewRect r = d->GetAbsoluteRect();
            (void)platform::sdl::PushMouseMotion(r.x + kPpParkInset, r.y + r.height - kPpParkInset);
        }
        return true;
    });
    still::QueueUntilStill(player, kPpSettleFrames);
}

template <class Dialog>
void PpShoot(const std::string& name, std::function<void(const Dialog&)> note) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    PpParkPointer<Dialog>();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([name, note] {
        if (g_pp.done) return true;
        if (!mapgl::FrameRead() && ++g_pp.frames <= kPpWaitFrames) return false;
        g_pp.frames = 0;
        const Dialog* dialog = PpTop<Dialog>();
        if (dialog == nullptr) {
            PpFail(name + ": no dialog open");
            return true;
        }
        note(*dialog);
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        const SViewRect r = dialog->GetAbsoluteRect();
        const SViewRect area{r.x, r.y, r.width, std::min(r.height + 60, static_cast<int>(frame.height) - r.y)};
        const mapgl::ReferenceCheck check =
            mapgl::CheckAgainstReference(name, mapgl::GridOf(frame, area, kPpGridColumns, kPpGridRows), kPpGridTolerance);
        PpShot shot{name, check.off, check.seen, ""};
        if (check.off != 0 || mapgl::WritingReferences()) shot.picture = mapgl::KeepFrame(frame, name);
        g_pp.shots.push_back(shot);
        return true;
    });
}

void PpThen(void (*next)()) {
    tour::GetScriptedPlayer().Queue([next] {
        if (!g_pp.done) next();
        return true;
    });
}

void PpClick(const CCmnControl* control, const char* what) {
    if (control == nullptr || !control->IsVisible()) {
        PpFail(std::string("no ") + what + " to click");
        return;
    }
    const SViewRect r = control->GetAbsoluteRect();
    tour::GetScriptedPlayer().QueueMove(r.x + r.width / 2, r.y + r.height / 2);
    tour::GetScriptedPlayer().QueueFrames(2);
    tour::GetScriptedPlayer().QueueClickAt(r.x + r.width / 2, r.y + r.height / 2, 0);
}

void PpAsk(EPpOpen what) {
    tour::GetScriptedPlayer().Queue([what] {
        g_pp.open = what;
        return true;
    });
}

// Closes the open dialog with its cancel button, notes it closed, then asks for the next order
// and its phase (none: the scene ends).
template <class Dialog>
void PpCancelThen(const std::string& what, bool* closed, EPpOpen next, void (*phase)()) {
    tour::GetScriptedPlayer().Queue([what, closed, next, phase] {
        if (g_pp.done) return true;
        const Dialog* d = PpTop<Dialog>();
        PpClick(d != nullptr ? &d->buttonSet.buttons[1] : nullptr, (what + " cancel button").c_str());
        PpWaitFor([] { return g_CmdDlgTop == nullptr; }, "the " + what + " dialog to close");
        tour::GetScriptedPlayer().Queue([closed, phase] {
            *closed = true;
            if (phase == nullptr) {
                g_pp.done = true;
                RequestQuit();
            }
            return true;
        });
        if (phase != nullptr) {
            PpAsk(next);
            PpThen(phase);
        }
        return true;
    });
}

void PpPhaseAppointment();

void PpPhaseWinningOver() {
    PpWaitFor([] { return PpTop<CCmdKaijuuDlgBase>() != nullptr; }, "the winning-over dialog");
    PpShoot<CCmdKaijuuDlgBase>("kaijuu_town_allegiance", [](const CCmdKaijuuDlgBase& d) {
        g_pp.allegianceForce = d.allegiance.forceId;
        g_pp.allegianceForces = static_cast<int>(std::count_if(d.allegiance.forces.begin(), d.allegiance.forces.end(),
                                                               [](int f) { return f >= 0; }));
    });
    PpCancelThen<CCmdKaijuuDlgBase>("winning-over", &g_pp.winningOverClosed, EPpOpen::kAppointment, &PpPhaseAppointment);
}

void PpPhaseConfiscation() {
    PpWaitFor([] { return PpTop<CCmdMeihinBosshuuDlgBase>() != nullptr; }, "the confiscation dialog");
    PpWaitFor([] {
        const CCmdMeihinBosshuuDlgBase* d = PpTop<CCmdMeihinBosshuuDlgBase>();
        return d != nullptr && d->effect.itemId >= 0;
    }, "the confiscation's effect panel to show its treasure");
    PpShoot<CCmdMeihinBosshuuDlgBase>("bosshuu_effect", [](const CCmdMeihinBosshuuDlgBase& d) {
        g_pp.effectItem = d.effect.itemId;
        g_pp.effectFace = d.effect.faceId;
        g_pp.effectSkill = d.effect.skillShown;
        for (bool shown : d.effect.MarkersShown()) g_pp.effectArrows += shown ? 1 : 0;
    });
    PpCancelThen<CCmdMeihinBosshuuDlgBase>("confiscation", &g_pp.confiscationClosed, EPpOpen::kNone, nullptr);
}

// The treasure the scene takes: one held by an officer who is not the ruler, with a skill and a
// kind that lends a value if the force has one.
int PpTreasureToTake(const CCmdMeihinBosshuuParam& p) {
    int chosen = -1;
    int best = -1;
    for (const CItem* item : p.itemList) {
        const CBushou* owner = FindBushou(item->GetOwnerId());
        const int score = (owner != nullptr && !IsBushouRuler(owner) ? 4 : 0) + (item->skillId < 30 ? 2 : 0) +
                          (item->itemType < 4 || item->itemType == 6 ? 1 : 0);
        if (score > best) {
            best = score;
            chosen = item->id;
        }
    }
    return chosen;
}

void PpPhaseAppointment() {
    PpWaitFor([] { return PpTop<CCmdJuushinNinmeiDlgBase>() != nullptr; }, "the appointment dialog");
    PpShoot<CCmdJuushinNinmeiDlgBase>("juushin_ninmei_ruler", [](const CCmdJuushinNinmeiDlgBase& d) {
        g_pp.headTitle = d.headPanel.labels[0].GetText();
        for (const CCmdForceInfoJuushin& slot : d.slotPanels) g_pp.slotFaces += slot.faceId >= 0 ? 1 : 0;
    });
    PpCancelThen<CCmdJuushinNinmeiDlgBase>("appointment", &g_pp.appointmentClosed, EPpOpen::kConfiscation, &PpPhaseConfiscation);
}

// The orders run from the map's pass, as the office's menus run them.
void PpOpenAsked() {
    const EPpOpen what = g_pp.open;
    g_pp.open = EPpOpen::kNone;
    const int actor = GetPlayerBushouId();
    if (FindBushou(actor) == nullptr) return PpFail("no player officer");
    if (what == EPpOpen::kConfiscation) {
        CCmdMeihinBosshuuParam p;
        p.actorId = actor;
        p.Init();
        p.targetItemId = PpTreasureToTake(p);
        if (p.targetItemId < 0) return PpFail("the ruler's officers hold no treasure");
        // The new game's treasures carry no skill: the one taken is given one, so that its plate shows.
        CItem& taken = GetGameData().items[static_cast<std::size_t>(p.targetItemId)];
        if (taken.skillId >= 30) {
            taken.skillId = 0;
            taken.skillLevel = 2;
        }
        // The dialog itself, whatever stands in for it in the scenes.
        const bool ok = RunCandidateDialog<CCmdMeihinBosshuuDlgBase>(p);
        if (!g_pp.confiscationClosed && g_pp.shots.size() < 3)
            PpFail("the confiscation dialog ended by itself (" + std::to_string(ok) + ", item " +
                   std::to_string(p.targetItemId) + " of " + std::to_string(p.itemList.size()) + ")");
        return;
    }
    if (what == EPpOpen::kAppointment) {
        CCmdJuushinNinmeiParam p;
        p.actorId = actor;
        p.Refresh();
        (void)RunJuushinNinmeiDialog(p);
        return;
    }
    CCmdKaijuuParam k;
    k.actorId = actor;
    k.Init();
    const CTown* town = k.targetTownList.front();
    if (town == nullptr) return PpFail("the ruler may win over no town");
    k.targetTownId = ReadRecordId(town->id, CTown::kCount);
    k.step = 1;
    k.Refresh();
    // The dialog itself, as the driver runs it, whatever stands in for the envoys' dialogs.
    const bool ok = RunCandidateDialog<CCmdKaijuuDlgBase>(k);
    if (!g_pp.winningOverClosed && g_pp.shots.empty())
        PpFail("the winning-over dialog ended by itself (" + std::to_string(ok) + ", step " + std::to_string(k.step) +
               ", town " + std::to_string(k.targetTownId) + ")");
}

void PpAfterPass() {
    if (g_pp.done) return;
    if (g_pp.open != EPpOpen::kNone) {
        PpOpenAsked();
        return;
    }
    if (g_pp.onMap) return;
    g_pp.onMap = true;
    still::QueueUntilStill(tour::GetScriptedPlayer(), kPpSettleFrames);
    PpAsk(EPpOpen::kWinningOver);
    PpThen(&PpPhaseWinningOver);
}

void PpCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kPpFrameLimit || g_pp.done) return;
    PpFail("the scene did not come to its end");
}

class PersonnelPanelsGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_pp = PpScene{};
        mapgl::MapGameOptions options;
        options.home = "personnel_panels_home";
        options.clockSpeed = 0;
        options.afterPass = &PpAfterPass;
        options.everyFrame = &PpCheckFrameLimit;
        options.desktopWidth = kPpWidth;
        options.desktopHeight = kPpHeight;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(PersonnelPanelsGlTest, TheKeyRetainerPanelsATownsAllegianceAndATreasuresConfiscation) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_pp.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_pp.failure.empty()) << g_pp.failure;
    ASSERT_EQ(g_pp.shots.size(), 3u);
    for (const PpShot& s : g_pp.shots) {
        EXPECT_EQ(s.off, 0) << s.off << " cells of " << s.name << " off the reference in " << s.picture
                            << "; the grid seen:\n"
                            << s.seen;
    }
    EXPECT_FALSE(g_pp.headTitle.empty()) << "the ruler's panel names no post";
    EXPECT_GE(g_pp.slotFaces, 1) << "no slot panel shows a holder";
    EXPECT_GE(g_pp.allegianceForces, 1) << "the town's gauge holds no force";
    EXPECT_GE(g_pp.allegianceForce, 0);
    EXPECT_TRUE(g_pp.appointmentClosed) << "the cancel button did not close the appointment";
    EXPECT_TRUE(g_pp.winningOverClosed) << "the cancel button did not close the winning-over dialog";
    EXPECT_GE(g_pp.effectItem, 0) << "the effect panel shows no treasure";
    EXPECT_GE(g_pp.effectFace, 0) << "the effect panel shows no holder's face";
    // The two fixed rows always; loyalty for an officer not the ruler, and so on.
    EXPECT_GE(g_pp.effectArrows, 3);
    EXPECT_TRUE(g_pp.effectSkill) << "the effect panel shows no skill row";
    EXPECT_TRUE(g_pp.confiscationClosed) << "the cancel button did not close the confiscation";
}

}  // namespace
}  // namespace zorel::test::personnel_panels_scene
