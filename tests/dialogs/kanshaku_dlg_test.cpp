// The rank dialog over the standard world: each of its six commands changes only the proposed
// holders, never an officer's record, also while its lists run and when the game quits in the
// middle; promotion by merit keeps the order of the officers; a merit class decides the grades an
// officer may take and an officer without one takes none; the counts; OK only after a change, and
// back after a change asks first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/game.h"
#include "dialogs/kanshaku_dlg.h"
#include "lists/bushou_list.h"
#include "lists/rank_list.h"
#include "rules/council_lists.h"
#include "tests/dialogs/force_dlg_fixture.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

using W = World;

// The officer records byte for byte.
class SOfficerBytes {
public:
    SOfficerBytes() { Take(); }
    void Take() {
        const auto& officers = GetGameData().bushous;
        bytes_.assign(reinterpret_cast<const unsigned char*>(officers.data()),
                      reinterpret_cast<const unsigned char*>(officers.data() + officers.size()));
    }
    [[nodiscard]] bool Same() const {
        const auto& officers = GetGameData().bushous;
        return std::memcmp(bytes_.data(), static_cast<const void*>(officers.data()), bytes_.size()) == 0;
    }

private:
    std::vector<unsigned char> bytes_;
};

const SOfficerBytes* g_kanshakuBytes = nullptr;
int g_kanshakuListRuns = 0;
int g_kanshakuListsTouched = 0;
std::vector<int> g_kanshakuRankShown;  // the rank byte each row of the last list showed
std::vector<std::string> g_kanshakuQuestions;
std::vector<bool> g_kanshakuAnswers;

bool KanshakuYesNo(const char* text) {
    g_kanshakuQuestions.emplace_back(text != nullptr ? text : "");
    if (g_kanshakuAnswers.empty()) return true;
    const bool answer = g_kanshakuAnswers.front();
    g_kanshakuAnswers.erase(g_kanshakuAnswers.begin());
    return answer;
}

// Takes the first row in a choosing list, ticks every row in a ticking one.
bool KanshakuListAnswer(const SBushouListRequest& request, std::vector<CBushou*>* chosen) {
    ++g_kanshakuListRuns;
    if (g_kanshakuBytes != nullptr && !g_kanshakuBytes->Same()) ++g_kanshakuListsTouched;
    g_kanshakuRankShown.clear();
    for (const CBushou* o : request.officers) g_kanshakuRankShown.push_back(o->rankId);
    chosen->clear();
    if (request.officers.empty()) return true;
    if (request.mode == kIchiranModeCheck)
        *chosen = request.officers;
    else
        chosen->push_back(request.officers.front());
    return true;
}

