// What every personnel driver does alike: a candidate just reset, run through its driver, changes
// no record; and the key-retainer choice made in the player's dialog changes the records as the
// computer's same choice does.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "command/appointment_commands.h"
#include "command/command_trace.h"
#include "command/corps_commands.h"
#include "command/head_appointments.h"
#include "command/transfer_commands.h"
#include "dialogs/juushin_ninmei_dlg.h"
#include "screens/strategy_screen.h"
#include "tests/rules/command_fixture.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

using W = World;

class PersonnelPathsTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        for (int id = 11265; id <= 11427; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        LoadMessages(messages);
        world.AddReservedSpeakers();
        for (const int corps : {W::kWeiMain, W::kWeiEast}) (void)world.Force(W::kWei).gundanList.Add(corps);
        (void)world.Force(W::kShu).gundanList.Add(W::kShuMain);
        StartMessageLog();
    }
    void TearDown() override {
        StopMessageLog();
        InstallJuushinNinmeiDialogDouble(nullptr);
        CommandRulesTest::TearDown();
    }
};

TEST_F(PersonnelPathsTest, AResetCandidateChangesNothing) {
    world.SetPlayer(W::kCao);
    // A plan left on the map screen by an earlier order, moving Bian.
    CCmdIdouMeireiParam earlier;
    earlier.SetActor(W::kCao);
    earlier.Refresh();
    earlier.AssignToCity({&world.Officer(W::kBian)}, W::kChenliu);

    const struct {
        const char* name;
        std::function<bool()> run;
    } drivers[] = {
        {"founding", [] { CCmdGundanShinsetsuExec c; return c.Run(); }},
        {"re-organisation", [] { CCmdGundanHenseiExec c; return c.Run(); }},
        {"transfer order", [] { CCmdIdouMeireiExec c; return c.Run(); }},
        {"transfer proposal", [] { CCmdIdouTeianExec c; return c.Run(); }},
        {"key retainers", [] { CCmdJuushinNinmeiExec c; return c.Run(); }},
        {"governor", [] { CCmdTaishuNinmeiExec c; return c.Run(); }},
        {"viceroy", [] { CCmdTotokuNinmeiExec c; return c.Run(); }},
    };
    for (const auto& d : drivers) {
        CRecordSnapshot start;
        start.Take();
        (void)d.run();
        EXPECT_EQ(start.Delta(), std::vector<std::string>{}) << d.name;
        EXPECT_EQ(TakeMessageLog(), std::vector<std::string>{}) << d.name;
    }
}

// Cao seats Bian and Pi: by his dialog as the player's officer, then by the computer's handler.
TEST_F(PersonnelPathsTest, TheKeyRetainersByEitherPath) {
    const std::array<int, 3> seats{W::kXun, W::kBian, W::kPi};
    CRecordSnapshot start;
    start.Take();
    world.SetPlayer(W::kCao);
    CCmdJuushinNinmeiParam menu;
    menu.actorId = W::kCao;
    menu.Refresh();
    InstallJuushinNinmeiDialogDouble([seats](CCmdJuushinNinmeiParam& p) {
        p.newJuushinIds = seats;
        p.Refresh();
        return true;
    });
    ASSERT_TRUE(menu.Run());
    std::vector<std::string> dialog;
    for (const std::string& line : start.Delta())
        if (line.find("jishou") == std::string::npos && line.find("knows") == std::string::npos) dialog.push_back(line);
    start.RestoreWithCorps();
    world.SetPlayer(TestWorld::kNone);
    CCmdJuushinNinmeiParam computer;
    computer.actorId = W::kCao;
    computer.newJuushinIds = seats;
    computer.Refresh();
    ASSERT_TRUE(computer.Run());
    EXPECT_FALSE(dialog.empty());
    EXPECT_EQ(start.Delta(), dialog);
}

}  // namespace
}  // namespace zorel::test
