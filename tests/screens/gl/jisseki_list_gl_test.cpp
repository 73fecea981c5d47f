// The achievement list as a player sees it, on SDL's offscreen driver: the tour's scripted player
// starts a plain new game; on the map the system button opens the system menu, whose achievements
// entry opens the list of the play record's 43 achievements. The mouse rests on the second line
// (the first has no reward), so that its reward column shows the plain text; the list is read back against its reference
// (ZOREL_WRITE_GOLDEN=1 writes it anew) with the texts of its lines; right clicks close the list
// and the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "lists/jisseki_list.h"
#include "screens/strategy_screen.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/still_screen.h"
#include "text/columns/heika_columns.h"
#include "tools/tour/scripted_player.h"
#include "ui/system/system_menu.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test::jisseki_list_scene {
namespace {

// Each phase function queues its input, a wait and the next phase on the scripted player, so the
// scene runs as a chain of steps: menu, list, hover, shot, close. The steps share nothing but
// g_jl, which the test body reads once Play has returned. A failure anywhere sets done, and the
// waits, the shot and the phase changes still in the queue then pass without acting. Controls are
// looked up anew in each step, because a window may have closed since the step before.
constexpr int kJlFrameLimit = 20000;
constexpr int kJlSettleFrames = 40;
constexpr int kJlWaitFrames = 300;
constexpr int kJlGridColumns = 32;
constexpr int kJlGridRows = 18;
constexpr int kJlGridTolerance = 8;
constexpr int kJlSystemButton = 269;
// Achievement 1 unlocks two entries: its line shows a reward with markup.
constexpr std::size_t kJlHoveredLine = 1;

// What the steps record for the test body. The defaults describe a scene in which nothing
// happened, so a step that never ran leaves values that the expectations reject.
struct JlScene {
    bool onMap = false;
    bool done = false;
    // Counts the polls of the wait in progress. The waits and the shot share it, so each one sets
    // it back to 0 when it ends; otherwise the next would start with part of its 300 frames spent.
    int frames = 0;
    bool read = false;
    std::vector<int> rowIds;
    std::vector<std::string> firstCells;  // the first column of each shown line
    std::string hovered;                  // the condition column of the hovered line
    std::string marked;                   // that achievement's reward text as the column holds it
    std::string expectedPlain;            // and stripped of its markup
    // Stays -1 until the comparison has run, so a list that was never compared does not pass as 0
    // cells off.
    int off = -1;
    std::string seen;
    std::string picture;
    bool closed = false;
    std::string failure;
};
JlScene g_jl;

// Keeps the first reason only: later failures are mostly consequences of it. Setting done also
// stops the frame limit from reporting a second one.
void JlFail(const std::string& why) {
    if (g_jl.failure.empty()) g_jl.failure = why;
    g_jl.done = true;
    RequestQuit();
}

// Finds the open list by its type in the list window layer; null means that it is not open, which
// the waits use as their condition for both opening and closing.
CIchiranJissekiList* JlList() {
    for (CCmnControl* control : GetWindowLayers().Layer(kIchiranWindowLayer))
        if (auto* list = dynamic_cast<CIchiranJissekiList*>(control); list != nullptr) return list;
    return nullptr;
}

// Queues a step that is polled until it returns true. With a limit of 300, the condition may be
// false 300 times and the 301st false poll fails the scene. The condition runs in later frames, so
// it must not refer to locals of the function that queued it.
void JlWaitFor(std::function<bool()> condition, const std::string& what) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([condition, what] {
        if (g_jl.done) return true;
        if (condition()) {
            g_jl.frames = 0;
            return true;
        }
        if (++g_jl.frames > kJlWaitFrames) {
            g_jl.frames = 0;
            JlFail("waited in vain for " + what);
            return true;
        }
        return false;
    });
    still::QueueUntilStill(player, kJlSettleFrames);
}

// Runs the next phase only when the queue gets there, so that it sees the windows the earlier
// steps opened. It takes a plain function pointer: a phase cannot capture anything and reads its
// state from g_jl.
void JlThen(void (*next)()) {
    tour::GetScriptedPlayer().Queue([next] {
        if (!g_jl.done) next();
        return true;
    });
}

