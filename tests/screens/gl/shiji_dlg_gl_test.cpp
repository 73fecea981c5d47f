// The lesson dialog as a player sees it, on SDL's offscreen driver at 1280 x 720: a new game is
// played onto the map; on the map's first pass the player's officer calls on an officer of his
// city whom he has marked as a teacher, the visit window opens and the player clicks its lesson
// button. The dialog is read back as it stands open and again with the first ability chosen,
// each against its reference; a right click cancels it and the visit stands again.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/run_frame.h"
#include "command/lesson_command.h"
#include "data/bushou.h"
#include "data/game.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/shiji_dlg.h"
#include "rules/player.h"
#include "command/visit_actions.h"
#include "screens/commands/visit_window.h"
#include "ui/system/message_win.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/still_screen.h"
#include "tools/tour/scripted_player.h"
#include "ui/sprites/layout_anchors.h"

namespace zorel::test::shiji_scene {
namespace {

constexpr int kSjFrameLimit = 20000;
constexpr int kSjSettleFrames = 40;
constexpr int kSjReadFrames = 60;
constexpr int kSjGridColumns = 34;
constexpr int kSjGridRows = 22;
constexpr int kSjGridTolerance = 8;
constexpr int kSjVisitingKind = 2;

struct SjShot {
    std::string name;
    int chosen = -1;
    mapgl::ReferenceCheck check;
    std::string picture;
};

struct SjScene {
    bool onMap = false;
    bool done = false;
    int visited = -1;
    bool ok = true;
    bool visitStood = false;  // the dialog left the stack and the visit stands again
    int student = -1;
    std::vector<SjShot> shots;
    std::string failure;
};
SjScene g_sj;

CCmdShijiDlgBase* SjDialog() { return dynamic_cast<CCmdShijiDlgBase*>(g_CmdDlgTop); }

int SjVisitedOfficer() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return -1;
    for (const CBushou& officer : GetGameData().bushous) {
        if (!officer.IsValid() || officer.id == player->id) continue;
        if (officer.GetPresentCityId() == player->GetPresentCityId() && officer.GetLocationKind() == 0) return officer.id;
    }
    return -1;
}

// Settles, asks for the frame and checks the dialog (with its buttons below) against the
// reference once it has been read.
void SjShoot(const std::string& name) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    still::QueueUntilStill(player, kSjSettleFrames);
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    auto waited = std::make_shared<int>(0);
    player.Queue([name, waited] {
        if (!mapgl::FrameRead() && ++*waited <= kSjReadFrames) return false;
        const CCmdShijiDlgBase* dialog = SjDialog();
        if (dialog == nullptr) {
            if (g_sj.failure.empty()) g_sj.failure = name + ": no lesson dialog open";
            return true;
        }
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        const SViewRect r = dialog->GetAbsoluteRect();
        const SViewRect area{r.x, r.y, r.width, std::min(r.height + 40, static_cast<int>(frame.height) - r.y)};
        SjShot shot{name, dialog->chosen, {}, ""};
        shot.check = mapgl::CheckAgainstReference(name, mapgl::GridOf(frame, area, kSjGridColumns, kSjGridRows),
                                                  kSjGridTolerance);
        if (shot.check.off != 0 || mapgl::WritingReferences()) shot.picture = mapgl::KeepFrame(frame, name);
        g_sj.shots.push_back(shot);
        return true;
    });
}

