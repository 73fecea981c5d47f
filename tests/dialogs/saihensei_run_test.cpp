// The re-organisation dialog run by scripted input: a right click cancels at once while nothing
// changed, and asks first once the plan differs (a no keeps the dialog open, OK then ends it).
#include <gtest/gtest.h>

#include <vector>

#include "data/game.h"
#include "dialogs/saihensei_dlg.h"
#include "tests/dialogs/city_work_dlg_fixture.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/anime_window.h"

namespace zorel::test {
namespace {

int g_ReorganisationQuestions = 0;
bool AnswerNo(const char* /*text*/) {
    ++g_ReorganisationQuestions;
    return false;
}

class ReorganisationRunTest : public CityWorkDlgRunTest {
protected:
    static constexpr int kArmy = 5;

    void SetUp() override {
        CityWorkDlgRunTest::SetUp();
        g_ReorganisationQuestions = 0;
        InstallYesNoBoxDouble(&AnswerNo);
    }
    void TearDown() override {
        InstallYesNoBoxDouble(nullptr);
        CityWorkDlgRunTest::TearDown();
    }
    bool RunWithDays(int days, bool thenOk) {
        world.AddArmy(kArmy, World::kXun, 1000);
        world.Game().butais[kArmy].counter = static_cast<std::uint8_t>(days);
        world.City(World::kXuchang).hyourou = 100000;
        world.City(World::kXuchang).kin = 100000;
        CCmnAnimeWindowWithFilter<CCmdSaihenseiDlgBase> dialog;
        dialog.Init(kArmy, World::kXuchang);
        dialog.Open();
        std::vector<PopupPass> script = RightClick();
        if (thenOk) script = Then(script, ClickOn(dialog.okButton));
        Script(script);
        const bool ok = dialog.RunLoop();
        dialog.Close();
        return ok;
    }
};

TEST_F(ReorganisationRunTest, CancelAsksOnlyWhenThePlanChanged) {
    EXPECT_FALSE(RunWithDays(60, false)) << "nothing changed: the right click cancels";
    EXPECT_EQ(g_ReorganisationQuestions, 0);
    EXPECT_TRUE(RunWithDays(45, true)) << "45 days are offered 60: asked, kept open by the no, ended by OK";
    EXPECT_EQ(g_ReorganisationQuestions, 1);
}

}  // namespace
}  // namespace zorel::test
