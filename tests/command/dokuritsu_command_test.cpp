// Independence: who may break away, the cities his post gives him, and the player's answer.
#include "command/dokuritsu_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "command/command_frame.h"
#include "data/city.h"
#include "rules/force_members.h"
#include "tests/rules/command_fixture.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {
namespace {

using W = World;

// Each message text carries its own number, so a test can tell from the reason which refusal was
// given.
class DokuritsuCommandTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        for (const int id : {12525, 12526, 12527, 12528, 12529}) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        LoadMessages(messages);
    }
    // Init names the officer and must come before ListCities, which fills the list from his post.
    // The ids are sorted so that the tests do not depend on the order in which the cities are
    // found.
    std::vector<int> CitiesOf(int officer) {
        CCmdDokuritsuExec exec;
        exec.Init(officer);
        exec.ListCities();
        std::vector<int> ids;
        for (const CCity* c : exec.cities) ids.push_back(c->id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(DokuritsuCommandTest, TheCitiesFollowThePost) {
    EXPECT_EQ(CitiesOf(W::kXun), (std::vector<int>{W::kXuchang, W::kChenliu, W::kPuyang})) << "a force key retainer";
    EXPECT_EQ(CitiesOf(W::kCaoRen), (std::vector<int>{W::kChenliu})) << "a governor";
}

TEST_F(DokuritsuCommandTest, LivingInTheCapitalIsRefused) {
    char reason[kCommandReasonSize];
    world.SetPlayer(W::kXiahou);
    // Xiahou must live outside the capital, or the permission checked next would prove nothing
    // about the rule.
    ASSERT_NE(world.Officer(W::kXiahou).cityId, GetForceCapitalIdById(W::kWei));
    EXPECT_TRUE(CCmdDokuritsuExec::CanExecute(reason, sizeof reason));
    world.SetPlayer(W::kXun);
    // Only Xun's home is changed, to whatever city is Wei's capital, so the test holds if the
    // capital is moved.
    world.Officer(W::kXun).cityId = static_cast<std::uint8_t>(GetForceCapitalIdById(W::kWei));
    EXPECT_FALSE(CCmdDokuritsuExec::CanExecute(reason, sizeof reason));
    EXPECT_NE(std::string(reason).find("M12529"), std::string::npos) << reason;
}

TEST_F(DokuritsuCommandTest, ThePlayerWhoDeclinesChangesNothingAndAnOfficerWithoutForceIsRefused) {
    world.SetPlayer(W::kXiahou);
    // The double is shared by the whole program, so the earlier one is kept and put back after the
    // run.
    const YesNoBoxDouble saved = GetYesNoBoxDouble();
    InstallYesNoBoxDouble([](const char*) { return false; });
    CCmdDokuritsuExec exec;
    exec.Init(W::kXiahou);
    exec.ListCities();
    EXPECT_FALSE(exec.Run());
    InstallYesNoBoxDouble(saved);
    // Post 0 is the ruler's, so any other value shows that he did not break away.
    EXPECT_EQ(world.Officer(W::kXiahou).GetPost() != 0, true) << "still no ruler";
    exec.Init(W::kWander);
    EXPECT_FALSE(exec.Run());
}

}  // namespace
}  // namespace zorel::test
