// The relationship screen's panels: the header and its stop without a force,
// the balloon's rows (no focused officer, intimacy caps, a name or text that
// looks like a format), the speech bubble's bursts, the shortcut states, the
// legend's cells, the screen bars and the cut-in backdrop.
#include "ui/sprites/social_panel_painters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/screen_settings.h"
#include "data/kizuna.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/ui/bare_stations.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace zorel::test {
namespace {

using W = World;

// Each test draws a panel into a plain struct of prims and reads back sprites, texts, colours and
// boxes, so no picture is rendered. The fixture lays placeholder texts over the rules world, and
// its sprite stations stand in for the loaded ones. Most tests draw several times into one struct,
// so a later draw must also hide or overwrite what an earlier one left there.
class SocialPanelTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        // The null game text keeps the numbered placeholders, so a panel that reads the wrong row
        // shows a different string and the comparison fails.
        Attach("toward %s", nullptr);
        // Xun and Dian have no family tie: a bond between them is only the one a
        // test gives.
        world.Game().kizunas[12].id = 12;
        // Grade 2 against grade 0 below: the balloon shows the grade plus one, and the two grades
        // have different intimacy caps.
        world.Game().kizunas[12].bondGrade = 2;
        world.Game().kizunas[13].id = 13;
        world.Game().kizunas[13].bondGrade = 0;
    }
    void TearDown() override {
        ReleaseTextTables();
        RulesMessageTest::TearDown();
    }

    // Placeholder texts, system text 702 as given, 703 "%s toward"; every game
    // text (and so every name part) the given one when there is one.
    void Attach(const char* row702, const char* gameText) {
        // SetUp has already attached a set by the time a test calls this again with its own texts,
        // so the old tables go first.
        ReleaseTextTables();
        std::vector<std::string> tables[3];
        const int counts[3] = {kGameTextCount, kSystemTextCount, kMapScreenTextCount};
        for (int t = 0; t < 3; ++t)
            for (int i = 0; i < counts[t]; ++i) {
                // Table and row number make up the text: system text 704 reads "t1.704". Only
                // table 0, the game texts, can be replaced as a whole by gameText.
                tables[t].push_back(t == 0 && gameText != nullptr ? gameText
                                                                  : "t" + std::to_string(t) + "." + std::to_string(i));
            }
        // These two rows are written after the fill, which would otherwise overwrite them with
        // placeholders.
        tables[1][702] = row702;
        tables[1][703] = "%s toward";
        std::string image;
        // A failed ASSERT in this helper leaves the helper alone; the test that called it runs on
        // with its failure recorded.
        ASSERT_TRUE(databuild::TextContainerImage(tables[0], tables[1], tables[2], &image));
        ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
    }

    // As a member this is built before SetUp and destroyed after TearDown, anew for each test. The
    // tests that set g_RscStationTable to null do so near their end, because they do not put it
    // back themselves.
    ScopedBareStations stations;
};

// Returning a std::string makes the checks compare characters and not addresses.
std::string Sys(int n) { return GetSystemText(n); }

