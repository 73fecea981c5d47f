// The rumour, scouting and recruiting dialogs run by scripted input over the standard world with
// Cao, Wei's ruler, as the player: a target card and an envoy card lead to OK with the envoy's
// draw; the captions and hints follow the choices and the command; pointing at a card shows its
// officer without choosing him; the adviser speaks when the chosen target changes; the days row
// counts the road the letter will count; a letter's view has one button; the forecast holds for
// its period.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/officer_actions.h"
#include "dialogs/envoy_dlg.h"
#include "data/game.h"
#include "dialogs/stratagem_officer_dlg.h"
#include "rules/bushou_skills.h"
#include "rules/ninmujou_posts.h"
#include "rules/record_ids.h"
#include "tests/dialogs/force_dlg_fixture.h"
#include "ui/system/help_once.h"
#include "app/call_log.h"
#include "sound/sound_entry.h"

namespace zorel::test {
namespace {

using W = World;
using K = EStratagemDlgKind;

std::vector<int> g_helpTopics;
void RecordStratagemHelp(int topic) { g_helpTopics.push_back(topic); }

class StratagemDlgTest : public ForceDlgRunTest {
protected:
    StratagemDlgTest() : ForceDlgRunTest({{10831, 10978}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        world.SetPlayer(W::kCao);
        InstallEnvoyDialogDouble(nullptr);
        g_helpTopics.clear();
        InstallHelpOnceDouble(&RecordStratagemHelp);
    }
    void TearDown() override {
        InstallHelpOnceDouble(nullptr);
        ForceDlgRunTest::TearDown();
    }

    static void Refresh(K kind, CCmdForceOfficerParam& c) {
        if (kind == K::kTouyou) c.RefreshTouyou();
        else if (kind == K::kSakuteki) c.RefreshSakuteki();
        else c.RefreshRyuugen();
    }
    // The menu's candidate. The standard world has no Wei army abroad and no scouting post, so
    // where the rules offer nobody the lists take Shu's three as targets and Cao's men as envoys,
    // as a world with them would.
    CCmdForceOfficerParam Order(K kind) {
        CCmdForceOfficerParam c;
        c.actorId = W::kCao;
        Refresh(kind, c);
        if (c.targetList.empty())
            for (const int id : {W::kLiu, W::kGuan, W::kZhang}) c.targetList.push_back(&world.Officer(id));
        if (c.envoyList.empty())
            for (const int id : {W::kXun, W::kXiahou, W::kDian}) c.envoyList.push_back(&world.Officer(id));
        return c;
    }

    // Where the first target card, the first envoy card (once a target is chosen) and OK stand.
    struct SPoints {
        std::vector<PopupPass> firstTarget, secondTarget, hoverSecondTarget, firstEnvoy, ok, hoverOk;
        int firstTargetKey = -1;
        int secondTargetKey = -1;
        int firstEnvoyKey = -1;
    };
    template <class Dialog>
    SPoints Probe(const CCmdForceOfficerParam& c) {
        CCmdForceOfficerParam copy;
        copy.CopyFrom(c);
        copy.targetBushouId = copy.targetList.empty() ? -1 : ReadBushouId(copy.targetList.front()->id);
        Dialog probe;
        probe.SetCandidate(&copy);
        probe.Open();
        SPoints s;
        s.firstTarget = ClickOn(probe.targetList.buttons[CStratagemTargetList::kFirstShown]);
        s.firstTargetKey = probe.targetList.GetEntry(0).key;
        if (probe.targetList.EntryCount() > 1) {
            s.secondTarget = ClickOn(probe.targetList.buttons[CStratagemTargetList::kFirstShown + 1]);
            s.hoverSecondTarget = Hover(probe.targetList.buttons[CStratagemTargetList::kFirstShown + 1]);
            s.secondTargetKey = probe.targetList.GetEntry(1).key;
        }
        s.firstEnvoy = ClickOn(probe.officerList.buttons[CDevOrderOfficerList::kFirstShown]);
        s.firstEnvoyKey = probe.officerList.GetEntry(0).key;
        s.ok = ClickOn(probe.buttonSet.buttons[0]);
        s.hoverOk = Hover(probe.buttonSet.buttons[0]);
        probe.DetachControls();
        probe.Close();
        (void)Recorded("");
        return s;
    }

    template <class Dialog>
    bool Run(CCmdForceOfficerParam& c, const std::vector<PopupPass>& script) {
        return RunScripted<Dialog>(c, script, [this](Dialog& d) {
            steps.push_back(d.Step());
            days.push_back(d.previewRows[2].value.text != nullptr ? d.previewRows[2].value.text : "");
            shownTargets.push_back(d.targetName.value.text != nullptr ? d.targetName.value.text : "");
            chosenTargets.push_back(d.Candidate()->targetBushouId);
        });
    }

    // Each command's captions and ids: OK hovered with nothing chosen, the target and the envoy
    // picked by their cards, OK; the caption of each step and of the mode.
    template <class Dialog>
    void CommonPath(K kind) {
        const SStratagemDlgLook& look = GetStratagemDlgLook(kind);
        SCOPED_TRACE(look.name);
        CCmdForceOfficerParam c = Order(kind);
        ASSERT_EQ(c.mode, 8);
        ASSERT_FALSE(c.targetList.empty());
        ASSERT_FALSE(c.envoyList.empty());
        const int route = c.routeLength;
        const SPoints at = Probe<Dialog>(c);
        ASSERT_GE(at.firstTargetKey, 0);
        EXPECT_TRUE(Run<Dialog>(c, Then(Then(at.hoverOk, at.firstTarget), Then(at.firstEnvoy, Then(at.hoverOk, at.ok)))));
        EXPECT_EQ(c.targetBushouId, at.firstTargetKey);
        EXPECT_GE(c.envoyId, 0);
        EXPECT_EQ(c.envoyDraw, c.DrawOf(c.envoyId));
        EXPECT_EQ(c.routeLength, route) << "the dialog writes no road into the candidate";
        const std::string name = look.name;
        EXPECT_EQ(Recorded((name + " caption").c_str()),
                  (std::vector<std::string>{name + " caption " + std::to_string(look.noTargetCaption),
                                            name + " caption " + std::to_string(look.noEnvoyCaption),
                                            name + " caption " + std::to_string(look.modeCaption[8])}));
    }

    std::vector<int> steps, chosenTargets;
    std::vector<std::string> days, shownTargets;
};

class TouyouDlg : public StratagemDlgTest {};
class RyuugenDlg : public StratagemDlgTest {};
class SakutekiDlg : public StratagemDlgTest {};

TEST_F(TouyouDlg, EachCommandsCardsLeadToOkWithTheDrawAndItsOwnCaptions) {
    CommonPath<CCmdForceTouyouDlgBase>(K::kTouyou);
    CommonPath<CCmdForceRyuugenDlgBase>(K::kRyuugen);
    CommonPath<CCmdForceSakutekiDlgBase>(K::kSakuteki);
}

TEST_F(TouyouDlg, OkWithoutAnEnvoyIsRefusedWithTheHintAndARightClickDeclines) {
    CCmdForceOfficerParam c = Order(K::kTouyou);
    const SPoints at = Probe<CCmdForceTouyouDlgBase>(c);
    EXPECT_FALSE(Run<CCmdForceTouyouDlgBase>(c, Then(Then(at.firstTarget, at.hoverOk), Then(at.ok, RightClick()))));
    EXPECT_EQ(c.envoyId, -1);
    EXPECT_EQ(Recorded("CCmdForceTouyouDlgBase hint"), (std::vector<std::string>{"CCmdForceTouyouDlgBase hint 10832"}));
    EXPECT_TRUE(g_helpTopics == (std::vector<int>{16, 31})) << "the ruler takes part: the two help pages";
}

TEST_F(TouyouDlg, ALettersViewHasOnlyItsCloseButton) {
    CCmdForceOfficerParam c = Order(K::kTouyou);
    const int letter = FindBushouNinmujou(W::kCao);
    ASSERT_GE(letter, 0);
    c.ninmujouId = letter;
    CCmdForceTouyouDlgBase d;
    d.SetCandidate(&c);
    d.Open();
    EXPECT_FALSE(d.buttonSet.buttons[0].IsVisible());
    EXPECT_EQ(d.buttonSet.buttons[1].imageKind, 22);
    EXPECT_FALSE(d.targetButton.IsEnabled());
    EXPECT_FALSE(d.chooseButton.IsEnabled());
    d.DetachControls();
    d.Close();
}

TEST_F(RyuugenDlg, PointingAtATargetShowsHimAndOnlyAChosenTargetMakesTheAdviserSpeak) {
    CCmdForceOfficerParam c = Order(K::kRyuugen);
    const SPoints at = Probe<CCmdForceRyuugenDlgBase>(c);
    if (at.secondTargetKey < 0) GTEST_SKIP() << "one rumour target in the world";
    ASSERT_GE(c.advisorId, 0);
    EXPECT_FALSE(Run<CCmdForceRyuugenDlgBase>(
        c, Then(Then(at.firstTarget, at.hoverSecondTarget), Then(at.secondTarget, RightClick()))));
    EXPECT_EQ(c.targetBushouId, at.secondTargetKey);
    const std::vector<std::string> advice = Recorded("CCmdForceRyuugenDlgBase advice");
    EXPECT_EQ(advice.size(), 2u) << "once per chosen target, not on hover";
    const std::string second = world.Officer(at.secondTargetKey).GetFullName();
    bool shownWhileFirstChosen = false;
    for (std::size_t i = 0; i < shownTargets.size(); ++i)
        if (shownTargets[i] == second && chosenTargets[i] == at.firstTargetKey) shownWhileFirstChosen = true;
    EXPECT_TRUE(shownWhileFirstChosen) << "the hovered card shows its officer";
    EXPECT_TRUE(g_helpTopics.empty()) << "rumour shows no help";
}

// The days row: 120 + twice the road, 30 more unless the pair know each other or the envoy has
// skill 8; scouting asks whether the target knows the envoy.
TEST_F(SakutekiDlg, TheDaysRowCountsTheRoadAndTheAcquaintance) {
    struct SCase {
        K kind;
        bool targetKnows;
        bool envoyKnows;
        int extra;
    };
    const SCase cases[] = {
        {K::kSakuteki, true, false, 0}, {K::kSakuteki, false, true, 30}, {K::kSakuteki, false, false, 30},
        {K::kRyuugen, false, true, 0},  {K::kRyuugen, true, false, 30},  {K::kTouyou, false, true, 0},
        {K::kTouyou, false, false, 30},
    };
    for (const SCase& k : cases) {
        CCmdForceOfficerParam c = Order(k.kind);
        ASSERT_FALSE(c.targetList.empty());
        ASSERT_FALSE(c.envoyList.empty());
        const int target = ReadBushouId(c.targetList.front()->id);
        CBushou* envoyRecord = nullptr;
        for (CBushou* o : c.envoyList)
            if (o != nullptr && GetBushouSkillValue(o, 8) == 0) envoyRecord = o;
        ASSERT_NE(envoyRecord, nullptr);
        const int envoy = ReadBushouId(envoyRecord->id);
        world.Officer(target).SetKnowsBushou(envoy, k.targetKnows);
        envoyRecord->SetKnowsBushou(target, k.envoyKnows);
        c.targetBushouId = target;
        c.envoyId = envoy;
        CCmdForceTouyouDlgBase touyou;
        CCmdForceSakutekiDlgBase sakuteki;
        CCmdForceRyuugenDlgBase ryuugen;
        CCmdForceStratagemDlg& d = k.kind == K::kTouyou     ? static_cast<CCmdForceStratagemDlg&>(touyou)
                                   : k.kind == K::kSakuteki ? static_cast<CCmdForceStratagemDlg&>(sakuteki)
                                                            : static_cast<CCmdForceStratagemDlg&>(ryuugen);
        d.SetCandidate(&c);
        d.Open();
        const int expected = 120 + 2 * GetStratagemRouteLength(target, envoy) + k.extra;
        EXPECT_EQ(d.Days(target, envoy), expected) << d.Look().name << " " << k.targetKnows << k.envoyKnows;
        EXPECT_EQ(std::string(d.previewRows[2].value.text), std::to_string(expected) + "g502") << d.Look().name;
        d.DetachControls();
        d.Close();
        world.Officer(target).SetKnowsBushou(envoy, false);
        envoyRecord->SetKnowsBushou(target, false);
    }
}

// The draw of a pair holds for the 30 days of its period, and the forecast with it.
// The recruiter's cards: a target whom Wei already sends a recruiting letter after carries mark
// 10, an envoy in the forecast mark 1; rumour marks neither.
TEST_F(TouyouDlg, TheCardsMarkTheSoughtTargetsAndTheLikelyEnvoys) {
    for (const K kind : {K::kTouyou, K::kRyuugen}) {
        CCmdForceOfficerParam c = Order(kind);
        c.targetList.clear();
        for (const int id : {W::kLiu, W::kGuan, W::kZhang}) c.targetList.push_back(&world.Officer(id));
        ASSERT_GE(c.envoyList.size(), 2u);
        c.targetBushouId = W::kLiu;
        const int sought = W::kGuan;
        CNinmujou& letter = GetGameData().ninmujous[0];  // a letter of Xuchang, a Wei city
        letter.letterKind = 21;
        letter.SetTargetWord(0, sought);
        CCmdForceTouyouDlgBase recruit;
        CCmdForceRyuugenDlgBase rumour;
        CCmdForceStratagemDlg& d = kind == K::kTouyou ? static_cast<CCmdForceStratagemDlg&>(recruit) : rumour;
        if (kind == K::kTouyou) recruit.SetCandidate(&c);
        else rumour.SetCandidate(&c);
        d.Open();
        const bool marks = kind == K::kTouyou;
        for (const auto& e : d.targetList.entries)
            if (e.mark != 9) {
                EXPECT_EQ(e.mark, marks && e.key == sought ? 10 : -1) << e.key;
            }
        // Opening runs the forecast for the chosen target again: the cards follow its list.
        for (const auto& e : d.officerList.entries) {
            bool listed = false;
            for (const CBushou* l : c.likelyEnvoyList) listed = listed || ReadBushouId(l->id) == e.key;
            EXPECT_EQ(e.mark, marks && listed ? 1 : -1) << e.key;
        }
        d.DetachControls();
        d.Close();
        letter.letterKind = 0xFF;
    }
}

TEST_F(SakutekiDlg, TheForecastHoldsForThePeriodAndTheLikelyColumnFollowsIt) {
    CCmdForceOfficerParam c = Order(K::kSakuteki);
    ASSERT_FALSE(c.targetList.empty());
    c.targetBushouId = ReadBushouId(c.targetList.front()->id);
    const auto drawsOn = [&](int day) {
        world.SetDay(day);
        CCmdForceOfficerParam copy;
        copy.CopyFrom(c);
        copy.PredictSakutekiEnvoys();
        std::vector<int> draws;
        for (const CBushou* o : copy.envoyList) draws.push_back(copy.DrawOf(ReadBushouId(o->id)));
        return draws;
    };
    const std::vector<int> first = drawsOn(90);
    EXPECT_EQ(drawsOn(119), first);
    bool moved = false;
    for (int day = 120; day < 400 && !moved; day += 30) moved = drawsOn(day) != first;
    EXPECT_TRUE(moved) << "a later period draws again";

    world.SetDay(100);
    CCmdForceSakutekiDlgBase d;
    d.SetCandidate(&c);
    d.Open();
    for (const CBushou* o : c.envoyList) {
        int key = -1;
        const std::string text = d.GetParamText(155, o, &key);
        bool likely = false;
        for (const CBushou* l : c.likelyEnvoyList) likely = likely || l == o;
        EXPECT_EQ(key, likely ? 1 : 0);
        EXPECT_EQ(text, likely ? "g996" : "");
    }
    // The forecast envoys lead the strip.
    std::size_t n = 0;
    for (const CBushou* l : c.likelyEnvoyList) {
        ASSERT_LT(n, c.envoyList.size());
        EXPECT_EQ(c.envoyList[n], l);
        ++n;
    }
    d.DetachControls();
    d.Close();
}

// In scenario 54, once its story flag (bit 0x20 of the first byte) is raised, officer 24 speaks of
// officer 635 in the adviser's place: his face, his voice to the player's officer, his words.
// Without the scenario, the flag or that target the adviser speaks as ever.
TEST_F(SakutekiDlg, TheStorysOwnWordsOfOfficer635ReplaceTheAdvisersInScenario54) {
    constexpr int kSpeaker = 24;
    constexpr int kStoryTarget = 635;
    world.AddServing(kSpeaker, W::kWeiMain, W::kXuchang);
    world.AddServing(kStoryTarget, W::kShuMain, W::kXinye);
    struct SCase {
        const char* what;
        int scenario;
        bool flag;
        int target;
        bool story;
    };
    const SCase cases[] = {
        {"the scenario, its flag and the target", 54, true, kStoryTarget, true},
        {"the flag not raised", 54, false, kStoryTarget, false},
        {"another scenario", 53, true, kStoryTarget, false},
        {"another target", 54, true, W::kLiu, false},
    };
    for (const SCase& k : cases) {
        SCOPED_TRACE(k.what);
        world.Game().state.scenarioNo = static_cast<std::uint8_t>(k.scenario);
        world.Game().state.scenarioFlagBits[0] = k.flag ? 0x20 : 0x00;
        CCmdForceOfficerParam c = Order(K::kSakuteki);
        std::vector<CBushou*> targets = c.targetList.ToVector();
        targets.insert(targets.begin(), &world.Officer(kStoryTarget));
        c.targetList.AssignFrom(targets);
        ASSERT_GE(c.advisorId, 0);
        ASSERT_NE(c.advisorId, kSpeaker);
        c.targetBushouId = k.target;
        (void)TakeCallLog();
        StartSoundLog();
        CCmdForceSakutekiDlgBase d;
        d.SetCandidate(&c);
        d.Open();
        std::vector<std::string> voices;
        for (std::string& line : TakeSoundLog())
            if (line.rfind("Voice ", 0) == 0) voices.push_back(line);
        StopSoundLog();
        const std::vector<std::string> words = Recorded("CCmdForceSakutekiDlgBase advice");
        if (k.story) {
            EXPECT_EQ(d.advice.officerId, kSpeaker);
            EXPECT_EQ(voices, (std::vector<std::string>{"Voice 90 24 " + std::to_string(W::kCao)}));
            EXPECT_EQ(words, (std::vector<std::string>{"CCmdForceSakutekiDlgBase advice 10932"}));
        } else {
            EXPECT_EQ(d.advice.officerId, c.advisorId);
            for (const std::string& v : voices) EXPECT_EQ(v.rfind("Voice 90 ", 0), std::string::npos) << v;
            ASSERT_EQ(words.size(), 1u);
            EXPECT_NE(words[0], "CCmdForceSakutekiDlgBase advice 10932");
        }
        d.DetachControls();
        d.Close();
    }
    world.Game().state.scenarioFlagBits[0] = 0;
}

}  // namespace
}  // namespace zorel::test