class KanshakuDlg : public ForceDlgRunTest {
protected:
    KanshakuDlg() : ForceDlgRunTest({{11428, 11472}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        world.GradeRanksByEight();
        world.SetPlayer(W::kCao);
        world.Officer(W::kCao).rankId = 0;
        for (int id = 0; id < CBushou::kCount; ++id)
            if (world.Officer(id).IsValid()) world.Officer(id).gauge = 80;
        // Xun of class 4 on a grade-5 rank, Li of class 0 on a grade-4 rank.
        world.Officer(W::kXun).merit = 5000;
        world.Officer(W::kXun).rankId = 40;
        world.Officer(W::kLi).merit = 20000;
        world.Officer(W::kLi).rankId = 48;
        g_kanshakuQuestions.clear();
        g_kanshakuAnswers.clear();
        g_kanshakuListRuns = g_kanshakuListsTouched = 0;
        InstallYesNoBoxDouble(&KanshakuYesNo);
        InstallMessageWinDouble(&readsOn_);
        InstallBushouListDouble(&KanshakuListAnswer);
    }
    void TearDown() override {
        g_kanshakuBytes = nullptr;
        InstallKanshakuRankChoiceDouble(nullptr);
        InstallBushouListDouble(nullptr);
        InstallYesNoBoxDouble(nullptr);
        InstallMessageWinDouble(nullptr);
        ForceDlgRunTest::TearDown();
    }
    SMessageWinDouble readsOn_{};

    // The menu's candidate as the driver gets it.
    static CCmdKanshakuParam Menu() {
        CCmdKanshakuParam a;
        a.actorId = W::kCao;
        a.Refresh();
        CCmdKanshakuParam b;
        b.CopyFrom(a);
        b.Init();
        return b;
    }
    static int Rank(const CCmdKanshakuParam& c, int officer) { return c.proposedRank[static_cast<std::size_t>(officer)]; }
};

// Every command, run on an opened dialog, edits the proposal and leaves the records as they were,
// also while its lists are open.
TEST_F(KanshakuDlg, EachCommandChangesOnlyTheProposedHolders) {
    using Command = void (CCmdKanshakuDlgBase::*)();
    const struct {
        const char* what;
        Command command;
        bool edited;  // the proposal differs from the one before the command
    } cases[] = {
        {"promote by merit", &CCmdKanshakuDlgBase::OnPromote, true},
        {"automatic assignment", &CCmdKanshakuDlgBase::OnAutoAssign, true},
        {"rank by rank", &CCmdKanshakuDlgBase::OnAssignByRank, true},
        {"take ranks away", &CCmdKanshakuDlgBase::OnTakeRanks, true},
        {"vacate all", &CCmdKanshakuDlgBase::OnVacateAll, true},
        {"undo all", &CCmdKanshakuDlgBase::OnUndoAll, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCmdKanshakuParam candidate = Menu();
        // Rank by rank: rank 8 for the first eligible officer, then the list left.
        int rankRuns = 0;
        InstallKanshakuRankChoiceDouble([&rankRuns](const SKanshakuRankChoice& request) {
            if (g_kanshakuBytes != nullptr && !g_kanshakuBytes->Same()) ++g_kanshakuListsTouched;
            EXPECT_FALSE(request.ranks.empty());
            return rankRuns++ == 0 ? 8 : -1;
        });
        CCmnAnimeWindowWithFilter<CCmdKanshakuDlgBase> dialog;
        dialog.SetCandidate(&candidate);
        dialog.Open();
        if (c.command == &CCmdKanshakuDlgBase::OnUndoAll) dialog.OnVacateAll();
        const auto before = candidate.proposedHolder;
        const SOfficerBytes bytes;
        g_kanshakuBytes = &bytes;
        g_kanshakuListsTouched = 0;
        (dialog.*c.command)();
        dialog.Update();
        g_kanshakuBytes = nullptr;
        EXPECT_TRUE(bytes.Same()) << "an officer record changed";
        EXPECT_EQ(g_kanshakuListsTouched, 0) << "a record was changed while a list ran";
        EXPECT_EQ(candidate.proposedHolder != before, c.edited);
        if (c.command == &CCmdKanshakuDlgBase::OnUndoAll) {
            EXPECT_EQ(candidate.proposedHolder, candidate.currentHolder);
        }
        EXPECT_EQ(candidate.changed, candidate.changedList.empty() ? 0 : 1);
        dialog.DetachControls();
        dialog.Close();
    }
}

// The lists of the rank-by-rank command show each officer with his proposed rank, on copies.
TEST_F(KanshakuDlg, TheOfficerListShowsTheProposedRanks) {
    CCmdKanshakuParam candidate = Menu();
    InstallKanshakuRankChoiceDouble([](const SKanshakuRankChoice&) { return 40; });
    CCmnAnimeWindowWithFilter<CCmdKanshakuDlgBase> dialog;
    dialog.SetCandidate(&candidate);
    dialog.Open();
    dialog.OnVacateAll();
    ASSERT_EQ(Rank(candidate, W::kXun), -1);
    int runs = 0;
    InstallKanshakuRankChoiceDouble([&runs](const SKanshakuRankChoice&) { return runs++ == 0 ? 40 : -1; });
    dialog.OnAssignByRank();
    ASSERT_FALSE(g_kanshakuRankShown.empty());
    for (const int rank : g_kanshakuRankShown) EXPECT_EQ(rank, 255) << "every rank is vacant in the proposal";
    EXPECT_EQ(world.Officer(W::kXun).rankId, 40) << "his own record keeps his rank";
    dialog.DetachControls();
    dialog.Close();
}

// The rank-by-rank lists run with the map's layers and the dialog's own held off, and give them
// back when they end, cancelled or not.
TEST_F(KanshakuDlg, TheRankByRankListsHoldTheLayersOffWhileTheyRun) {
    struct Case {
        const char* what;
        int firstAnswer;
    };
    const Case cases[] = {{"cancelled", -2}, {"left after a rank", 40}};
    constexpr int kLayers[] = {1, 2, 3, 7, 8, 9, 13, 14};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCmdKanshakuParam candidate = Menu();
        CCmnAnimeWindowWithFilter<CCmdKanshakuDlgBase> dialog;
        dialog.SetCandidate(&candidate);
        dialog.Open();
        std::vector<int> before;
        for (const int layer : kLayers) before.push_back(GetWindowLayers().DisableCounter(layer));
        int runs = 0;
        std::vector<int> during;
        InstallKanshakuRankChoiceDouble([&](const SKanshakuRankChoice&) {
            if (during.empty())
                for (const int layer : kLayers) during.push_back(GetWindowLayers().DisableCounter(layer));
            return runs++ == 0 ? c.firstAnswer : -1;
        });
        dialog.OnAssignByRank();
        ASSERT_EQ(during.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(during[i], before[i] + 1) << "layer " << kLayers[i] << " while the list runs";
            EXPECT_EQ(GetWindowLayers().DisableCounter(kLayers[i]), before[i]) << "layer " << kLayers[i] << " after";
        }
        dialog.DetachControls();
        dialog.Close();
    }
}

// The rank list opens on its second tab set with the default tabs behind it; its confirm control
// and key guide say whether the proposal changed in this run.
TEST_F(KanshakuDlg, TheRankListShowsItsTabsAndItsGuide) {
    CCmdKanshakuParam candidate = Menu();
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        CIchiranRankList list;
        list.topLevel = false;
        list.ownsFilter = false;
        list.Open();
        SKanshakuRankChoice request;
        request.ranks = candidate.grantableRankList.ToVector();
        ASSERT_GE(request.ranks.size(), 2u);
        request.locked.push_back(request.ranks[1]);
        request.confirmOpen = changed;
        SetupKanshakuRankList(list, request);
        EXPECT_EQ(list.tab.tabIds[0], kKanshakuRankTabs);
        EXPECT_EQ(list.tab.tabIds[1], 0);
        EXPECT_EQ(list.tab.tabIds[2], 1);
        EXPECT_STREQ(list.keyGuide.GetText(), changed ? "g72" : "g12");
        EXPECT_EQ(list.okButtons.buttons[0].IsEnabled(), changed);
        ASSERT_GE(list.rows.size(), 2u);
        EXPECT_EQ(list.rows[0].locked, 0);
        EXPECT_EQ(list.rows[1].locked, 1);
        list.Close();
    }
}

