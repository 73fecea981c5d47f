// The lesson dialog over the city-work world: the player's officer Pi studies under Xun. The
// student stand-in replaced at open, the two chances, the gain preview with its gauge and the
// ability's rise, the candidate skills, a second choice restoring the first, and OK and cancel
// through scripted input.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "command/lesson_command.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/skill.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/shiji_dlg.h"
#include "rules/bushou_learning.h"
#include "rules/bushou_values.h"
#include "tests/dialogs/city_work_dlg_fixture.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

using W = World;

class ShijiDlg : public CityWorkDlgRunTest {
protected:
    void SetUp() override {
        CityWorkDlgRunTest::SetUp();
        CBushou& pi = world.Officer(W::kPi);
        CBushou& xun = world.Officer(W::kXun);
        Abilities(pi, {50, 50, 50, 50});
        Abilities(xun, {80, 70, 70, 70});
        pi.abilityExp = {10, 20, 30, 40};
        // Pi has no tactic and Xun has one, so by default there is a tactic to learn.
        pi.auxId = 0xFFFF;
        xun.auxId = 3;
        pi.skillLevel.fill(0);
        xun.skillLevel.fill(0);
        // Ability 0's group holds skills 10, 13, 14, 16, 9, 3, 12 and 15: Xun teaches 10 and 3.
        pi.skillLevel[10] = 2;
        // A skill is a candidate when the teacher's level is above the student's: 5 over 2 here
        // and 4 over 1 for skill 3. Skill 13, at 6 for both, must stay out.
        xun.skillLevel[10] = 5;
        pi.skillLevel[3] = 1;
        xun.skillLevel[3] = 4;
        pi.skillLevel[13] = 6;
        xun.skillLevel[13] = 6;
        world.SetIntimacyMark(W::kXun, W::kPi, 90);
    }
    static void Abilities(CBushou& o, std::array<std::uint8_t, 4> a) {
        // Current and base value are set alike, so it makes no difference which of them a rule
        // reads.
        o.ability = a;
        o.baseAbility = a;
    }
    void Open(CCmnAnimeWindowWithFilter<CCmdShijiDlgBase>& dialog) {
        // The dialog keeps a pointer to the fixture's request, and Open already reads and writes
        // it, so the pointer has to be set first.
        dialog.request = &request;
        dialog.Open();
    }
    static std::vector<int> Candidates(const CCmdShijiDlgBase& d) {
        std::vector<int> ids;
        // The candidates point into the game's skill table, so the distance from its start is the
        // skill's id.
        for (const CSkill* s : d.candidates) ids.push_back(static_cast<int>(s - GetGameData().skills.data()));
        return ids;
    }

    // The ability starts at 4, outside the valid 0 to 3, so a choice written by OK is plain to
    // see.
    SShijiRequest request{W::kPi, W::kXun, 4};
};

TEST_F(ShijiDlg, AStudentStandInBecomesThePlayersOfficerEvenOnCancel) {
    // A negative id and two ids too large for an officer must all end as the player's officer.
    for (const int stand : {-1, 1300, 5000}) {
        SCOPED_TRACE(stand);
        request = SShijiRequest{stand, W::kXun, 2};
        CCmnAnimeWindowWithFilter<CCmdShijiDlgBase> dialog;
        Open(dialog);
        EXPECT_EQ(dialog.student, W::kPi);
        EXPECT_TRUE(dialog.hasContent);
        EXPECT_TRUE(dialog.studentIsPlayer);
        EXPECT_EQ(dialog.chosen, kShijiNoAbility);
        EXPECT_FALSE(dialog.buttons.buttons[0].IsEnabled()) << "OK waits for an ability";
        // The input has to be queued before RunModal, which takes its clicks from the script.
        Script(RightClick());
        EXPECT_FALSE(dialog.RunModal());
        dialog.Close();
        EXPECT_EQ(request.actor, W::kPi) << "written back at open";
        EXPECT_EQ(request.kind, 2) << "a cancel leaves the ability";
    }
    // A teacher out of range: no content and no buttons, and the right click still cancels.
    request = SShijiRequest{W::kPi, 1300, 4};
    CCmnAnimeWindowWithFilter<CCmdShijiDlgBase> dialog;
    Open(dialog);
    EXPECT_FALSE(dialog.hasContent);
    Script(RightClick());
    EXPECT_FALSE(dialog.RunModal());
    dialog.Close();
    EXPECT_EQ(g_CmdDlgTop, nullptr);
}