void SjRunTheLesson() {
    g_sj.visited = SjVisitedOfficer();
    CBushou* player = GetPlayerBushou();
    if (g_sj.visited < 0 || player == nullptr) {
        g_sj.failure = "no officer to visit in the player's city";
        return;
    }
    // He calls on the officer as a visit puts him, and has marked him as one to learn from.
    const int locationKind = player->GetLocationKind();
    player->SetLocationKind(kSjVisitingKind);
    auto& marks = GetGameData().player.markedBushou;
    const auto markByte = static_cast<std::size_t>(g_sj.visited / 8);
    const std::uint8_t marksBefore = marks[markByte];
    marks[markByte] = static_cast<std::uint8_t>(marksBefore | 1u << (g_sj.visited % 8));
    CHoumonMainWin window;
    window.record.visitor = GetPlayerBushouId();
    window.record.target = g_sj.visited;
    RefreshHoumonTarget(&window.record);
    // The door's greeting stays on screen under the visit window, held as the visit command holds it.
    GetMessageWin().HoldUnderLayer7();
    // The long runs' player takes the lesson at once; this one looks at the real dialog.
    InstallShijiDialogDouble(nullptr);
    // Each step queues the next when it runs, so that a click queued by one comes before the
    // steps after it.
    tour::ScriptedPlayer& scripted = tour::GetScriptedPlayer();
    still::QueueUntilStill(scripted, kSjSettleFrames);
    scripted.Queue([&window] {
        const CMainCmdButton* lesson = window.Button(houmon_button::kLesson);
        if (lesson == nullptr || !lesson->IsVisible() || !lesson->IsEnabled()) {
            if (g_sj.failure.empty()) g_sj.failure = "the visit's lesson button is not offered";
            tour::GetScriptedPlayer().QueueClickAt(640, 20, 1);
            return true;
        }
        tour::GetScriptedPlayer().QueueClick(*lesson);
        tour::GetScriptedPlayer().Queue([&window] {
            SjShoot("lesson_open");
            // The first ability's switch, in the dialog's place on the screen.
            tour::GetScriptedPlayer().Queue([&window] {
                const SAnchor at = GetDialogAnchor(kShijiDlgWidth, kShijiDlgHeight);
                tour::GetScriptedPlayer().QueueClickAt(at.x + 70, at.y + 310, 0);
                SjShoot("lesson_chosen");
                tour::GetScriptedPlayer().Queue([&window] {
                    // The cancel.
                    tour::GetScriptedPlayer().QueueClickAt(640, 20, 1);
                    still::QueueUntilStill(tour::GetScriptedPlayer(), kSjSettleFrames);
                    tour::GetScriptedPlayer().Queue([&window] {
                        // Back in the visit, its buttons offered again; the scene ends here.
                        g_sj.visitStood = g_CmdDlgTop == nullptr && window.IsVisible();
                        RequestQuit();
                        return true;
                    });
                    return true;
                });
                return true;
            });
            return true;
        });
        return true;
    });
    (void)window.Run();
    g_sj.ok = GetShijiRequest().kind != kShijiNoAbility;
    g_sj.student = GetShijiRequest().actor;
    marks[markByte] = marksBefore;
    player->SetLocationKind(locationKind);
}

void SjAfterPass() {
    if (g_sj.onMap) return;
    g_sj.onMap = true;
    SjRunTheLesson();
    g_sj.done = true;
    RequestQuit();
}

void SjCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kSjFrameLimit || g_sj.done) return;
    g_sj.failure = "the scene did not come to its end";
    g_sj.done = true;
    RequestQuit();
}

class ShijiDlgGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sj = SjScene{};
        mapgl::MapGameOptions options;
        options.home = "lesson_scene_home";
        options.afterPass = &SjAfterPass;
        options.everyFrame = &SjCheckFrameLimit;
        options.desktopWidth = 1280;
        options.desktopHeight = 720;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(ShijiDlgGlTest, TheVisitsLessonButtonOpensTheLessonWithAnAbilityChosenAndCancelled) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_sj.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_sj.failure.empty()) << g_sj.failure;
    ASSERT_EQ(g_sj.shots.size(), 2u);
    EXPECT_EQ(g_sj.shots[0].chosen, kShijiNoAbility);
    EXPECT_EQ(g_sj.shots[1].chosen, 0) << "the first switch chose the first ability";
    for (const SjShot& s : g_sj.shots)
        EXPECT_EQ(s.check.off, 0) << s.check.off << " cells of " << s.name << " off the reference in " << s.picture
                                  << "; the grid seen:\n"
                                  << s.check.seen;
    EXPECT_FALSE(g_sj.ok) << "the right click cancels";
    EXPECT_EQ(g_sj.student, GetPlayerBushouId()) << "the visitor is the student";
    EXPECT_TRUE(g_sj.visitStood) << "the dialog left the stack of open dialogs and the visit went on";
}

}  // namespace
}  // namespace zorel::test::shiji_scene