// The lines show the change and nothing of it reaches the records, however many frames run, also
// when the game quits in the middle of the dialog.
TEST_F(KanshakuDlg, AQuitInTheMiddleLeavesNoPreviewInTheRecords) {
    CCmdKanshakuParam candidate = Menu();
    const SOfficerBytes bytes;
    std::vector<std::string> lineSeen;
    const bool ok = RunScripted<CCmdKanshakuDlgBase>(
        candidate,
        {{{5, 5, 0}, false, nullptr}, {{5, 5, 0}, false, nullptr}, {{5, 5, 0}, false, nullptr}, {{5, 5, 0}, true, nullptr}},
        [&](CCmdKanshakuDlgBase& d) {
            if (candidate.changed == 0) d.OnVacateAll();
            lineSeen.emplace_back(d.lines[0].CellText(2));
        });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(bytes.Same());
    EXPECT_EQ(world.Officer(W::kXun).rankId, 40);
    EXPECT_EQ(world.Officer(W::kXun).gauge, 80);
    ASSERT_FALSE(lineSeen.empty());
    EXPECT_EQ(lineSeen.back(), "") << "the line shows him without a rank";
}

// Xun (class 4) stays on his grade-5 rank, since no free rank above it fits him; Li (class 0)
// after him may then rise only to ranks from Xun's on, not above him.
TEST_F(KanshakuDlg, PromotionKeepsTheOrderOfTheOfficers) {
    CCmdKanshakuParam candidate = Menu();
    CCmnAnimeWindowWithFilter<CCmdKanshakuDlgBase> dialog;
    dialog.SetCandidate(&candidate);
    dialog.Open();
    EXPECT_TRUE(dialog.PromotionWouldMove());
    dialog.OnPromote();
    EXPECT_EQ(Rank(candidate, W::kXun), 40);
    EXPECT_EQ(Rank(candidate, W::kLi), 41);
    EXPECT_EQ(dialog.Promotions(), 1);
    EXPECT_EQ(dialog.Demotions(), 0);
    EXPECT_EQ(dialog.CaptionMessage(), 11445);
    dialog.OnVacateAll();
    EXPECT_EQ(dialog.Promotions(), 0);
    EXPECT_EQ(dialog.Demotions(), 2);
    EXPECT_EQ(g_kanshakuQuestions, (std::vector<std::string>{"M11440"})) << "vacating after a change asks first";
    dialog.DetachControls();
    dialog.Close();
}