TEST_F(SocialPanelTest, TheHeaderShowsTheOfficerAndStopsAfterTheFlagWithoutAForce) {
    SSocialHeaderPrims p;
    Rec(W::kXun)->intimacyTotal = 4321;
    DrawSocialHeader(&p, W::kXun, {100.0f, 50.0f});
    EXPECT_TRUE(ShowsSprite(p.back, 1953));
    // The back lies 22 below the given position: 50 + 22 = 72.
    EXPECT_FLOAT_EQ(p.back.top, 72.0f);
    EXPECT_FALSE(p.flag.flag.IsHidden());
    EXPECT_EQ(p.name.text, Rec(W::kXun)->GetFullName());
    EXPECT_EQ(p.name.colour, 7);
    EXPECT_EQ(p.totalLabel.text, Sys(699));
    EXPECT_EQ(p.totalLabel.colour, 6);
    EXPECT_EQ(p.total.text, "4321");
    EXPECT_FALSE(p.city.prim.IsHidden());

    // The corps stays but its force id changes, which is the case that stops the header after the
    // flag. The earlier draw showed the name, total and city, so this one has to hide them.
    world.Corps(W::kWeiMain).forceId = 60;
    DrawSocialHeader(&p, W::kXun, {100.0f, 50.0f});
    EXPECT_FALSE(p.flag.flag.IsHidden()) << "the flag step still runs";
    EXPECT_TRUE(p.name.prim.IsHidden() && p.total.prim.IsHidden() && p.city.prim.IsHidden());
    // Put back before the next case, so that the missing corps is tested by itself.
    world.Corps(W::kWeiMain).forceId = W::kWei;

    // A missing corps takes another way than a missing force: the flag goes and the drawing
    // carries on to the texts.
    Rec(W::kXun)->gundanId = 120;
    DrawSocialHeader(&p, W::kXun, {100.0f, 50.0f});
    EXPECT_TRUE(p.flag.flag.IsHidden()) << "no corps, no flag";
    EXPECT_FALSE(p.name.prim.IsHidden()) << "but the texts still show";
    Rec(W::kXun)->gundanId = W::kWeiMain;

    // With an id that gives no officer even the back is hidden, unlike in the two cases above.
    DrawSocialHeader(&p, 1300, {100.0f, 50.0f});
    EXPECT_TRUE(p.back.IsHidden() && p.name.prim.IsHidden());
}

TEST_F(SocialPanelTest, WithoutAFocusedOfficerTheRowsShowTheNoneTexts) {
    SSocialBalloonPrims p;
    // The arguments after the prims are the officer shown, the focused officer (-1 for none) and
    // the viewer. Whether he is known is asked of the viewer's record, so it does not depend on
    // the focus.
    DrawSocialBalloon(&p, W::kXun, -1, W::kCao, {0.0f, 0.0f});
    EXPECT_EQ(p.texts[kBalloonTowardLabel].text, Sys(710));
    EXPECT_EQ(p.texts[kBalloonToward].text, Sys(704));
    EXPECT_EQ(p.texts[kBalloonFromLabel].text, Sys(710));
    EXPECT_EQ(p.texts[kBalloonFrom].text, Sys(704));
    EXPECT_EQ(p.texts[kBalloonBond].text, Sys(704));
    EXPECT_EQ(p.texts[kBalloonBondKind].text, Sys(704));
    EXPECT_EQ(p.texts[kBalloonKnown].text, Sys(1234)) << "the viewer does not know him";
    Rec(W::kCao)->SetKnowsBushou(W::kXun, true);
    // Focus on the shown officer himself splits the row: the label names him as it would anyone
    // else, while the value falls back to the text for none.
    DrawSocialBalloon(&p, W::kXun, W::kXun, W::kCao, {0.0f, 0.0f});
    EXPECT_EQ(p.texts[kBalloonKnown].text, Sys(1235));
    EXPECT_EQ(p.texts[kBalloonTowardLabel].text, std::string("toward ") + Rec(W::kXun)->GetFullName());
    EXPECT_EQ(p.texts[kBalloonToward].text, Sys(704)) << "focused on himself";
    // When viewer and shown officer are the same, the known row gives neither 1234 nor 1235,
    // whatever the record says about himself.
    DrawSocialBalloon(&p, W::kXun, -1, W::kXun, {0.0f, 0.0f});
    EXPECT_EQ(p.texts[kBalloonKnown].text, Sys(704)) << "the viewer himself";
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(ShowsSprite(p.timerMarks[i], 1936)) << "no player timer runs";
        EXPECT_EQ(p.texts[kBalloonTimer0 + i].text, Sys(882 + i));
        EXPECT_EQ(p.texts[kBalloonTimer0 + i].colour, 12);
    }
    // The panel was drawn at (0, 0), so these numbers are the marks' offsets within it.
    EXPECT_FLOAT_EQ(p.timerMarks[1].left, 120.0f);
    EXPECT_FLOAT_EQ(p.timerMarks[2].top, 238.0f);
}

