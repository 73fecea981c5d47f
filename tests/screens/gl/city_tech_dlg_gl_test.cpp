// The city-technology dialog as a player sees it, on SDL's offscreen driver at 1280 x 720: the
// tour's scripted player starts a plain new game; on the map the city the player's officer
// stands in is given a prosperity level and two completed technologies, so that its second tier
// is open, and the month step's dialog is run over it. The dialog is read back as it opens and
// with the pointer on the first technology of the open tier (its balloon shown), each against
// its reference; a click on that technology, confirmed, ends it with the technology chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "data/city.h"
#include "data/game.h"
#include "dialogs/city_tech_dlg.h"
#include "dialogs/cmd_dlg_base.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/still_screen.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::city_tech_scene {
namespace {

// Plays one scripted pass through the city-technology dialog and judges it afterwards from what
// was recorded on the way. The hooks and queued steps are free functions and lambdas, so they
// share their state through g_td, which the fixture resets before the run. TdAfterPass queues the
// opening steps and then runs the dialog; the queue plays while that call is still in progress,
// and TdPhasePoint adds the later steps once the dialog is open. A failed step sets done, which
// turns the waits, shots and phases still queued into steps that finish at once. The test body
// checks g_td only after Play returns.
constexpr int kTdFrameLimit = 20000;
constexpr int kTdSettleFrames = 40;
constexpr int kTdWaitFrames = 300;
constexpr int kTdGridColumns = 34;
constexpr int kTdGridRows = 18;
constexpr int kTdGridTolerance = 8;
constexpr int kTdWidth = 1280;
constexpr int kTdHeight = 720;
constexpr int kTdSlot = 4;

struct TdShot {
    std::string name;
    // Taken from the dialog at the moment of the shot; -1 means no balloon, as the first shot must
    // show.
    int balloonTech = -1;
    int off = -1;
    std::string seen;
    std::string picture;
};

struct TdScene {
    bool onMap = false;
    bool done = false;
    int frames = 0;
    std::vector<TdShot> shots;
    bool ran = false;
    bool confirmed = false;
    int offered = -1;
    int chosen = -1;
    std::string failure;
};
TdScene g_td;

// Keeps only the first reason, since a later failure is often just a result of the first.
void TdFail(const std::string& why) {
    if (g_td.failure.empty()) g_td.failure = why;
    g_td.done = true;
}

// Null both when no dialog is open and when the top one is of another kind, so callers need a
// single test.
CCityTechDlgBase* TdDialog() { return dynamic_cast<CCityTechDlgBase*>(g_CmdDlgTop); }

// The condition is tried once each time the player runs the step, and false keeps the step at the
// head of the queue. With a limit of 300, the 301st miss records the failure and lets the queue go
// on. The counter is shared with TdShoot, so each way out of a wait sets it back to 0.
void TdWaitFor(std::function<bool()> condition, const std::string& what) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([condition, what] {
        if (g_td.done) return true;
        if (condition()) {
            g_td.frames = 0;
            return true;
        }
        if (++g_td.frames > kTdWaitFrames) {
            g_td.frames = 0;
            TdFail("waited in vain for " + what);
            return true;
        }
        return false;
    });
    still::QueueUntilStill(player, kTdSettleFrames);
}

void TdShoot(const std::string& name) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    // The request is a step of its own, so the frame is asked for only when the steps queued
    // before it have finished.
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([name] {
        if (g_td.done) return true;
        if (!mapgl::FrameRead() && ++g_td.frames <= kTdWaitFrames) return false;
        g_td.frames = 0;
        const CCityTechDlgBase* dialog = TdDialog();
        if (dialog == nullptr) {
            TdFail(name + ": no dialog open");
            return true;
        }
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        const SViewRect r = dialog->GetAbsoluteRect();
        // Cuts the area at the bottom of the frame: a dialog at y 500 with height 300 in a frame
        // 720 high is sampled over 220 rows.
        const SViewRect area{r.x, r.y, r.width, std::min(r.height, static_cast<int>(frame.height) - r.y)};
        const mapgl::ReferenceCheck check =
            mapgl::CheckAgainstReference(name, mapgl::GridOf(frame, area, kTdGridColumns, kTdGridRows), kTdGridTolerance);
        TdShot shot{name, dialog->balloon.tech, check.off, check.seen, ""};
        // The picture is kept only on a mismatch or while references are written; otherwise its
        // path stays empty.
        if (check.off != 0 || mapgl::WritingReferences()) shot.picture = mapgl::KeepFrame(frame, name);
        g_td.shots.push_back(shot);
        return true;
    });
}

// Tests done when the step is reached, not when it is queued, so a failure in between skips the
// phase.
void TdThen(void (*next)()) {
    tour::GetScriptedPlayer().Queue([next] {
        if (!g_td.done) next();
        return true;
    });
}

