// The surrender advice's dialog run by scripted input over the standard world with Cao, Wei's
// ruler, as the player: the grade and merit rules; the force taken on the map, the adviser's words
// set once per force, an envoy's card and OK with his draw; a single force, where a right click
// ends the command.
#include <gtest/gtest.h>

#include <array>

#include <string>
#include <vector>

#include "command/envoy_commands.h"
#include "data/game.h"
#include "dialogs/envoy_dlg.h"
#include "text/columns/force_columns.h"
#include "rules/record_ids.h"
#include "tests/dialogs/force_dlg_fixture.h"

namespace zorel::test {
namespace {

using W = World;

TEST(KankokuDlgRules, TheGradeSwitchesAt70And90And100PerCentAndTheMeritFallsWithTheScore) {
    struct SCase {
        int value;
        int grade;
    };
    const SCase grades[] = {{0, 1775},    {3499, 1775}, {3500, 1774}, {4499, 1774},
                            {4500, 1773}, {4999, 1773}, {5000, 1772}, {6500, 1772}};
    for (const SCase& c : grades) EXPECT_EQ(GetKankokuGradeText(c.value), c.grade) << c.value;
    struct SMerit {
        int value;
        int merit;
    };
    const SMerit merits[] = {{0, 4400}, {5000, 2200}, {6500, 1540}};
    for (const SMerit& m : merits) EXPECT_EQ(GetGaikouMerit(35, m.value), m.merit) << m.value;
}

class KankokuDlg : public ForceDlgRunTest {
protected:
    KankokuDlg() : ForceDlgRunTest({{11217, 11264}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        world.SetPlayer(W::kCao);
        InstallEnvoyDialogDouble(nullptr);
        InstallOrderCityChoiceDouble([this](const std::vector<CCity*>& cities, int current, int kind, int, int) {
            kinds.push_back(kind);
            currents.push_back(current);
            (void)cities;
            if (picks.empty()) return -1;
            const int city = picks.front();
            picks.erase(picks.begin());
            return city;
        });
    }
    void TearDown() override {
        InstallOrderCityChoiceDouble(nullptr);
        ForceDlgRunTest::TearDown();
    }

    // Cao's advice as the menu hands it to the driver; Shu's Xinye is offered when the rules of
    // the standard world offer no force.
    CCmdKankokuExec Advice() {
        CCmdKankokuExec exec;
        exec.actorId = W::kCao;
        exec.Init();
        if (exec.forceList.empty()) {
            exec.forceList.push_back(&world.Force(W::kShu));
            exec.forceCityList.push_back(&world.City(W::kXinye));
            exec.forceCount = 1;
        }
        return exec;
    }

    struct SPoints {
        std::vector<PopupPass> firstCard, ok;
    };
    SPoints Probe(const CCmdKankokuExec& c) {
        CCmdKankokuExec copy;
        copy.CopyFrom(c);
        copy.step = 1;
        SetDiplomacyTarget(copy, W::kShu);
        CCmdKankokuDlgBase probe;
        probe.SetCandidate(&copy);
        probe.Open();
        SPoints s;
        s.firstCard = ClickOn(probe.officerList.buttons[CDevOrderOfficerList::kFirstShown]);
        s.ok = ClickOn(probe.buttonSet.buttons[0]);
        probe.DetachControls();
        probe.Close();
        (void)Recorded("");
        return s;
    }

    std::vector<int> picks, kinds, currents;
};

// The advice's second half of the target rows: the soldiers' ratio, the target ruler's influence
// and the rulers' ratio (past 10000 the number 10000 with the mark of more; nothing to divide by
// reads as 30000, so it shows that way too), and the force that shelters the protected officer.
TEST_F(KankokuDlg, TheTargetRowsWeighSoldiersInfluenceAndWhoHoldsTheProtectedOfficer) {
    for (const int city : {W::kXuchang, W::kChenliu, W::kPuyang, W::kXinye, W::kLuoyang}) {
        CCity& c = world.City(city);
        c.heiJinkou = c.fushouhei = 0;
    }
    const std::string wei = GetForceColumnValue(8, &world.Force(W::kWei), nullptr, -1);
    struct Case {
        const char* name;
        int weiSoldiers, shuSoldiers, caoInfluence, liuInfluence, protectedHome;
        std::array<const char*, 4> rows;  // 1768, 903, 1769, 1770
    } cases[] = {
        {"a quarter of the soldiers, half again the influence, nobody protected", 5000, 20000, 300, 200, -1,
         {"25g956", "200", "150g956", "g648"}},
        {"nothing to divide by, the protected officer at home in Wei", 5000, 0, 300, 0, W::kXuchang,
         {"10000g956g1776", "0", "10000g956g1776", nullptr}},
        {"more than a hundredfold", 60000, 500, 40000, 300, W::kLuoyang,
         {"10000g956g1776", "300", "10000g956g1776", "g648"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.City(W::kXuchang).heiJinkou = c.weiSoldiers;
        world.City(W::kXinye).heiJinkou = c.shuSoldiers;
        world.Officer(W::kCao).intimacyTotal = static_cast<std::uint16_t>(c.caoInfluence);
        world.Officer(W::kLiu).intimacyTotal = static_cast<std::uint16_t>(c.liuInfluence);
        world.Officer(W::kWander).cityId = static_cast<std::uint8_t>(c.protectedHome < 0 ? W::kLuoyang : c.protectedHome);
        GetGameData().state.specialOfficerId = static_cast<std::uint16_t>(c.protectedHome < 0 ? 0xFFFF : W::kWander);
        CCmdKankokuExec copy;
        copy.CopyFrom(Advice());
        copy.step = 1;
        SetDiplomacyTarget(copy, W::kShu);
        CCmdKankokuDlgBase d;
        d.SetCandidate(&copy);
        d.Open();
        for (std::size_t i = 0; i < 4; ++i) {
            const CKoumokuParamString& row = d.targetRows[4 + i];
            EXPECT_TRUE(row.IsVisible()) << i;
            EXPECT_EQ(std::string(row.value.text != nullptr ? row.value.text : ""),
                      c.rows[i] != nullptr ? std::string(c.rows[i]) : wei)
                << i;
        }
        d.DetachControls();
        d.Close();
    }
    GetGameData().state.specialOfficerId = 0xFFFF;
}

TEST_F(KankokuDlg, TheForceOnTheMapThenAnEnvoysCardLeadToOkWithHisDraw) {
    CCmdKankokuExec exec = Advice();
    ASSERT_EQ(exec.mode, 8);
    ASSERT_FALSE(exec.envoyList.empty());
    const SPoints at = Probe(exec);
    picks = {W::kXinye};
    std::vector<int> steps;
    EXPECT_TRUE(RunScripted<CCmdKankokuDlgBase>(exec, Then(at.firstCard, at.ok), [&steps](CCmdKankokuDlgBase& d) {
        steps.push_back(d.Step());
    }));
    EXPECT_EQ(kinds, (std::vector<int>{22})) << "the advice's selection kind";
    EXPECT_EQ(exec.targetForceId, W::kShu);
    ASSERT_GE(exec.envoyId, 0);
    // The draw is the chosen envoy's own.
    std::size_t n = 0;
    while (n < exec.envoyList.size() && ReadBushouId(exec.envoyList[n]->id) != exec.envoyId) ++n;
    ASSERT_LT(n, exec.envoyDrawList.size());
    EXPECT_EQ(exec.envoyDraw, exec.envoyDrawList[n]);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 1);
    EXPECT_EQ(steps.back(), 2);
    const std::vector<std::string> advice = Recorded("CCmdKankokuDlgBase advice");
    ASSERT_EQ(advice.size(), 1u);
    EXPECT_TRUE(advice[0] == "CCmdKankokuDlgBase advice 11258" || advice[0] == "CCmdKankokuDlgBase advice 11264" ||
                advice[0] == "CCmdKankokuDlgBase advice 11260" || advice[0] == "CCmdKankokuDlgBase advice 11262")
        << advice[0];
}

TEST_F(KankokuDlg, WithOneForceARightClickEndsTheCommandAndTheSameForceSpeaksOnce) {
    CCmdKankokuExec exec = Advice();
    ASSERT_EQ(exec.forceCount, 1);
    picks = {W::kXinye};
    EXPECT_FALSE(RunScripted<CCmdKankokuDlgBase>(exec, RightClick()));
    EXPECT_EQ(Recorded("CCmdKankokuDlgBase advice").size(), 1u);

    // Two forces: back to the map, the same force again keeps his words.
    CCmdKankokuExec again = Advice();
    if (again.forceList.size() < 2) again.forceList.push_back(&world.Force(2));
    again.Refresh();
    ASSERT_EQ(again.forceCount, 2);
    picks = {W::kXinye, W::kXinye};
    currents.clear();
    EXPECT_FALSE(RunScripted<CCmdKankokuDlgBase>(again, Then(RightClick(), RightClick())));
    ASSERT_GE(currents.size(), 2u);
    EXPECT_EQ(currents[1], W::kXinye) << "back on the map the force stands chosen";
    EXPECT_EQ(Recorded("CCmdKankokuDlgBase advice").size(), 1u) << "his words once per force";
}

}  // namespace
}  // namespace zorel::test