TEST_F(SocialPanelTest, TheIntimacyCapDependsOnTheBond) {
    SSocialBalloonPrims p;
    // The two directions are stored apart. Xun's 80 towards Dian fills the toward row and Dian's
    // 79 fills the from row, which puts one value on the cap and the other just below it.
    world.SetIntimacyMark(W::kXun, W::kDian, 80);
    world.SetIntimacyMark(W::kDian, W::kXun, 79);
    DrawSocialBalloon(&p, W::kXun, W::kDian, W::kCao, {0.0f, 0.0f});
    EXPECT_EQ(p.texts[kBalloonToward].text, "80");
    EXPECT_EQ(p.texts[kBalloonToward].colour, 1) << "80 is the cap without a bond";
    EXPECT_EQ(p.texts[kBalloonTowardLabel].colour, 1);
    EXPECT_EQ(p.texts[kBalloonFrom].text, "79");
    EXPECT_EQ(p.texts[kBalloonFrom].colour, 7);
    EXPECT_EQ(p.texts[kBalloonFromLabel].colour, 6);
    EXPECT_EQ(p.texts[kBalloonFromLabel].text, std::string(Rec(W::kDian)->GetFullName()) + " toward");

    // Bond 12 has grade 2, so the same 80 drops back to the normal colour 7, and the kind row
    // shows 2 + 1 = 3.
    world.SetBond(W::kXun, 0, W::kDian, 12);
    DrawSocialBalloon(&p, W::kXun, W::kDian, W::kCao, {0.0f, 0.0f});
    EXPECT_EQ(p.texts[kBalloonToward].colour, 7) << "80 is below the cap with a bond";
    EXPECT_EQ(p.texts[kBalloonBond].text, world.Game().kizunas[12].GetName());
    EXPECT_EQ(p.texts[kBalloonBondKind].text, "3");

    // Bond 13 has grade 0, whose cap is 90: above the 80 without a bond and below the cap of grade
    // 2.
    world.SetBond(W::kXun, 0, W::kDian, 13);
    world.SetIntimacyMark(W::kXun, W::kDian, 90);
    DrawSocialBalloon(&p, W::kXun, W::kDian, W::kCao, {0.0f, 0.0f});
    EXPECT_EQ(p.texts[kBalloonToward].colour, 1) << "90 caps a bond of kind 0";
    // The mark stays at 90 and the bond alone changes, so the colour change can come only from the
    // grade.
    world.SetBond(W::kXun, 0, W::kDian, 12);
    DrawSocialBalloon(&p, W::kXun, W::kDian, W::kCao, {0.0f, 0.0f});
    EXPECT_EQ(p.texts[kBalloonToward].colour, 7);
    world.SetIntimacyMark(W::kXun, W::kDian, 100);
    DrawSocialBalloon(&p, W::kXun, W::kDian, W::kCao, {0.0f, 0.0f});
    EXPECT_EQ(p.texts[kBalloonToward].colour, 1) << "100 always";
}

TEST_F(SocialPanelTest, ANameOrARowThatLooksLikeAFormatIsShownAsItStands) {
    // Just the first %s of the row may be replaced. Used as a real format, the row would read
    // arguments nobody passed, and %n would write through one; the name, built from game texts,
    // brings further specifiers of its own.
    Attach("%s %d %n %s", "%s%n%d");
    SSocialBalloonPrims p;
    DrawSocialBalloon(&p, W::kXun, W::kDian, W::kCao, {0.0f, 0.0f});
    const std::string name = Rec(W::kDian)->GetFullName();
    // This guards the test itself: if the name held no "%n", the check below would pass without
    // trying the hard case.
    ASSERT_NE(name.find("%n"), std::string::npos);
    EXPECT_EQ(p.texts[kBalloonTowardLabel].text, name + " %d %n %s");
}