// The reward cell of the hovered line, whatever column slot shows it.
std::string JlHoveredCondition(const CIchiranJissekiList& list) {
    const CIchiranJissekiListLine& line = list.lineObjects[kJlHoveredLine];
    // Searches by column id because the slot of a column can differ. Without a match the result is
    // empty, which the test rejects.
    for (int i = 0; i < kIchiranColumnCount; ++i)
        if (line.columnIds[static_cast<std::size_t>(i)] == kJissekiListConditionColumn)
            return line.cells[static_cast<std::size_t>(i)].GetText();
    return {};
}

void JlShoot() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    // Reads the list's data and its pixels in one step, so that the texts and the picture belong
    // to the same state of the list.
    player.Queue([] {
        if (g_jl.done) return true;
        if (!mapgl::FrameRead() && ++g_jl.frames <= kJlWaitFrames) return false;
        g_jl.frames = 0;
        const CIchiranJissekiList* list = JlList();
        if (list == nullptr) {
            JlFail("the list is gone before its read");
            return true;
        }
        g_jl.read = true;
        std::vector<const SIchiranIdRecord*> rows;
        list->GetRowRecords(&rows);
        // A row without a record becomes -1 rather than being skipped, so the count stays right
        // and the id check fails at that very position.
        for (const SIchiranIdRecord* r : rows) g_jl.rowIds.push_back(r != nullptr ? r->id : -1);
        for (const CIchiranJissekiListLine& line : list->lineObjects)
            if (line.IsVisible()) g_jl.firstCells.emplace_back(line.cells[0].GetText());
        g_jl.hovered = JlHoveredCondition(*list);
        // The expected text follows the record the line shows, not the line's index.
        const int hoveredId = SJissekiListTraits::RecordId(list->lineObjects[kJlHoveredLine].row.record);
        std::array<char, kJissekiListPlainBytes> plain{};
        g_jl.marked = GetJissekiColumnValue(kJissekiListConditionColumn, hoveredId, nullptr);
        StripJissekiConditionMarkup(g_jl.marked.c_str(), plain);
        g_jl.expectedPlain = plain.data();
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        const SViewRect r = list->GetAbsoluteRect();
        // Cuts the area off at the bottom of the frame: in a frame 720 high, a list at y 60 with
        // height 700 is read over 660 rows.
        const SViewRect area{r.x, r.y, r.width, std::min(r.height, static_cast<int>(frame.height) - r.y)};
        const mapgl::ReferenceCheck check = mapgl::CheckAgainstReference(
            "jisseki_list_hovered", mapgl::GridOf(frame, area, kJlGridColumns, kJlGridRows), kJlGridTolerance);
        g_jl.off = check.off;
        g_jl.seen = check.seen;
        if (check.off != 0 || mapgl::WritingReferences()) g_jl.picture = mapgl::KeepFrame(frame, "jisseki_list");
        return true;
    });
}

// The two right clicks need the waits between them: the second is meant for the menu, so the list
// must be gone and the menu's entry shown again before it is sent.
void JlPhaseClose() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.QueueClickAt(640, 40, 1);
    JlWaitFor([] { return JlList() == nullptr; }, "the list to close");
    JlWaitFor([] { return tour::FindShownControl(kSystemMenuFirstId + kMenuAchievements) != nullptr; },
              "the system menu again");
    player.QueueClickAt(640, 40, 1);
    JlWaitFor([] { return tour::FindShownControl(kSystemMenuFirstId + kMenuAchievements) == nullptr; },
              "the system menu to close");
    // This step does not look at done, so closed tells something only while failure is empty,
    // which the test asserts first.
    player.Queue([] {
        g_jl.closed = true;
        g_jl.done = true;
        RequestQuit();
        return true;
    });
}

