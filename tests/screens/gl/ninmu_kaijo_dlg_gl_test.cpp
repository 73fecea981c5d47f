// The release from a mission as a player sees it, on SDL's offscreen driver at 1280 x 720: the
// tour's scripted player starts a plain new game; on the map two officers of the player's ruler
// are sent out on scouting letters of the force, and the ruler opens the release. Its strip shows
// both officers' cards with their mission and days left; the first card is chosen, so that the
// rows show his name, mission, days and whereabouts and the confirm button stands enabled, and
// the dialog is read back against its reference; a right click then cancels it, and nobody is
// released.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "command/ninmu_kaijo.h"
#include "data/game.h"
#include "dialogs/candidate_dialog_run.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/ninmu_kaijo_dlg.h"
#include "platform/sdl/test_events.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/still_screen.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::release_scene {
namespace {

// Two bounds on waiting: this one caps the whole run, kReWaitFrames a single wait, so one stuck
// step fails after some 300 polls and names what it waited for.
constexpr int kReFrameLimit = 20000;
constexpr int kReSettleFrames = 40;
constexpr int kReWaitFrames = 300;
constexpr int kReGridColumns = 34;
constexpr int kReGridRows = 22;
constexpr int kReGridTolerance = 8;
constexpr int kReWidth = 1280;
constexpr int kReHeight = 720;
constexpr int kReParkInset = 24;
// The scouting letters: kind 22, due 45 and 80 days on.
constexpr int kReLetterKind = 22;
// Indexed by the number of officers already sent, so it needs an entry for each one ReSendTwo
// sends.
constexpr int kReDueDays[2] = {45, 80};

// Filled by the callbacks and queued steps while the game runs and read by the test body
// afterwards, when the dialog is gone.
struct ReScene {
    bool onMap = false;
    bool asked = false;
    bool done = false;
    // Polls spent in the current wait. The waiting steps share it, so each sets it back to 0 when
    // it ends.
    int frames = 0;
    // Cells off the reference; -1 means no picture was compared, which ReOpen relies on and which
    // also fails the test's check for 0.
    int off = -1;
    std::string seen;
    std::string picture;
    std::vector<int> sent;
    int cards = 0;
    int chosen = -1;
    bool okEnabled = false;
    std::string mission;
    std::string daysLeft;
    bool closed = false;
    bool released = false;
    std::string failure;
};
ReScene g_re;

void ReFail(const std::string& why) {
    // The first reason is kept, as later failures are often only its consequences. Setting done
    // lets the waits still queued fall through instead of polling on.
    if (g_re.failure.empty()) g_re.failure = why;
    g_re.done = true;
    RequestQuit();
}

void ReWaitFor(std::function<bool()> condition, const std::string& what) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    // A step that returns false is polled again and one that returns true makes way for the next.
    // The condition and the text are captured by value because the step runs after this function
    // has returned.
    player.Queue([condition, what] {
        if (g_re.done) return true;
        if (condition()) {
            g_re.frames = 0;
            return true;
        }
        if (++g_re.frames > kReWaitFrames) {
            g_re.frames = 0;
            ReFail("waited in vain for " + what);
            return true;
        }
        return false;
    });
    still::QueueUntilStill(player, kReSettleFrames);
}

// Null both when no dialog is open and when the top one is of another kind.
CCmdNinmuKaijoDlgBase* ReTop() { return dynamic_cast<CCmdNinmuKaijoDlgBase*>(g_CmdDlgTop); }

void ReClickAt(int x, int y) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    // The pointer arrives two frames before the press, so the dialog can take note of it over the
    // target first.
    player.QueueMove(x, y);
    player.QueueFrames(2);
    player.QueueClickAt(x, y, 0);
}