TEST_F(SocialPanelTest, TheBalloonsAbilitiesSkillAndWithoutStations) {
    SSocialBalloonPrims p;
    // 255 stands for no skill here and gives plate 266 with colour 12; code 4 further down gives
    // plate 261 with colour 7.
    Rec(W::kXun)->profileCodeD = 255;
    DrawSocialBalloon(&p, W::kXun, -1, W::kCao, {10.0f, 20.0f});
    EXPECT_FALSE(p.back.frame.IsHidden());
    EXPECT_TRUE(p.back.glass.IsHidden());
    EXPECT_EQ(p.texts[kBalloonAbility0].text, std::to_string(std::clamp(Rec(W::kXun)->GetAbility(0), 1, 100)));
    EXPECT_EQ(p.texts[kBalloonSkill].colour, 12);
    EXPECT_TRUE(ShowsSprite(p.skillPlate, 266));
    // Offsets from the panel at (10, 20): 10 + 128 = 138 for the plate and 20 + 182 = 202 for the
    // separator.
    EXPECT_FLOAT_EQ(p.skillPlate.left, 138.0f);
    EXPECT_FLOAT_EQ(p.separator.top, 202.0f);
    Rec(W::kXun)->profileCodeD = 4;
    DrawSocialBalloon(&p, W::kXun, -1, W::kCao, {10.0f, 20.0f});
    EXPECT_TRUE(ShowsSprite(p.skillPlate, 261));
    EXPECT_EQ(p.texts[kBalloonSkill].colour, 7);
    // Everything was visible after the last draw, so the hidden prims show that a draw without
    // stations clears the panel, its texts included.
    g_RscStationTable = nullptr;
    DrawSocialBalloon(&p, W::kXun, -1, W::kCao, {10.0f, 20.0f});
    EXPECT_TRUE(p.back.frame.IsHidden() && p.skillPlate.IsHidden() && p.timerMarks[0].IsHidden());
    EXPECT_TRUE(p.texts[kBalloonName].prim.IsHidden());
}