// Runs as a queued phase because the button's place can be read only from an open dialog. The
// steps it adds land behind those already queued.
void TdPhasePoint() {
    const CCityTechDlgBase* dialog = TdDialog();
    if (dialog == nullptr) return TdFail("no dialog to point in");
    const CCityTechButton& button = dialog->buttons[kTdSlot];
    const SViewRect r = button.GetAbsoluteRect();
    tour::GetScriptedPlayer().QueueMove(r.x + r.width / 2, r.y + r.height / 2);
    TdWaitFor([] { return TdDialog() != nullptr && TdDialog()->balloon.tech >= 0; }, "the balloon");
    TdShoot("city_tech_balloon");
    TdThen([] {
        // Looks the dialog up again, as it may have closed since the pointer was moved.
        const CCityTechDlgBase* d = TdDialog();
        if (d == nullptr) return TdFail("the dialog left early");
        tour::GetScriptedPlayer().QueueClick(d->buttons[kTdSlot]);
    });
}

// The city's second tier open: level 1, the first two technologies completed.
CCityTechChoice TdPrepareTheCity() {
    CCityTechChoice choice;
    const CBushou* player = GetPlayerBushou();
    CCity* city = player != nullptr ? FindCity(player->GetPresentCityId()) : nullptr;
    if (city == nullptr) return choice;
    city->hanei = 1;
    for (std::size_t i = 0; i < CCity::kTechSlots; ++i) {
        // Only ids outside the valid range are replaced, by the slot's own index; an invalid id in
        // slot 5 becomes 5.
        if (city->techId[i] >= CCityTech::kCount) city->techId[i] = static_cast<std::uint8_t>(i);
        // Writes every slot, so completions the new game may have given beyond the first two are
        // cleared.
        city->techDone[i] = i < 2 ? 1 : 0;
    }
    choice.Fill(city->GetId());
    return choice;
}

void TdAfterPass() {
    if (g_td.done || g_td.onMap) return;
    // Set before the dialog runs, so a further pass, even one during the dialog, returns at the
    // guard above.
    g_td.onMap = true;
    CCityTechChoice choice = TdPrepareTheCity();
    if (choice.city < 0) {
        TdFail("no player officer in a city");
        RequestQuit();
        return;
    }
    // Noted before the run, to be compared later with both the balloon's technology and the chosen
    // one.
    g_td.offered = choice.tech[kTdSlot];
    // All of these steps must be queued before RunCityTechDialog, which returns only when the
    // dialog has ended; queued after it, nothing would point or click.
    still::QueueUntilStill(tour::GetScriptedPlayer(), kTdSettleFrames);
    TdWaitFor([] { return TdDialog() != nullptr; }, "the technology dialog");
    TdShoot("city_tech_open");
    TdThen(&TdPhasePoint);
    // The month step's run, as the player meets it.
    g_td.confirmed = RunCityTechDialog(choice);
    g_td.chosen = choice.chosen;
    g_td.ran = true;
    g_td.done = true;
    RequestQuit();
}

// Ends a run that hangs outside the waits, which have their own shorter limit; frame 20001 is the
// first to fail.
void TdCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kTdFrameLimit || g_td.done) return;
    TdFail("the scene did not come to its end");
    RequestQuit();
}

class CityTechDlgGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_td = TdScene{};
        mapgl::MapGameOptions options;
        options.home = "city_tech_home";
        options.clockSpeed = 0;
        options.afterPass = &TdAfterPass;
        options.everyFrame = &TdCheckFrameLimit;
        options.desktopWidth = kTdWidth;
        options.desktopHeight = kTdHeight;
        started_ = run_.Start(options);
        ASSERT_TRUE(started_);
    }
    // GoogleTest calls this even when the assertion in SetUp fails, so Stop also follows a Start
    // that returned false.
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
    bool started_ = false;
};

TEST_F(CityTechDlgGlTest, TheDialogItsBalloonAndAConfirmedChoice) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_td.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_td.failure.empty()) << g_td.failure;
    // Must be fatal, because the next lines index both shots.
    ASSERT_EQ(g_td.shots.size(), 2u);
    EXPECT_EQ(g_td.shots[0].balloonTech, -1) << "no balloon before the pointer comes";
    EXPECT_EQ(g_td.shots[1].balloonTech, g_td.offered);
    for (const TdShot& s : g_td.shots)
        EXPECT_EQ(s.off, 0) << s.off << " cells of " << s.name << " off the reference in " << s.picture
                            << "; the grid seen:\n"
                            << s.seen;
    ASSERT_TRUE(g_td.ran);
    EXPECT_TRUE(g_td.confirmed);
    EXPECT_EQ(g_td.chosen, g_td.offered);
}

}  // namespace
}  // namespace zorel::test::city_tech_scene