void JlPhaseHover() {
    CIchiranJissekiList* list = JlList();
    if (list == nullptr) {
        JlFail("the list closed by itself");
        return;
    }
    const CIchiranJissekiListLine& line = list->lineObjects[kJlHoveredLine];
    const SViewPoint at = GetAbsolutePosition(line);
    // Aims at the middle of the line: from x 100 with width 400 the mouse goes to 300.
    tour::GetScriptedPlayer().QueueMove(at.x + line.width / 2, at.y + line.height / 2);
    JlWaitFor(
        [] {
            const CIchiranJissekiList* shown = JlList();
            return shown != nullptr && shown->lineObjects[kJlHoveredLine].IsHovered();
        },
        "the second line under the mouse");
    JlShoot();
    JlThen(&JlPhaseClose);
}

void JlPhaseMenu() {
    const CCmnControl* entry = tour::FindShownControl(kSystemMenuFirstId + kMenuAchievements);
    if (entry == nullptr) {
        JlFail("the system menu has no achievements entry");
        return;
    }
    tour::GetScriptedPlayer().QueueClick(*entry);
    JlWaitFor([] { return JlList() != nullptr; }, "the achievement list");
    JlThen(&JlPhaseHover);
}

// Acts on its first call only; onMap is set before anything is queued, so a further call cannot
// queue the clicks twice.
void JlAfterPass() {
    if (g_jl.done || g_jl.onMap) return;
    g_jl.onMap = true;
    const CImageButton& button = GetStrategyWinMgr().m_SystemButtonWin.Button(kJlSystemButton);
    still::QueueUntilStill(tour::GetScriptedPlayer(), kJlSettleFrames);
    tour::GetScriptedPlayer().QueueClick(button);
    JlWaitFor([] { return tour::FindShownControl(kSystemMenuFirstId + kMenuAchievements) != nullptr; },
              "the system menu");
    JlThen(&JlPhaseMenu);
}

// Catches a scene that stalls outside the waits, which have their own limit.
void JlCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kJlFrameLimit || g_jl.done) return;
    JlFail("the scene did not come to its end");
}

class JissekiListGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene is a global that outlives a test, so it is cleared before the run can call the
        // hooks that write to it.
        g_jl = JlScene{};
        mapgl::MapGameOptions options;
        options.home = "jisseki_list_home";
        options.clockSpeed = 0;
        options.afterPass = &JlAfterPass;
        options.everyFrame = &JlCheckFrameLimit;
        ASSERT_TRUE(run_.Start(options));
    }
    // GoogleTest calls this even after a fatal failure in SetUp, so Stop also follows a Start that
    // returned false.
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(JissekiListGlTest, TheSystemMenuShowsEveryAchievementAndTheHoveredCondition) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_jl.onMap) << "the new game never reached the map";
    // Asserted ahead of the details, so that a broken scene reports its own reason instead of a
    // row of empty results.
    ASSERT_TRUE(g_jl.failure.empty()) << g_jl.failure;
    ASSERT_TRUE(g_jl.read);
    // All 43 achievements, in id order, achievement 0 on top.
    ASSERT_EQ(g_jl.rowIds.size(), 43u);
    for (int id = 0; id < 43; ++id) EXPECT_EQ(g_jl.rowIds[static_cast<std::size_t>(id)], id);
    ASSERT_FALSE(g_jl.firstCells.empty());
    for (const std::string& cell : g_jl.firstCells) EXPECT_FALSE(cell.empty()) << "a shown line without its title";
    // The hovered line shows its reward without markup.
    EXPECT_FALSE(g_jl.hovered.empty());
    EXPECT_EQ(g_jl.hovered, g_jl.expectedPlain);
    EXPECT_EQ(g_jl.hovered.find('\033'), std::string::npos);
    // Guards the comparison above: if the source text had no escape character, equal texts would
    // prove nothing about the stripping.
    EXPECT_NE(g_jl.marked.find('\033'), std::string::npos) << "the demo's reward text carries its markup";
    EXPECT_EQ(g_jl.off, 0) << g_jl.off << " cells of the list off the reference in " << g_jl.picture
                           << "; the grid seen:\n"
                           << g_jl.seen;
    EXPECT_TRUE(g_jl.closed) << "the right clicks did not close the list and the menu";
}

}  // namespace
}  // namespace zorel::test::jisseki_list_scene