TEST_F(SocialPanelTest, TheSpeechBubblesBursts) {
    SSocialFukidashiPrims p;
    DrawSocialFukidashi(&p, "hm", false, 30, {10.0f, 10.0f});
    // The bubble is 208 wide without the icon and 238 with it, 30 more.
    EXPECT_FLOAT_EQ(p.bubble.right - p.bubble.left, 208.0f);
    EXPECT_TRUE(p.icon.IsHidden() && p.bursts[0].IsHidden() && p.bursts[1].IsHidden());
    EXPECT_EQ(p.text.text, "hm");
    EXPECT_EQ(p.text.colour, 9);

    DrawSocialFukidashi(&p, "hm", true, 31, {10.0f, 10.0f});
    EXPECT_FLOAT_EQ(p.bubble.right - p.bubble.left, 238.0f);
    EXPECT_TRUE(ShowsSprite(p.icon, 1982));
    const float pi = std::numbers::pi_v<float>;
    // The first burst starts at count 12 and runs for 38, so count 31 is step 31 - 12 = 19, half
    // way. The scale is (1 - cos 45°) * 1.5, about 0.44, which makes the 96 wide sprite about 42
    // wide.
    const float s1 = (1.0f - std::cos(19.0f / 38.0f * pi / 2.0f)) * 1.5f;
    EXPECT_NEAR(p.bursts[0].right - p.bursts[0].left, 96.0f * s1, 1e-3f);
    // The burst grows about a fixed centre, 17 right of the bubble's position: 10 + 17 = 27.
    EXPECT_NEAR((p.bursts[0].left + p.bursts[0].right) / 2.0f, 27.0f, 1e-3f);
    // The alpha falls in whole numbers: 255 * 19 / 38 is 127, and 255 - 127 = 128.
    EXPECT_EQ(p.bursts[0].colour >> 24, 128u);
    // The second burst starts at count 0 and runs for 40, so it is at step 31: 255 * 31 / 40 is
    // 197, which leaves alpha 58.
    const float s2 = (1.0f - std::cos(31.0f / 40.0f * pi / 2.0f)) * 1.5f;
    EXPECT_NEAR(p.bursts[1].right - p.bursts[1].left, 96.0f * s2, 1e-3f);
    EXPECT_EQ(p.bursts[1].colour >> 24, 58u);
    EXPECT_EQ(p.bursts[1].BlendIndex(), kBlendAdditive);

    // This relies on the draw at count 31 having filled the same struct: 128 is the alpha left
    // from there, not one worked out for count 5.
    DrawSocialFukidashi(&p, "hm", true, 5, {10.0f, 10.0f});
    EXPECT_EQ(p.bursts[0].colour >> 24, 128u) << "below 12 the first copy is left as it was";
    // At 55 both bursts are over, the first since 50 and the second since 40.
    DrawSocialFukidashi(&p, "hm", true, 55, {10.0f, 10.0f});
    EXPECT_TRUE(p.bursts[0].IsHidden() && p.bursts[1].IsHidden());
    // Count 80 behaves as step 20 of a new round, which fits a cycle of 60, and the second burst
    // has to be shown again after being hidden at 55.
    DrawSocialFukidashi(&p, "hm", true, 80, {10.0f, 10.0f});
    EXPECT_FALSE(p.bursts[1].IsHidden());
    EXPECT_EQ(p.bursts[1].colour >> 24, static_cast<std::uint32_t>(255 - 255 * 20 / 40));
}

TEST_F(SocialPanelTest, ShortcutStatesPickTheColumnAndThePortraitsShade) {
    EXPECT_EQ(GetSocialShortcutColumn(5), 1);
    EXPECT_EQ(GetSocialShortcutColumn(4), 0);
    EXPECT_EQ(GetSocialShortcutColumn(3), 0);
    EXPECT_EQ(GetSocialShortcutColumn(2), 2);
    // A state without a column of its own falls back to column 0.
    EXPECT_EQ(GetSocialShortcutColumn(9), 0);
    SSocialShortcutPrims p;
    DrawSocialShortcut(&p, 0, W::kXun, 5, {50.0f, 60.0f});
    EXPECT_TRUE(ShowsSprite(p.base, 1974));
    EXPECT_TRUE(ShowsSprite(p.state, 1969));
    // State 5 halves the portrait's red, green and blue and keeps it opaque; state 4 below draws
    // it at full brightness.
    EXPECT_EQ(p.portrait.colour, 0xFF7F7F7Fu);
    EXPECT_TRUE(ShowsSprite(p.mask, 1972));
    EXPECT_FLOAT_EQ(p.mask.right - p.mask.left, 32.0f);
    EXPECT_TRUE(p.number.prim.IsHidden());
    DrawSocialShortcut(&p, 0, W::kXun, 4, {50.0f, 60.0f});
    EXPECT_TRUE(ShowsSprite(p.state, 1968));
    EXPECT_EQ(p.portrait.colour, 0xFFFFFFFFu);

    // The same officer becomes the player's, which changes the base from 1974 to 1975.
    world.SetPlayer(W::kXun);
    DrawSocialShortcut(&p, 0, W::kXun, 2, {50.0f, 60.0f});
    EXPECT_TRUE(ShowsSprite(p.base, 1975));
    EXPECT_TRUE(ShowsSprite(p.state, 1978));
    EXPECT_FLOAT_EQ(p.mask.right - p.mask.left, 48.0f);

    // Slots count from 0 and the number shown from 1, so slot 2 shows "3". The number takes the
    // place of the portrait when there is no officer.
    DrawSocialShortcut(&p, 2, 1300, 0, {50.0f, 60.0f});
    EXPECT_TRUE(p.portrait.IsHidden() && p.mask.IsHidden());
    EXPECT_EQ(p.number.text, "3");
}

