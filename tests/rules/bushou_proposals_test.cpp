// Marriage and sworn-brotherhood proposals, the first reputation value with its history entry,
// and the lists bound to an officer's post.
#include "rules/bushou_proposals.h"

#include <gtest/gtest.h>

#include "rules/bonds.h"
#include "tests/rules/officer_life_fixture.h"

namespace zorel::test {
namespace {

using W = World;
using Log = std::vector<std::string>;

constexpr int kA = W::kWander;  // a free man of Luoyang
constexpr int kB = 50;          // a free woman of Luoyang
constexpr int kBond = 30;       // a bond of grade 2 that may grow

// Leaves kA and kB ready for a proposal: they share a bond of grade 2 and kB's intimacy towards kA
// is 100. ProposeBond then gets past its first conditions, and a test only has to script the
// answers and read the logs, or spoil one condition.
class ProposalTest : public OfficerLifeTest {
protected:
    void SetUp() override {
        OfficerLifeTest::SetUp();
        world.AddFree(kB, W::kLuoyang, 180);
        world.SetSex(kB, 1);
        CGame& game = world.Game();
        game.kizunas[kBond].bondGrade = 2;
        game.kizunas[kBond].bondState = 0;
        game.kizunas[kKizunaSpouse].bondGrade = 4;
        game.kizunas[kKizunaSworn].bondGrade = 4;
        world.SetBond(kA, 0, kB, kBond);
        world.SetBond(kB, 0, kA, kBond);
        // Set on kB's record because the feelings of the one who is asked decide; lowering this
        // entry alone silences the proposal in NoProposalWithoutTheRightBondOrIntimacy.
        world.Officer(kB).intimacy[kA] = 100;
        std::map<int, std::string> formats;
        // With this format a logged Speaker line reads speaker, text id, o0 to o3, i0, and -1
        // marks an empty slot. "Speaker 30 13303 30 50 -1 -1 2" is officer 30 saying text 13303
        // with o0 = 30, o1 = 50 and i0 = 2. YesNo and Message lines have no speaker.
        for (int id = 13287; id <= 13305; ++id) formats[id] = "o0 o1 o2 o3 i0";
        for (int id = 12988; id <= 12993; ++id) formats[id] = "o0 i0";
        Load(formats);
    }
};

TEST_F(ProposalTest, WhoMayMarry) {
    struct Row {
        const char* what;
        std::function<void(TestWorld&)> setup;
        bool can;
    };
    // The slot limit depends on the sex: a man is refused once all three slots are filled, a woman
    // with a single one filled.
    const std::vector<Row> rows = {
        {"a free man and a free woman", [](TestWorld&) {}, true},
        {"the same sex", [](TestWorld& w) { w.SetSex(kB, 0); }, false},
        {"one family", [](TestWorld& w) {
             // No parent link is set here; sharing the family head kA is enough to bar the
             // marriage.
             w.SetFamilyHead(kA, kA);
             w.SetFamilyHead(kB, kA);
         }, false},
        {"a man with three wives", [](TestWorld& w) {
             for (int slot = 0; slot < 3; ++slot) w.SetSpouseSlot(kA, slot, 60 + slot);
         }, false},
        {"a man with two wives", [](TestWorld& w) {
             // Slots 0 and 2 are filled with a gap at 1, so a free slot counts wherever it lies.
             w.SetSpouseSlot(kA, 0, 60);
             w.SetSpouseSlot(kA, 2, 62);
         }, true},
        {"a widow whose late husband still fills a slot", [](TestWorld& w) { w.SetSpouseSlot(kB, 1, W::kCaoSong); },
         false},
        {"a captive", [](TestWorld& w) { w.Officer(kB).state = 4; }, false},
    };
    for (const Row& row : rows) {
        // A new world for each row keeps its sex, family and slots from leaking into the next.
        TestWorld fresh;
        fresh.BuildStandardScenario();
        fresh.AddFree(kB, W::kLuoyang, 180);
        fresh.SetSex(kB, 1);
        row.setup(fresh);
        EXPECT_EQ(CanMarry(&fresh.Officer(kA), &fresh.Officer(kB)), row.can) << row.what;
        EXPECT_EQ(CanMarry(&fresh.Officer(kB), &fresh.Officer(kA)), row.can) << row.what << ", the other way";
    }
    world.BuildStandardScenario();
    world.AddFree(kB, W::kLuoyang, 180);
}

// Each obstacle is removed before the next one is set, so that every refusal up to the kinship
// check has a single cause.
TEST_F(ProposalTest, SwornGroupsJoinUpToFour) {
    for (int id = 51; id <= 53; ++id) world.AddFree(id, W::kLuoyang);
    // 2 + 2: A with 51, B with 52.
    world.SetSwornGroup(kA, kA);
    // The second argument is the id that stands for the group: 51 carries kA's id just as kA does
    // himself, and -1 takes an officer out again.
    world.SetSwornGroup(51, kA);
    world.SetSwornGroup(kB, kB);
    world.SetSwornGroup(52, kB);
    EXPECT_TRUE(CanFormSwornGroup(Rec(kA), Rec(kB)));
    // 3 + 2.
    world.SetSwornGroup(53, kA);
    // kA, 51 and 53 with kB and 52 would make five, one above the limit.
    EXPECT_FALSE(CanFormSwornGroup(Rec(kA), Rec(kB)));
    world.SetSwornGroup(53, -1);
    // A grudge between members of the two groups.
    world.SetGrudge(52, 51);
    // Neither 52 nor 51 is passed in, so the check must go through the members of both groups.
    EXPECT_FALSE(CanFormSwornGroup(Rec(kA), Rec(kB)));
    world.SetGrudge(52, -1);
    // Kin across the groups.
    world.SetParents(52, 51, -1);
    EXPECT_FALSE(CanFormSwornGroup(Rec(kA), Rec(kB)));
    EXPECT_FALSE(CanFormSwornGroup(Rec(kA), nullptr));
}

TEST_F(ProposalTest, ADeclinedMarriageLeadsToTheSwornQuestion) {
    // Answers are used in the order the questions come: false for marriage (13288), true for the
    // sworn bond (13298).
    SetQuestionAnswers({false, true});
    ProposeBondById(kA, kB);
    // The refusal is answered by 13296 and the talk runs on into 13297 without a Close between.
    // Text 13302 is absent because neither has sworn partners yet, and the final 2 in 13303 is the
    // size of the new group.
    EXPECT_EQ(TakeMessageLog(), (Log{
                                    "Speaker 30 13287 30 -1 50 -1 -1",
                                    "YesNo 13288 30 -1 50 -1 -1",
                                    "Speaker 30 13296 30 -1 50 -1 -1",
                                    "Speaker 30 13297 30 -1 50 -1 -1",
                                    "YesNo 13298 30 -1 50 -1 -1",
                                    "Speaker 30 13299 30 50 -1 -1 -1",
                                    "Speaker 50 13300 50 30 -1 -1 -1",
                                    "Speaker 30 13301 30 50 -1 -1 -1",
                                    "Speaker 30 13303 30 50 -1 -1 2",
                                    "Message 13304 30 50 -1 -1 -1",
                                    "Close",
                                }));
    EXPECT_EQ(TakeSoundLog(), (Log{"Se 8"}));
    // The eleven log entries split into nine without a picture, up to 13303, and two with still
    // 44: 13304 and Close.
    EXPECT_EQ(TakeStillWatch(), (Log{"none x9", "still 44 x2"}));
    EXPECT_FALSE(GetStillBgWinMgr()->HasSceneBackground());
    EXPECT_EQ(GetBushouKizunaId(Rec(kB), Rec(kA)), kKizunaSworn);
}

TEST_F(ProposalTest, AnAcceptedMarriage) {
    SetQuestionAnswers({true});
    ProposeBond(Rec(kA), Rec(kB));
    const Log log = TakeMessageLog();
    // Two opening lines, 13289 to 13294 and the Close make nine; the assertion guards the indexing
    // below.
    ASSERT_EQ(log.size(), 9u);
    EXPECT_EQ(log[2], "Speaker 30 13289 30 50 -1 -1 -1");
    EXPECT_EQ(log[3], "Speaker 50 13290 50 30 -1 -1 -1");
    EXPECT_EQ(log[7], "Speaker 50 13294 50 30 -1 -1 -1");
    EXPECT_EQ(log[8], "Close");
    // The still appears straight after the yes and stays up to the Close: 2 + 7 = 9 entries.
    EXPECT_EQ(TakeStillWatch(), (Log{"none x2", "still 15 x7"}));
    EXPECT_FALSE(GetStillBgWinMgr()->HasSceneBackground());
    EXPECT_EQ(GetBushouKizunaId(Rec(kB), Rec(kA)), kKizunaSpouse);
}

TEST_F(ProposalTest, JoiningTwoGroupsOfTwo) {
    world.AddFree(51, W::kLuoyang);
    world.AddFree(52, W::kLuoyang);
    world.SetSwornGroup(kA, kA);
    world.SetSwornGroup(51, kA);
    world.SetSwornGroup(kB, kB);
    world.SetSwornGroup(52, kB);
    world.SetSpouseSlot(kB, 0, 52);  // a wife: no marriage, straight to the sworn question
    SetQuestionAnswers({false});
    ProposeBond(Rec(kA), Rec(kB));
    // A refusal ends with 13305 and leaves the pair free to be asked again, which the second call
    // relies on.
    EXPECT_EQ(TakeMessageLog(), (Log{"Speaker 30 13297 30 -1 50 -1 -1", "YesNo 13298 30 -1 50 -1 -1",
                                     "Speaker 30 13305 30 -1 50 -1 -1"}));
    SetQuestionAnswers({true});
    ProposeBond(Rec(kA), Rec(kB));
    const Log log = TakeMessageLog();
    ASSERT_EQ(log.size(), 9u);
    EXPECT_EQ(log[5], "Speaker 50 13302 50 30 52 -1 3") << "B's group with up to two further members";
    EXPECT_EQ(log[6], "Speaker 30 13303 30 50 -1 -1 4");
    EXPECT_EQ(log[7], "Message 13304 30 50 51 52 -1");
    // The watch is read once for both runs: three entries of the refused one and seven of the
    // accepted one make the ten without a picture.
    EXPECT_EQ(TakeStillWatch(), (Log{"none x10", "still 46 x2"}));
    EXPECT_FALSE(GetStillBgWinMgr()->HasSceneBackground());
}

TEST_F(ProposalTest, NoProposalWithoutTheRightBondOrIntimacy) {
    world.Officer(kB).intimacy[kA] = 79;
    ProposeBond(Rec(kA), Rec(kB));
    // Intimacy goes back to 100 first, so that only the bond's state can stop the second proposal.
    world.Officer(kB).intimacy[kA] = 100;
    world.Game().kizunas[kBond].bondState = 1;
    ProposeBond(Rec(kA), Rec(kB));
    ProposeBondById(1300, kB);
    EXPECT_TRUE(TakeMessageLog().empty());
}

TEST_F(ProposalTest, FirstReputationAndItsHistory) {
    CBushou* zhang = Rec(W::kZhang);
    zhang->repute = {4990, 6000, -7000};
    AddBushouReputeById(W::kZhang, 100000);
    // The amount goes to the first value only, yet all three are held within -5000 to 5000. The
    // sum 4990 + 100000 does not fit the 16-bit field, so it has to be limited before it is
    // stored.
    EXPECT_EQ(zhang->repute, (std::array<std::int16_t, 3>{5000, 5000, -5000}));
    AddBushouRepute(zhang, -20000);
    EXPECT_EQ(zhang->repute[0], -5000);

    OnBushouReputeChanged(zhang, 30, 2);  // not the player's officer
    world.SetPlayer(W::kZhang);
    OnBushouReputeChanged(zhang, 30, 2);
    OnBushouReputeChanged(zhang, -4, 0);
    OnBushouReputeChanged(zhang, 0, 1);
    OnBushouReputeChanged(zhang, 5, 3);
    // Only two calls leave an entry: the gain in value 2 and the loss in value 0. A change of 0,
    // an index of 3 and an officer who is not the player's leave none.
    EXPECT_EQ(History(), (Log{"12988 22 30", "12993 22 -4"}));
}

TEST_F(ProposalTest, PostBoundLists) {
    std::vector<CBushou*> retainers;
    ListBushouKeyRetainersById(&retainers, W::kCao);
    ASSERT_EQ(retainers.size(), 2u);
    EXPECT_EQ(retainers[1]->id, W::kXun);
    // The same vector is passed each time and must hold only the latest result; an invalid id
    // leaves it empty rather than with old entries.
    ListBushouKeyRetainers(&retainers, Rec(W::kXiahou), false);
    ASSERT_EQ(retainers.size(), 1u) << "the corps he leads before the city he governs";
    EXPECT_EQ(retainers[0]->id, W::kDian);
    ListBushouKeyRetainers(&retainers, Rec(W::kCaoRen), false);
    ASSERT_EQ(retainers.size(), 1u);
    EXPECT_EQ(retainers[0]->id, W::kLi);
    ListBushouKeyRetainersById(&retainers, 1300);
    EXPECT_TRUE(retainers.empty());

    std::vector<CCity*> cities;
    EXPECT_EQ(ListBushouPostCities(Rec(W::kXun), &cities), 3);
    EXPECT_EQ(ListBushouPostCities(Rec(W::kDian), &cities), 1);
    EXPECT_EQ(cities[0]->id, W::kPuyang);
    EXPECT_EQ(ListBushouPostCities(Rec(W::kLi), &cities), 1);
    EXPECT_EQ(cities[0]->id, W::kChenliu);
    EXPECT_EQ(ListBushouPostCities(Rec(W::kCaoSong), &cities), 0) << "no home city";
}

}  // namespace
}  // namespace zorel::test
