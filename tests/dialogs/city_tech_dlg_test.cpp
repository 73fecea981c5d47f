// The city-technology dialog run by scripted input over the city-work world (the player's officer
// Pi in Xuchang): a selectable technology confirmed or turned down, the right click of the
// governor and of another officer, the buttons that cannot be chosen, and the balloon's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "app/screen_settings.h"
#include "data/game.h"
#include "dialogs/city_tech_dlg.h"
#include "tests/dialogs/city_work_dlg_fixture.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/anime_window.h"

namespace zorel::test {
namespace {

using W = World;

std::deque<bool>& TechDlgAnswers() {
    static std::deque<bool> answers;
    return answers;
}
std::vector<std::string>& TechDlgQuestions() {
    static std::vector<std::string> asked;
    return asked;
}
bool AnswerTechDlg(const char* text) {
    TechDlgQuestions().push_back(text != nullptr ? text : "");
    if (TechDlgAnswers().empty()) return false;
    const bool yes = TechDlgAnswers().front();
    TechDlgAnswers().pop_front();
    return yes;
}

class CityTechDlg : public CityWorkDlgRunTest {
protected:
    void SetUp() override {
        CityWorkDlgRunTest::SetUp();
        InstallYesNoBoxDouble(&AnswerTechDlg);
        ReleaseMessageSet();
        LoadTestMessages({{10362, "PICK"}, {10366, "CONFIRM"}, {10367, "LEAVE"}});
        TechDlgAnswers().clear();
        TechDlgQuestions().clear();
        for (std::size_t t = 0; t < CCityTech::kCount; ++t) world.Game().cityTechs[t].id = static_cast<std::uint8_t>(t);
    }
    // Xuchang's slots 0-3 done, 4-7 open to choose (technologies 20-31 in slot order).
    CCityTechChoice Choice(int governor) {
        world.City(W::kXuchang).taishuId = static_cast<std::int16_t>(governor);
        CCityTechChoice c;
        c.city = W::kXuchang;
        c.level = 2;
        for (int i = 0; i < CCityTechChoice::kSlots; ++i) {
            c.tech[static_cast<std::size_t>(i)] = 20 + i;
            c.state[static_cast<std::size_t>(i)] = i < 4 ? CCityTechChoice::kCompleted
                                                   : i < 8 ? CCityTechChoice::kSelectable
                                                           : CCityTechChoice::kLocked;
        }
        return c;
    }
    // Runs the dialog over the record with the script built from its controls; the result, with
    // the choice it left.
    bool Run(CCityTechChoice& c, std::vector<PopupPass> (*script)(const CCityTechDlgBase&)) {
        CCmnAnimeWindowWithFilter<CCityTechDlgBase> dialog;
        dialog.choice = c;
        dialog.Open();
        Script(script(dialog));
        const bool ok = dialog.RunModal();
        c.chosen = dialog.choice.chosen;
        dialog.Close();
        EXPECT_EQ(g_CmdDlgTop, nullptr);
        return ok;
    }
    static std::vector<PopupPass> Slot(const CCityTechDlgBase& d, int slot) {
        return ClickOn(d.buttons[static_cast<std::size_t>(slot)]);
    }
};

TEST_F(CityTechDlg, AChosenTechnologyIsConfirmedAndNoKeepsTheDialogOpen) {
    CCityTechChoice c = Choice(W::kPi);
    // Slot 5, turned down; then slot 6, confirmed.
    TechDlgAnswers() = {false, true};
    ASSERT_TRUE(Run(c, [](const CCityTechDlgBase& d) { return Then(Slot(d, 5), Slot(d, 6)); }));
    EXPECT_EQ(c.chosen, 26);
    EXPECT_EQ(TechDlgQuestions(), (std::vector<std::string>{"CONFIRM", "CONFIRM"}));

    // Turned down and the script runs out: the frame ends the dialog with nothing chosen.
    c = Choice(W::kPi);
    TechDlgQuestions().clear();
    TechDlgAnswers() = {false};
    EXPECT_FALSE(Run(c, [](const CCityTechDlgBase& d) { return Slot(d, 4); }));
    EXPECT_EQ(c.chosen, -1) << "no resets the choice";
    EXPECT_EQ(TechDlgQuestions().size(), 1u);
}

TEST_F(CityTechDlg, OnlyASelectableSlotIsChosen) {
    CCityTechChoice c = Choice(W::kPi);
    TechDlgAnswers() = {true};
    // A completed slot and a locked one take no click; slot 7 then does.
    ASSERT_TRUE(Run(c, [](const CCityTechDlgBase& d) { return Then(Then(Slot(d, 1), Slot(d, 9)), Slot(d, 7)); }));
    EXPECT_EQ(c.chosen, 27);
    EXPECT_EQ(TechDlgQuestions().size(), 1u);
}

TEST_F(CityTechDlg, TheRightClickLeavesTheChoiceToTheGovernorButIsRefusedToHim) {
    struct Case {
        const char* who;
        int governor;
        bool ends;
        const char* sound;
    };
    for (const Case& k : {Case{"another officer governs", W::kXun, true, "Se 2"}, Case{"the player governs", W::kPi, false, "Se 3"}}) {
        SCOPED_TRACE(k.who);
        CCityTechChoice c = Choice(k.governor);
        TechDlgQuestions().clear();
        TechDlgAnswers() = {true};
        (void)TakeSoundLog();
        EXPECT_EQ(Run(c, [](const CCityTechDlgBase&) { return RightClick(); }), k.ends);
        EXPECT_EQ(c.chosen, -1);
        const std::vector<std::string> sounds = Sounds();
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), k.sound), sounds.end());
        EXPECT_EQ(TechDlgQuestions(), k.ends ? std::vector<std::string>{"LEAVE"} : std::vector<std::string>{});
    }
}