TEST_F(SocialPanelTest, TheLegendsCells) {
    // Cells 23 and 24 are both six steps of 24 down but start from different tops, 68 and 62, so
    // they end at 212 and 206.
    EXPECT_FLOAT_EQ(g_SocialLegendCells[23].y, 68.0f + 24.0f * 6.0f);
    EXPECT_FLOAT_EQ(g_SocialLegendCells[24].y, 62.0f + 24.0f * 6.0f);
    EXPECT_FLOAT_EQ(g_SocialLegendCells[31].x, 98.0f);
    SSocialLegendPrims p;
    DrawSocialLegend(&p, {300.0f, 100.0f});
    // The balloon numbers its timer texts straight on from 882, so its third is 884. The legend's
    // order differs, and one index cannot serve both lists.
    EXPECT_EQ(p.timerLabels[2].text, Sys(885)) << "the third label is 885";
    EXPECT_TRUE(ShowsSprite(p.timerIcons[2], 1988));
    EXPECT_FLOAT_EQ(p.timerIcons[2].left, 348.0f);
    EXPECT_FLOAT_EQ(p.timerIcons[2].top, 129.0f);
    EXPECT_TRUE(ShowsSprite(p.linkSamples[6], 1957));
    EXPECT_FLOAT_EQ(p.linkSamples[6].top, 100.0f + 206.0f);
    EXPECT_EQ(p.linkSamples[6].BlendIndex(), kBlendAdditive);
    EXPECT_EQ(p.linkLabels[3].text, Sys(1459));
    // The base and its three marks are layers of one picture, so all four share a corner: 300 + 62
    // and 100 + 266.
    for (const CPrimSprt* m : {&p.markBase, &p.marks[0], &p.marks[1], &p.marks[2]}) {
        EXPECT_FLOAT_EQ(m->left, 362.0f);
        EXPECT_FLOAT_EQ(m->top, 366.0f);
    }
    EXPECT_TRUE(ShowsSprite(p.marks[1], 1930));
    EXPECT_FLOAT_EQ(p.separators[1].top, 337.0f);
    EXPECT_EQ(p.markLabels[1].text, Sys(897));
}

TEST_F(SocialPanelTest, TheScreenBarsAndTheCutInBackdrop) {
    const auto w = static_cast<float>(GetScreenWidth());
    const auto h = static_cast<float>(GetScreenHeight());
    SSocialScreenBarPrims bars;
    SetSocialScreenBars(&bars);
    EXPECT_TRUE(ShowsSprite(bars.bottom, 1946));
    EXPECT_FLOAT_EQ(bars.bottom.top, h - 120.0f);
    EXPECT_FLOAT_EQ(bars.bottom.right, w);
    EXPECT_TRUE(ShowsSprite(bars.top, 1947));
    EXPECT_FLOAT_EQ(bars.top.top, 0.0f);
    CPrimSprt back;
    // Hidden beforehand, so the setter has to show the prim itself.
    back.SetHidden(true);
    SetCutInScreenBack(&back, 0.25f);
    EXPECT_TRUE(ShowsSprite(back, 1937));
    EXPECT_FLOAT_EQ(back.right, w);
    EXPECT_FLOAT_EQ(back.bottom, h);
    EXPECT_FLOAT_EQ(back.depth, 0.25f);
    // The prims are visible from the calls above, so both setters must hide them when the table is
    // gone.
    g_RscStationTable = nullptr;
    SetCutInScreenBack(&back, 0.25f);
    SetSocialScreenBars(&bars);
    EXPECT_TRUE(back.IsHidden() && bars.top.IsHidden() && bars.bottom.IsHidden());
}

}  // namespace
}  // namespace zorel::test