void ReShoot() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    // The pointer rests on a bare corner, as a player moves it aside to read.
    player.Queue([] {
        // The rectangle is read when the step runs, not when it is queued, so it is the place of
        // the dialog then on screen.
        if (const CCmdNinmuKaijoDlgBase* d = ReTop()) {
            const SViewRect r = d->GetAbsoluteRect();
            (void)platform::sdl::PushMouseMotion(r.x + kReParkInset, r.y + r.height - kReParkInset);
        }
        return true;
    });
    still::QueueUntilStill(player, kReSettleFrames);
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([] {
        if (g_re.done) return true;
        if (!mapgl::FrameRead() && ++g_re.frames <= kReWaitFrames) return false;
        g_re.frames = 0;
        const CCmdNinmuKaijoDlgBase* d = ReTop();
        if (d == nullptr) {
            ReFail("no release dialog open to picture");
            return true;
        }
        // The dialog's state is copied out here because the test body looks at it only after the
        // run has ended.
        g_re.okEnabled = d->buttonSet.buttons[0].IsEnabled();
        // A row without text holds a null pointer, which must not go into a std::string; it
        // becomes the empty string that the test rejects.
        g_re.mission = d->rows[0].value.text != nullptr ? d->rows[0].value.text : "";
        g_re.daysLeft = d->rows[1].value.text != nullptr ? d->rows[1].value.text : "";
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        const SViewRect r = d->GetAbsoluteRect();
        // The area reaches 60 pixels below the dialog but stops at the frame's edge. In a frame
        // 720 high, a dialog at y 100 and 500 high gives min(560, 620) = 560; one 600 high gives
        // min(660, 620) = 620.
        const SViewRect area{r.x, r.y, r.width, std::min(r.height + 60, static_cast<int>(frame.height) - r.y)};
        const mapgl::ReferenceCheck check = mapgl::CheckAgainstReference(
            "ninmu_kaijo_chosen", mapgl::GridOf(frame, area, kReGridColumns, kReGridRows), kReGridTolerance);
        g_re.off = check.off;
        g_re.seen = check.seen;
        if (check.off != 0 || mapgl::WritingReferences()) g_re.picture = mapgl::KeepFrame(frame, "ninmu_kaijo_chosen");
        return true;
    });
}

void RePhase() {
    ReWaitFor([] { return ReTop() != nullptr; }, "the release dialog");
    // What follows is queued once the dialog stands, after every pass queued before.
    tour::GetScriptedPlayer().Queue([] {
        if (g_re.done) return true;
        CCmdNinmuKaijoDlgBase* d = ReTop();
        if (d == nullptr) return true;
        g_re.cards = d->strip.EntryCount();
        // The card's place is known only once the dialog stands, hence the queuing from within a
        // step.
        const SViewRect r = d->strip.buttons[CNinmuKaijoStrip::kFirstShown].GetAbsoluteRect();
        ReClickAt(r.x + r.width / 2, r.y + r.height / 2);
        ReWaitFor(
            [] {
                const CCmdNinmuKaijoDlgBase* top = ReTop();
                return top != nullptr && top->buttonSet.buttons[0].IsEnabled();
            },
            "a chosen officer");
        ReShoot();
        tour::GetScriptedPlayer().QueueClickAt(8, 8, 1);
        // Tests g_CmdDlgTop itself, not ReTop, which would also be null with a different dialog on
        // top.
        ReWaitFor([] { return g_CmdDlgTop == nullptr; }, "the release dialog to close");
        tour::GetScriptedPlayer().Queue([] {
            g_re.closed = true;
            g_re.done = true;
            RequestQuit();
            return true;
        });
        return true;
    });
}

// Two officers of the ruler's force, not the ruler, each on a scouting letter of the force's own.
bool ReSendTwo(int ruler) {
    CGame& game = GetGameData();
    // Letters are given in the order of the officer table, to the first two who qualify: in state
    // 3, of the ruler's force and holding no valid letter.
    const int force = GetBushouForceIdById(static_cast<std::uint32_t>(ruler));
    for (CBushou& o : game.bushous) {
        if (g_re.sent.size() == 2) break;
        const int id = ReadBushouId(o.id);
        if (id == ruler || o.GetState() != 3 || GetBushouForceIdById(static_cast<std::uint32_t>(id)) != force) continue;
        if (o.ninmujouId >= 0 && o.ninmujouId < CNinmujou::kCount) continue;
        const int letterId = FindBushouNinmujou(ruler);
        if (letterId < 0 || letterId >= CNinmujou::kCount) return false;
        CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(letterId)];
        // Cleared before the fields are set, so that nothing of an earlier use remains and nothing
        // written below is wiped.
        letter.Clear();
        letter.id = static_cast<std::uint16_t>(letterId);
        letter.letterKind = static_cast<std::uint8_t>(kReLetterKind);
        letter.SetTargetWord(0, ruler);
        // The due day is absolute: on day 1000 the first letter falls due on 1045 and the second
        // on 1080. The index holds because the officer joins the sent list only at the end of the
        // loop.
        letter.SetLetterValue(static_cast<int>(game.GetDayCount()) + kReDueDays[g_re.sent.size()]);
        letter.bushouId[0] = static_cast<std::int16_t>(id);
        // The link runs both ways: the letter names its officer and the officer his letter. ReOpen
        // later checks the officer's side.
        o.ninmujouId = static_cast<std::int16_t>(letterId);
        g_re.sent.push_back(id);
    }
    return g_re.sent.size() == 2;
}