TEST_F(ShijiDlg, TheChancesFollowTheTacticsTheClosenessAndTheDuelException) {
    CBushou& pi = world.Officer(W::kPi);
    CBushou& xun = world.Officer(W::kXun);
    struct Case {
        const char* name;
        std::uint16_t studentTactic, teacherTactic;
        int closeness;
        bool studentUnfit;
        int gap;  // the teacher's ability 1 less his ability 2
        int tactic, skill;
    };
    const int full = GetLearningChance(W::kPi, W::kXun);
    // The expected figures below build on this 90: 40 percent of it is 36 for the tactic and 60
    // percent is 54 for a skill.
    ASSERT_EQ(full, 90);
    // Equal tactics, or none on either side, cost only the tactic chance. An unfit student loses
    // both chances once the teacher's ability 1 exceeds his ability 2 by more than 15; a gap the
    // other way does not count. Closeness 30 and below share one floor, whose 6 and 10 fit a rate
    // of 17.
    for (const Case& c : {
             Case{"different tactics", 0xFFFF, 3, 90, false, 0, 90 * 40 / 100, 90 * 60 / 100},
             Case{"the same tactic", 3, 3, 90, false, 0, 0, 54},
             Case{"neither has one", 0xFFFF, 0xFFFF, 90, false, 0, 0, 54},
             Case{"closeness 30 gives the lowest rate", 0xFFFF, 3, 30, false, 0, 6, 10},
             Case{"closeness below it too", 0xFFFF, 3, -50, false, 0, 6, 10},
             Case{"unfit, a gap of 16", 0xFFFF, 3, 90, true, 16, 0, 0},
             Case{"unfit, a gap of 15", 0xFFFF, 3, 90, true, 15, 36, 54},
             Case{"unfit, the gap the other way", 0xFFFF, 3, 90, true, -20, 36, 54},
             Case{"fit, a gap of 16", 0xFFFF, 3, 90, false, 16, 36, 54},
         }) {
        SCOPED_TRACE(c.name);
        pi.auxId = c.studentTactic;
        xun.auxId = c.teacherTactic;
        world.SetIntimacyMark(W::kXun, W::kPi, c.closeness);
        pi.profileCodeG = c.studentUnfit ? 0 : 1;
        Abilities(xun, {80, static_cast<std::uint8_t>(50 + c.gap), 50, 70});
        // Guards the setup: the rule is tested on effective abilities, and a bonus from elsewhere
        // would shift the gap off its limit.
        ASSERT_EQ(GetBushouEffectiveAbilityById(W::kXun, 1) - GetBushouEffectiveAbilityById(W::kXun, 2), c.gap);
        CCmnAnimeWindowWithFilter<CCmdShijiDlgBase> dialog;
        Open(dialog);
        EXPECT_EQ(dialog.tacticChance, c.tactic);
        EXPECT_EQ(dialog.skillChance, 0) << "no ability chosen yet";
        dialog.SelectAbility(0);
        // The candidates come in the order of the ability's group, which lists 10 before 3, not by
        // number.
        EXPECT_EQ(Candidates(dialog), (std::vector<int>{10, 3}));
        EXPECT_EQ(dialog.skillChance, c.skill);
        dialog.Close();
    }
    // An ability without a skill to raise: no candidate, skill chance 0.
    pi.profileCodeG = 1;
    CCmnAnimeWindowWithFilter<CCmdShijiDlgBase> dialog;
    Open(dialog);
    dialog.SelectAbility(3);
    EXPECT_TRUE(dialog.candidates.empty());
    // The student is fit here, so the 0 comes from the empty candidate list and not from the duel
    // exception.
    EXPECT_EQ(dialog.skillChance, 0);
    dialog.Close();
}

TEST_F(ShijiDlg, TheGainPreviewTheGaugeAndTheRise) {
    CBushou& pi = world.Officer(W::kPi);
    CBushou& xun = world.Officer(W::kXun);
    struct Case {
        const char* name;
        int student, teacher, experience;
        int gain;
        float preview;
        const char* row;  // the ability row's value after the choice; null: unchanged
    };
    // The gain is the teacher's ability less 1.1 times the student's, plus 15: 90 - 44 + 15 = 61
    // for a student at 40. It is at least 5, except at ability 100, where it is 0. The preview
    // shows only what still fits below 100 experience, so 61 on top of 60 gives 0.40, and the
    // ability rises by one point however far the sum goes past 100.
    for (const Case& c : {
             // 50 - 55 + 15 = 10 with 90 experience: the ability rises.
             Case{"experience 90 and gain 10", 50, 50, 90, 10, 0.10f, "51"},
             Case{"experience 89 and gain 10", 50, 50, 89, 10, 0.10f, nullptr},
             Case{"a gain past the hundred", 40, 90, 60, 61, 0.40f, "41"},
             Case{"the least gain", 90, 20, 0, 5, 0.05f, nullptr},
             Case{"ability 100", 100, 100, 0, 0, 0.0f, nullptr},
         }) {
        SCOPED_TRACE(c.name);
        Abilities(pi, {static_cast<std::uint8_t>(c.student), 50, 50, 50});
        Abilities(xun, {static_cast<std::uint8_t>(c.teacher), 70, 70, 70});
        pi.abilityExp[0] = static_cast<std::uint8_t>(c.experience);
        CCmnAnimeWindowWithFilter<CCmdShijiDlgBase> dialog;
        Open(dialog);
        // Copied as a string because the choice may rewrite the row's text in place.
        const std::string before = dialog.rows[3].value.text;
        // The first fraction is the experience already held, the second the part the lesson would
        // add.
        EXPECT_EQ(dialog.gauges[0].fractions[0], static_cast<float>(c.experience) / 100.0f);
        dialog.SelectAbility(0);
        char expected[32] = {};
        FormatSignedParam(expected, sizeof expected, c.gain, false, true);
        EXPECT_STREQ(dialog.texts[10].value.text, expected) << "with the sign, also for 0";
        EXPECT_FLOAT_EQ(dialog.gauges[0].fractions[1], c.preview);
        if (c.row != nullptr) {
            EXPECT_STREQ(dialog.rows[3].value.text, c.row);
            // Colour slot 10 marks a raised ability; 9 is the row's usual colour.
            EXPECT_EQ(dialog.rows[3].value.colourSlot, 10);
        } else {
            EXPECT_EQ(dialog.rows[3].value.text, before);
            EXPECT_EQ(dialog.rows[3].value.colourSlot, 9);
        }
        dialog.Close();
    }
}

