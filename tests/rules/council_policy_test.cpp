// Which council policy an officer works under, how a policy block reads, and its view in the
// objective dialog.
#include "rules/council_policy.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/council_objective_show.h"
#include "tests/rules/rules_message_fixture.h"
#include "ui/system/filter_win_mgr.h"

namespace zorel::test {
namespace {

using W = World;

// Resolves which council policy applies to an officer, reads the stored block within its limits
// and opens the dialog on it. The cases write policy fields straight into the city and force
// records of the test world, then go through GetBushouPolicyById, ReadOwnerPolicy,
// ShowPolicyDialog or RunPolicyDialog. A double stands in for the real dialog and appends each
// view to shown, while the caption is read back from the filter window manager.
class PolicyTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        world.AddServing(50, W::kWeiEast, W::kPuyang);
        InstallHyoujouMokuhyouShowDouble([this](const CouncilObjectiveView& view) { shown.push_back(view); });
        ResetFilterWinMgr();
    }
    void TearDown() override {
        // The double holds a pointer to this fixture, so it has to go before the fixture does; a
        // later show would write into a dead vector.
        InstallHyoujouMokuhyouShowDouble(nullptr);
        // No manager was there before the case made its own.
        ReleaseFilterWinMgr();
        RulesMessageTest::TearDown();
    }

    std::vector<CouncilObjectiveView> shown;
};

TEST_F(PolicyTest, WhosePolicyAnOfficerWorksUnder) {
    struct Case {
        const char* what;
        int officer;
        int ownerKind;
        int ownerId;
    };
    const Case cases[] = {
        {"the ruler", W::kCao, kPolicyOwnerForce, W::kWei},
        {"a force key retainer", W::kXun, kPolicyOwnerForce, W::kWei},
        {"without a post where the ruler leads the corps and governs", W::kPi, kPolicyOwnerForce, W::kWei},
        {"a corps key retainer", W::kDian, kPolicyOwnerCorps, W::kWeiEast},
        {"without a post where the corps leader governs", 50, kPolicyOwnerCorps, W::kWeiEast},
        {"a governor: his city, not his corps", W::kCaoRen, kPolicyOwnerCity, W::kChenliu},
        {"a city key retainer", W::kLi, kPolicyOwnerCity, W::kChenliu},
        {"without a post under another governor", W::kZhang, kPolicyOwnerCity, W::kXinye},
        {"a free officer", W::kWander, -1, -1},
        {"a captive", W::kLu, -1, -1},
    };
    for (const Case& c : cases) {
        const CouncilPolicy policy = GetBushouPolicyById(static_cast<std::uint32_t>(c.officer));
        EXPECT_EQ(policy.ownerKind, c.ownerKind) << c.what;
        EXPECT_EQ(policy.ownerId, c.ownerId) << c.what;
    }
    // Without an owner both kinds are -1 and the targets zero, unlike an out-of-range stored kind,
    // which reads as 255.
    const CouncilPolicy none = GetBushouPolicyById(W::kWander);
    EXPECT_EQ(none.kind, -1);
    EXPECT_EQ(none.subKind, -1);
    EXPECT_EQ(none.amount, 0);
    EXPECT_EQ(none.targets, (std::array<int, 5>{0, 0, 0, 0, 0}));
    EXPECT_EQ(GetBushouPolicyById(1300).ownerKind, -1);
}

TEST_F(PolicyTest, PolicyBlocksReadWithinTheirRanges) {
    CCity& xinye = world.City(W::kXinye);
    xinye.policyKind = 4;  // a city has kinds 0-3
    // City targets are held to -1..300000: -5 becomes -1, 300001 becomes 300000, and 7, 0 and 1
    // pass unchanged. The amount 2000 drops to 1080, but a bad kind or subkind turns into 255
    // instead of the nearest valid value.
    xinye.policyTarget = {-5, 300001, 7, 0, 1};
    xinye.policyAmount = 2000;
    xinye.policySubKind = 5;
    CouncilPolicy city = GetBushouPolicyById(W::kGuan);
    EXPECT_EQ(city.kind, 255);
    EXPECT_EQ(city.targets, (std::array<int, 5>{-1, 300000, 7, 0, 1}));
    EXPECT_EQ(city.amount, 1080);
    EXPECT_EQ(city.subKind, 255);

    CForce& wei = world.Force(W::kWei);
    // A force has wider limits: kind 4, refused for a city, is kept, and a target of 600001 is cut
    // to 600000. The amount 1080 is the limit itself and stays.
    wei.policyKind = 4;
    wei.policyTarget = {600001, 1, 2, 3, 4};
    wei.policyAmount = 1080;
    wei.policySubKind = 4;
    const CouncilPolicy force = GetBushouPolicyById(W::kCao);
    EXPECT_EQ(force.kind, 4);
    EXPECT_EQ(force.targets[0], 600000);
    EXPECT_EQ(force.amount, 1080);
    EXPECT_EQ(force.subKind, 4);
    EXPECT_EQ(ReadOwnerPolicy(kPolicyOwnerCorps, 120).ownerKind, -1);
}

TEST_F(PolicyTest, ObjectiveDialogShowsThePolicyReadOnly) {
    LoadMessages({{13236, "officer %b0"}, {13237, "city %c0"}, {13238, "corps"}, {13239, "force"}});
    CCity& chenliu = world.City(W::kChenliu);
    chenliu.policyKind = 2;
    chenliu.policyTarget = {10, 20, 30, 40, 50};
    chenliu.policyAmount = 90;
    chenliu.policySubKind = 1;
    ShowPolicyDialog(kPolicyOwnerCity, W::kChenliu);
    ASSERT_EQ(shown.size(), 1u);
    // This refers into shown, and the push_back of the next dialog may reallocate the vector, so
    // view must not be read after that; the later checks index shown afresh.
    const CouncilObjectiveView& view = shown[0];
    EXPECT_EQ(view.kind, 2);
    EXPECT_EQ(view.cityId, W::kChenliu);
    EXPECT_EQ(view.corpsId, W::kWeiMain);
    EXPECT_EQ(view.forceId, W::kWei);
    EXPECT_EQ(view.targets[4], 50);
    EXPECT_EQ(view.subKind, 1);
    EXPECT_EQ(view.amount, 90);
    EXPECT_EQ(std::strncmp(GetFilterWinMgr()->Caption().caption, "city", 4), 0) << GetFilterWinMgr()->Caption().caption;

    // A corps policy carries no city, hence -1, yet its force is still filled in. With an officer
    // as the last argument the caption becomes the officer message.
    RunPolicyDialog(W::kWeiEast, kPolicyOwnerCorps, 1, {}, 0, 0, W::kDian);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].cityId, -1);
    EXPECT_EQ(shown[1].forceId, W::kWei);
    EXPECT_EQ(std::strncmp(GetFilterWinMgr()->Caption().caption, "officer", 7), 0);

    chenliu.policyKind = 0;
    ShowPolicyDialog(kPolicyOwnerCity, W::kChenliu);  // no policy: no dialog
    // Force id 60 and, below, kind 5 for a force are refused as well, so the count stays at 2.
    ShowPolicyDialog(kPolicyOwnerForce, 60);
    RunPolicyDialog(W::kWei, kPolicyOwnerForce, 5, {}, 0, 0, -1);
    EXPECT_EQ(shown.size(), 2u);
}

}  // namespace
}  // namespace zorel::test