TEST_F(CityTechDlg, ThePointedTechnologyShowsItsBalloonAndWhyItCannotBeChosen) {
    CCmnAnimeWindowWithFilter<CCityTechDlgBase> dialog;
    dialog.choice = Choice(W::kPi);
    dialog.choice.state[9] = CCityTechChoice::kPassedOver;
    dialog.Open();
    struct Case {
        int slot;  // -1 none pointed at
        int hint;
        int balloonTech;
    };
    for (const Case& c : {Case{1, 10363, 21}, Case{9, 10364, 29}, Case{10, 10365, 30}, Case{5, -1, 25}, Case{-1, -1, -1}}) {
        Layers().hovered = c.slot >= 0 ? &dialog.buttons[static_cast<std::size_t>(c.slot)] : nullptr;
        dialog.Update();
        EXPECT_EQ(dialog.hint, c.hint) << c.slot;
        EXPECT_EQ(dialog.balloon.tech, c.balloonTech) << c.slot;
        if (c.slot < 0) continue;
        const SViewRect r = dialog.buttons[static_cast<std::size_t>(c.slot)].GetAbsoluteRect();
        EXPECT_EQ(dialog.balloon.left, CCityTechDlgBase::BalloonLeft(r.x, r.width, GetScreenWidth()));
        EXPECT_EQ(dialog.balloon.top, r.y - 88);
    }
    dialog.Close();
}

TEST_F(CityTechDlg, TheBalloonStaysOnTheScreen) {
    struct Case {
        int buttonX;
        int left;
    };
    // Centred over an 80-wide button, within 40 and the width - 456 of a 1280 screen.
    for (const Case& c : {Case{0, 40}, Case{200, 40}, Case{500, 332}, Case{900, 732}, Case{1200, 824}})
        EXPECT_EQ(CCityTechDlgBase::BalloonLeft(c.buttonX, 80, 1280), c.left) << c.buttonX;
}

}  // namespace
}  // namespace zorel::test