TEST_F(ShijiDlg, ASecondChoiceRestoresTheFirstAndTheSameOneChangesNothing) {
    CBushou& pi = world.Officer(W::kPi);
    // The gain is 80 - 55 + 15 = 40, so 95 experience is enough to make ability 0 rise and leave a
    // preview to undo.
    pi.abilityExp[0] = 95;
    CCmnAnimeWindowWithFilter<CCmdShijiDlgBase> dialog;
    Open(dialog);
    const std::string row3 = dialog.rows[3].value.text;
    dialog.SelectAbility(0);
    ASSERT_STRNE(dialog.rows[3].value.text, row3.c_str()) << "ability 0 rises";
    ASSERT_GT(dialog.gauges[0].fractions[1], 0.0f);
    // An odd count of updates gives the pulse a value that a restart would visibly lose.
    for (int i = 0; i < 17; ++i) dialog.Update();
    EXPECT_EQ(dialog.pulse, 17);
    dialog.SelectAbility(0);
    EXPECT_EQ(dialog.pulse, 17) << "the same ability again changes nothing";
    dialog.SelectAbility(7);
    EXPECT_EQ(dialog.chosen, 0) << "nor does one above 3";
    dialog.SelectAbility(1);
    // The new choice must first undo ability 0's row, colour, gain text and gauge, or two
    // abilities would show a preview at once.
    EXPECT_EQ(dialog.chosen, 1);
    EXPECT_EQ(dialog.rows[3].value.text, row3);
    EXPECT_EQ(dialog.rows[3].value.colourSlot, 9);
    EXPECT_STREQ(dialog.texts[10].value.text, "");
    EXPECT_EQ(dialog.gauges[0].fractions[1], 0.0f);
    EXPECT_EQ(dialog.pulse, 0) << "the pulse starts again";
    EXPECT_TRUE(dialog.candidates.empty()) << "ability 1's group holds nothing to raise";
    // OK needs only a chosen ability; an empty candidate list does not disable it.
    EXPECT_TRUE(dialog.buttons.buttons[0].IsEnabled());
    dialog.Close();
}

TEST_F(ShijiDlg, OkWritesTheClickedAbilityAndTheSkillBalloonFollowsTheHover) {
    CCmnAnimeWindowWithFilter<CCmdShijiDlgBase> dialog;
    Open(dialog);
    // A click on OK before a choice ends nothing; then the third switch and OK.
    std::vector<PopupPass> passes = Then(Then(ClickOn(dialog.buttons.buttons[0]), ClickOn(*dialog.abilities.buttons[2])),
                                         ClickOn(dialog.buttons.buttons[0]));
    Script(passes);
    EXPECT_TRUE(dialog.RunModal());
    EXPECT_EQ(dialog.chosen, 2);
    EXPECT_EQ(request.kind, 2);

    // The pointer over the teacher's cell of skill 7: the balloon stands above its left edge.
    const SViewRect cell = dialog.teacherHover[7].GetAbsoluteRect();
    // Sets the hover by hand and updates the balloon directly, because the modal loop has already
    // ended.
    GetWindowLayers().hovered = &dialog.teacherHover[7];
    dialog.UpdateSkillBalloon();
    EXPECT_TRUE(dialog.balloon.IsVisible());
    EXPECT_EQ(dialog.balloon.skillId, 7);
    EXPECT_EQ(dialog.balloon.x, cell.x);
    EXPECT_EQ(dialog.balloon.y, cell.y - dialog.balloon.height);
    // Clears the hover while the dialog still exists; the layers would otherwise keep a pointer to
    // a cell that is gone.
    GetWindowLayers().hovered = nullptr;
    dialog.UpdateSkillBalloon();
    EXPECT_FALSE(dialog.balloon.IsVisible());
    dialog.Close();
    EXPECT_EQ(g_CmdDlgTop, nullptr);
}

}  // namespace
}  // namespace zorel::test