TEST_F(KanshakuDlg, TheMeritClassDecidesTheGrades) {
    world.Officer(W::kDian).merit = 20000;  // class 0
    world.Officer(W::kCaoRen).merit = 5000;  // class 4
    const struct {
        int officer;
        int grade;
        bool fits;
    } cases[] = {
        {W::kDian, 9, true}, {W::kDian, 10, false}, {W::kCaoRen, 5, true}, {W::kCaoRen, 6, false},
        {W::kCao, 0, false},  // the ruler has no class
        {W::kCao, 10, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KanshakuClassFits(&world.Officer(c.officer), c.grade), c.fits) << c.officer << " grade " << c.grade;
    // The rank-by-rank list locks the ranks nobody may take: the ruler's own grade is never
    // offered, and a grade-9 rank stays open for the class-0 officers.
    CCmdKanshakuParam candidate = Menu();
    std::vector<int> locked;
    InstallKanshakuRankChoiceDouble([&locked](const SKanshakuRankChoice& request) {
        for (const CRank* r : request.locked) locked.push_back(r->id);
        return -2;
    });
    CCmnAnimeWindowWithFilter<CCmdKanshakuDlgBase> dialog;
    dialog.SetCandidate(&candidate);
    dialog.Open();
    dialog.OnAssignByRank();
    EXPECT_TRUE(std::find(locked.begin(), locked.end(), 8) == locked.end());
    for (const CRank* r : candidate.grantableRankList) EXPECT_LT(CCmdKanshakuParam::Grade(r->id), 10);
    dialog.DetachControls();
    dialog.Close();
}

// Back before any change ends at once; after one it asks 11443, and "no" goes on; OK waits for a
// change.
TEST_F(KanshakuDlg, BackAfterAChangeAsksAndOkNeedsOne) {
    {
        CCmdKanshakuParam candidate = Menu();
        std::vector<bool> okOpen;
        EXPECT_FALSE(RunScripted<CCmdKanshakuDlgBase>(candidate, RightClick(), [&okOpen](CCmdKanshakuDlgBase& d) {
            okOpen.push_back(d.buttonSet.buttons[0].IsEnabled());
        }));
        EXPECT_TRUE(g_kanshakuQuestions.empty());
        ASSERT_FALSE(okOpen.empty());
        EXPECT_FALSE(okOpen.front());
    }
    {
        CCmdKanshakuParam candidate = Menu();
        g_kanshakuAnswers = {false, true};
        bool edited = false;
        EXPECT_FALSE(RunScripted<CCmdKanshakuDlgBase>(candidate, Then(RightClick(), RightClick()),
                                                      [&edited](CCmdKanshakuDlgBase& d) {
                                                          if (!edited) d.OnPromote();
                                                          edited = true;
                                                      }));
        EXPECT_EQ(g_kanshakuQuestions, (std::vector<std::string>{"M11443", "M11443"}));
    }
    {
        CCmdKanshakuParam candidate = Menu();
        CCmnAnimeWindowWithFilter<CCmdKanshakuDlgBase> probe;
        CCmdKanshakuParam copy = Menu();
        probe.SetCandidate(&copy);
        probe.Open();
        const std::vector<PopupPass> ok = ClickOn(probe.buttonSet.buttons[0]);
        probe.DetachControls();
        probe.Close();
        bool edited = false;
        EXPECT_TRUE(RunScripted<CCmdKanshakuDlgBase>(candidate, ok, [&edited](CCmdKanshakuDlgBase& d) {
            if (!edited) d.OnPromote();
            edited = true;
        }));
        EXPECT_EQ(Rank(candidate, W::kLi), 41);
        EXPECT_EQ(world.Officer(W::kLi).rankId, 48) << "the driver applies, not the dialog";
    }
}

// The menu's run through the real dialog, promoting by merit and confirming, writes what the
// same proposal applied without a dialog writes.
TEST_F(KanshakuDlg, TheMenusRunThroughTheDialogEqualsTheDirectApply) {
    CCmdKanshakuParam direct = Menu();
    for (std::int32_t& h : direct.proposedHolder)
        if (h == W::kLi) h = -1;
    direct.proposedHolder[41] = W::kLi;
    direct.Refresh();
    const SOfficerBytes start;
    direct.Apply();
    const int directRank = world.Officer(W::kLi).rankId;
    const int directLoyalty = world.Officer(W::kLi).gauge;
    world.Officer(W::kLi).rankId = 48;
    world.Officer(W::kLi).gauge = 80;
    ASSERT_TRUE(start.Same());

    CCmdKanshakuParam copy = Menu();
    CCmnAnimeWindowWithFilter<CCmdKanshakuDlgBase> probe;
    probe.SetCandidate(&copy);
    probe.Open();
    const std::vector<PopupPass> ok = ClickOn(probe.buttonSet.buttons[0]);
    const std::vector<PopupPass> promote = ClickOn(probe.commands[0]);
    probe.DetachControls();
    probe.Close();
    InstallKanshakuDialogDouble([this, ok, promote](CCmdKanshakuParam& c) {
        return RunScripted<CCmdKanshakuDlgBase>(c, Then(promote, ok));
    });
    CCmdKanshakuParam run = Menu();
    EXPECT_TRUE(run.Run());
    InstallKanshakuDialogDouble(nullptr);
    EXPECT_EQ(world.Officer(W::kLi).rankId, directRank);
    EXPECT_EQ(world.Officer(W::kLi).gauge, directLoyalty);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

}  // namespace
}  // namespace zorel::test