void ReOpen() {
    const int actor = GetPlayerBushouId();
    if (FindBushou(actor) == nullptr) return ReFail("no player officer");
    if (!ReSendTwo(actor)) return ReFail("the ruler has no two officers to send out");
    CCmdNinmuKaijoParam p;
    p.actorId = actor;
    // Refreshed after the letters are given, so that the list can take in both officers.
    p.Refresh();
    if (p.bushouList.size() < 2) return ReFail("the release lists " + std::to_string(p.bushouList.size()) + " officers");
    (void)RunCandidateDialog<CCmdNinmuKaijoDlgBase>(p);
    g_re.chosen = p.targetBushouId;
    // An officer who can't be found or whose letter id has turned negative counts as released.
    for (const int id : g_re.sent)
        if (const CBushou* o = FindBushou(id); o == nullptr || o->ninmujouId < 0) g_re.released = true;
    // The closed flag is set by a step queued behind the closing wait, so it may still be false
    // here after a proper cancel; a comparison already made shows that the script got as far as
    // the picture.
    if (!g_re.closed && g_re.off < 0) ReFail("the release dialog ended by itself");
}

void ReAfterPass() {
    if (g_re.done) return;
    if (g_re.asked) {
        // Taken back before the dialog runs, so that a pass arriving during or after it does not
        // open a second one.
        g_re.asked = false;
        ReOpen();
        return;
    }
    if (g_re.onMap) return;
    g_re.onMap = true;
    still::QueueUntilStill(tour::GetScriptedPlayer(), kReSettleFrames);
    // The step only leaves a request, and a later pass opens the dialog. Opened from here, its run
    // would hold up this step and the queued ones that must work the dialog.
    tour::GetScriptedPlayer().Queue([] {
        g_re.asked = true;
        return true;
    });
    tour::GetScriptedPlayer().Queue([] {
        if (!g_re.done) RePhase();
        return true;
    });
}

void ReCheckFrameLimit() {
    // Called each frame, also while the dialog runs, so it ends a script that hangs there too.
    if (tour::GetScriptedPlayer().Frames() <= kReFrameLimit || g_re.done) return;
    ReFail("the scene did not come to its end");
}

class NinmuKaijoDlgGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene is global, so every run starts from the defaults, among them off at -1.
        g_re = ReScene{};
        mapgl::MapGameOptions options;
        options.home = "ninmu_kaijo_home";
        options.clockSpeed = 0;
        options.afterPass = &ReAfterPass;
        options.everyFrame = &ReCheckFrameLimit;
        options.desktopWidth = kReWidth;
        options.desktopHeight = kReHeight;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(NinmuKaijoDlgGlTest, TheRulerChoosesAnOfficerOnHisMissionAndARightClickReleasesNobody) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_re.onMap) << "the new game never reached the map";
    // Checked before the values below, since after a failure many of them still hold their
    // defaults and would only blur the cause.
    ASSERT_TRUE(g_re.failure.empty()) << g_re.failure;
    EXPECT_EQ(g_re.off, 0) << g_re.off << " cells of ninmu_kaijo_chosen off the reference in " << g_re.picture
                           << "; the grid seen:\n"
                           << g_re.seen;
    // Stricter than ReOpen, which accepts two or more listed officers: a third card means someone
    // besides the two sent was offered.
    EXPECT_EQ(g_re.cards, 2) << "a card for each officer sent out";
    EXPECT_TRUE(g_re.okEnabled) << "a chosen officer enables the confirm button";
    EXPECT_FALSE(g_re.mission.empty()) << "the rows name the chosen officer's mission";
    EXPECT_FALSE(g_re.daysLeft.empty()) << "the rows give his days left";
    EXPECT_TRUE(g_re.closed) << "the right click did not close the dialog";
    EXPECT_FALSE(g_re.released) << "a cancelled release took a letter back";
}

}  // namespace
}  // namespace zorel::test::release_scene
