// The kinship rules of registered officers: candidate tests, setters and the relation snapshot.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "data/game.h"
#include "editor/entry_kinship.h"
#include "editor/entry_slot.h"
#include "tests/rules/test_world.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

// Checks who may be related to whom, how the setters keep both sides of a relation in step, and
// how relations are saved, broken and restored. Tests write registered officers into the edit data
// and call Apply to bring the game copies up to date before asking for candidates or using a
// setter. After most setters they call Apply again, because the next rule has to see the new
// relations.
constexpr int kMale = 0;
constexpr int kFemale = 1;
// Neither sex, for checking that two officers without one cannot marry.
constexpr int kNoSex = 255;

class KinshipTest : public ::testing::Test {
protected:
    // A named registered officer; the game copies follow at Apply.
    CEntryBushou& Add(int id, int sex, int birth, int death = 300) {
        CEntryBushou& e = Entry(id);
        e.SetFamilyName("Li");
        e.SetGivenName("Wu");
        e.sex = static_cast<std::uint8_t>(sex);
        e.birthYear = static_cast<std::uint16_t>(birth);
        e.thirdYear = static_cast<std::uint16_t>(death);
        return e;
    }
    static CEntryBushou& Entry(int id) { return *GetEditData().GetEntryBushou(id); }
    static void Apply() { (void)ApplyEntryBushouToGame(); }
    static const CBushou& Game(int id) { return GetGameData().bushous[static_cast<std::size_t>(id)]; }

    TestWorld world;
};

TEST_F(KinshipTest, AParentIsBorn14To50YearsBeforeAndLivesToTheBirth) {
    // The child is born in 200. Parents born in 150 and 186 are exactly 50 and 14 years older and
    // pass; 149 and 187 are one year outside. A parent who dies in 199 is refused, but one who
    // dies in the birth year is accepted.
    struct {
        int birth;
        int death;
        bool accepted;
    } const cases[] = {{150, 230, true}, {186, 230, true}, {149, 230, false}, {187, 230, false},
                       {170, 199, false}, {170, 200, true}};
    Add(700, kMale, 200);
    for (const auto& c : cases) {
        Add(701, kMale, c.birth, c.death);
        Add(702, kFemale, c.birth, c.death);
        Apply();
        // The general test by relation kind must agree with the rule for fathers and for mothers.
        EXPECT_EQ(IsRelationCandidate(kEntryRelationFather, 700, 701), c.accepted) << c.birth << "-" << c.death;
        EXPECT_EQ(IsRelationCandidate(kEntryRelationMother, 700, 702), c.accepted) << c.birth << "-" << c.death;
    }
    // A father is a man, a mother a woman.
    EXPECT_FALSE(IsFatherCandidate(700, 702));
    EXPECT_FALSE(IsMotherCandidate(700, 701));
}

TEST_F(KinshipTest, SpousesAndSwornBrothersAreBornWithinTheirSpan) {
    // Officer 700 lives from 200 to 260. A spouse may be born up to 40 years either side and a
    // sworn brother up to 75. The lives must overlap enough as well: a birth in 246 leaves 14
    // shared years and passes, while a partner who lives from 200 to 213 shares only 13 and fails.
    // The sworn case of 275 is within 75 years, but 700 is already dead.
    struct {
        int kind;
        int birth;
        int death;
        bool accepted;
    } const cases[] = {
        {kEntryRelationSpouse, 240, 300, true},  {kEntryRelationSpouse, 241, 300, false},
        {kEntryRelationSpouse, 160, 300, true},  {kEntryRelationSpouse, 159, 300, false},
        {kEntryRelationSpouse, 200, 213, false}, {kEntryRelationSpouse, 247, 300, false},
        {kEntryRelationSworn, 275, 300, false},  {kEntryRelationSworn, 246, 300, true},
        {kEntryRelationSworn, 125, 300, true},   {kEntryRelationSworn, 124, 300, false},
    };
    Add(700, kMale, 200, 260);
    for (const auto& c : cases) {
        Add(701, kFemale, c.birth, c.death);
        Apply();
        EXPECT_EQ(IsRelationCandidate(c.kind, 700, 701), c.accepted) << c.kind << " " << c.birth << "-" << c.death;
    }
}

TEST_F(KinshipTest, OnlyAManAndAWomanMarry) {
    // Equal sex codes are refused, including two officers without a sex; the last row shows that
    // kNoSex beside kFemale is accepted.
    struct {
        int a;
        int c;
        bool accepted;
    } const cases[] = {{kMale, kFemale, true}, {kFemale, kMale, true}, {kMale, kMale, false}, {kNoSex, kNoSex, false}, {kNoSex, kFemale, true}};
    for (const auto& c : cases) {
        Add(700, c.a, 200);
        Add(701, c.c, 200);
        Apply();
        EXPECT_EQ(IsSpouseCandidate(700, 701), c.accepted) << c.a << " " << c.c;
    }
}

TEST_F(KinshipTest, NoneAndUnusedOfficersAreNoCandidates) {
    Add(700, kMale, 200);
    Apply();
    // Every kind must turn down an empty slot, -1 on either side, the id 1300 just past the last
    // officer, and the officer himself.
    for (int kind = 0; kind < 7; ++kind) {
        EXPECT_FALSE(IsRelationCandidate(kind, 700, 701)) << kind;  // an empty slot
        EXPECT_FALSE(IsRelationCandidate(kind, 700, -1)) << kind;
        EXPECT_FALSE(IsRelationCandidate(kind, -1, 700)) << kind;
        EXPECT_FALSE(IsRelationCandidate(kind, 700, 1300)) << kind;
        EXPECT_FALSE(IsRelationCandidate(kind, 700, 700)) << kind;
    }
    EXPECT_FALSE(IsEntryBushouSlotNamed(699));
    // One name is not enough for a slot to count as named.
    Entry(701).SetFamilyName("Li");
    EXPECT_FALSE(IsEntryBushouSlotNamed(701));
    EXPECT_TRUE(IsEntryBushouSlotNamed(700));
}

TEST_F(KinshipTest, ASpouseOfAnotherRegisteredOfficerIsTaken) {
    Add(700, kMale, 200);
    Add(701, kFemale, 200);
    Add(702, kMale, 200);
    Apply();
    // Officer 701 is now taken for anyone else but remains a candidate for her own husband.
    SetEntrySpouse(702, 701);
    Apply();
    EXPECT_FALSE(IsSpouseCandidate(700, 701));
    EXPECT_TRUE(IsSpouseCandidate(702, 701));
}

TEST_F(KinshipTest, AFatherInTheSwornGroupOrFatherOfASwornBrotherIsRefused) {
    // 700 and 702 are sworn brothers in the group headed by 702; 701 and 703 are old enough to be
    // fathers and pass at first.
    Add(700, kMale, 200).swornGroupId = 702;
    Add(701, kMale, 170);
    Add(702, kMale, 200).swornGroupId = 702;
    Add(703, kMale, 170);
    Apply();
    EXPECT_TRUE(IsFatherCandidate(700, 701));
    EXPECT_TRUE(IsFatherCandidate(700, 703));
    // Each change rules out one man: 703 becomes the father of 700's sworn brother, and 701 joins
    // the group himself.
    Entry(702).fatherId = 703;
    Entry(701).swornGroupId = 702;
    Apply();
    EXPECT_FALSE(IsFatherCandidate(700, 701));
    EXPECT_FALSE(IsFatherCandidate(700, 703));
}

// Every registered officer's spouse, when registered too, names him back.
void ExpectSpousesMirrored() {
    for (int id = 700; id < 850; ++id) {
        const int s = GetEditData().GetEntryBushou(id)->spouseId;
        // Spouses outside the registered range have no edit record to look into, so only
        // registered pairs are checked.
        if (s < 700 || s >= 850) continue;
        EXPECT_EQ(GetEditData().GetEntryBushou(s)->spouseId, id) << id << " married to " << s;
    }
}

TEST_F(KinshipTest, MarriageIsKeptOnBothSidesThroughAnySequenceOfSetters) {
    // Even ids are men and odd ids women, all born between 190 and 194, so age rules out no pair.
    for (int id = 700; id < 708; ++id) Add(id, id % 2 == 0 ? kMale : kFemale, 190 + id % 5);
    Apply();
    SetEntrySpouse(700, 701);
    EXPECT_EQ(Entry(701).spouseId, 700);
    // Clearing from the wife's side must free the husband too.
    SetEntrySpouse(701, -1);
    EXPECT_EQ(Entry(700).spouseId, -1);

    // The standard fixes this generator's output for a given seed, and a plain remainder is used
    // instead of a distribution, so a failing step can be reproduced anywhere.
    std::mt19937 pick(7);
    for (int step = 0; step < 300; ++step) {
        const int a = 700 + static_cast<int>(pick() % 8);
        const int roll = static_cast<int>(pick() % 10);
        // One roll in ten clears the relation and one names historical officer 5. The rest pick
        // one of the eight, possibly the officer himself, which the setters have to cope with.
        const int b = roll == 0 ? -1 : roll == 1 ? 5 : 700 + static_cast<int>(pick() % 8);
        if (step % 3 == 0) {
            SetEntrySwornGroup(a, b);
        } else {
            SetEntrySpouse(a, b);
        }
        Apply();
        ExpectSpousesMirrored();
        // Failures inside the helper do not stop the test, so it ends here at the first bad step
        // and names it.
        if (HasFailure()) FAIL() << "step " << step;
    }
}

TEST_F(KinshipTest, TheEldestHeadsASwornGroupAndAGroupOfTwoDissolves) {
    Add(700, kMale, 190);
    Add(701, kMale, 180);
    Add(702, kMale, 170);
    Add(703, kMale, 200);
    Apply();
    // 701 was born ten years earlier, so he heads the group although 700 is the one being edited.
    SetEntrySwornGroup(700, 701);
    EXPECT_EQ(Entry(700).swornGroupId, 701);
    EXPECT_EQ(Entry(701).swornGroupId, 701);
    Apply();
    SetEntrySwornGroup(700, -1);
    EXPECT_EQ(Entry(700).swornGroupId, -1);
    EXPECT_EQ(Entry(701).swornGroupId, -1) << "a group of one is dissolved";

    SetEntrySwornGroup(700, 701);
    Apply();
    // The newcomer 702 is the eldest of the three, so the existing members are given a new head as
    // well.
    SetEntrySwornGroup(702, 701);
    Apply();
    for (const int id : {700, 701, 702}) EXPECT_EQ(Entry(id).swornGroupId, 702) << id;
    SetEntrySwornGroup(703, 702);
    Apply();
    // When the head leaves, the group goes on under the eldest who remains: 701, born in 180,
    // ahead of 700 and 703.
    SetEntrySwornGroup(702, -1);
    for (const int id : {700, 701, 703}) EXPECT_EQ(Entry(id).swornGroupId, 701) << "the eldest left heads, " << id;
    EXPECT_EQ(Entry(702).swornGroupId, -1);
}

TEST_F(KinshipTest, ReChoosingAGroupReHeadsEveryMember) {
    // The stored head 701 is younger than 700, a state the setter itself would not leave behind.
    Add(700, kMale, 150).swornGroupId = 701;
    Add(701, kMale, 160).swornGroupId = 701;
    Add(702, kMale, 170).swornGroupId = 701;
    Apply();
    // The group does not change, yet every member is given the new head, including 702, whom the
    // call does not name.
    SetEntrySwornGroup(700, 701);
    for (const int id : {700, 701, 702}) EXPECT_EQ(Entry(id).swornGroupId, 700) << id;
}

TEST_F(KinshipTest, ANewFatherPassesTheFamilyHeadDownTheMaleLine) {
    Add(704, kMale, 110).familyHeadId = 704;
    Add(700, kMale, 130).familyHeadId = 700;
    CEntryBushou& son = Add(701, kMale, 150);
    son.fatherId = 700;
    son.familyHeadId = 700;
    CEntryBushou& grandson = Add(702, kMale, 170);
    grandson.fatherId = 701;
    grandson.familyHeadId = 700;
    CEntryBushou& daughter = Add(703, kFemale, 172);
    daughter.fatherId = 701;
    daughter.familyHeadId = 700;
    // The daughter's husband is of the new family: the marriage no longer passes.
    Add(705, kMale, 170).familyHeadId = 704;
    Apply();
    // The marriage is allowed at first because the heads differ, 700 against 704.
    SetEntrySpouse(703, 705);
    Apply();

    // The father field is written directly, so the heads further down stay old until
    // UpdateEntryFamilyHead runs.
    Entry(700).fatherId = 704;
    Apply();
    UpdateEntryFamilyHead(Entry(700));
    // The new head reaches the son, then the grandson and the granddaughter. She now shares a head
    // with her husband 705, so the marriage is dissolved on both sides.
    for (const int id : {700, 701, 702, 703}) EXPECT_EQ(Entry(id).familyHeadId, 704) << id;
    EXPECT_EQ(Entry(703).spouseId, -1);
    EXPECT_EQ(Entry(705).spouseId, -1);

    // A woman's change of father changes only her own family head.
    CEntryBushou& mother = Add(706, kFemale, 150);
    mother.familyHeadId = 706;
    CEntryBushou& child = Add(707, kMale, 170);
    child.fatherId = 706;  // read only through the male line: not followed from a woman
    child.familyHeadId = 706;
    Apply();
    mother.fatherId = 704;
    UpdateEntryFamilyHead(mother);
    EXPECT_EQ(mother.familyHeadId, 704);
    EXPECT_EQ(Entry(707).familyHeadId, 706);
}

TEST_F(KinshipTest, AFatherCycleInImportedDataEnds) {
    // Each is the other's father, so a walk down from father to son would come back to its start.
    // The update has to stop: 700 takes over head 701 from his father, and 701 already has it.
    CEntryBushou& a = Add(700, kMale, 150);
    a.fatherId = 701;
    a.familyHeadId = 700;
    CEntryBushou& b = Add(701, kMale, 150);
    b.fatherId = 700;
    b.familyHeadId = 701;
    Apply();
    UpdateEntryFamilyHead(a);
    EXPECT_EQ(Entry(700).familyHeadId, 701);
    EXPECT_EQ(Entry(701).familyHeadId, 701);
}

TEST_F(KinshipTest, ASexChangeAsksOnlyWithRelationsAndKeepsTheSwornGroup) {
    Add(700, kMale, 150);
    Add(701, kFemale, 150);
    Add(702, kMale, 175).fatherId = 700;
    Add(703, kMale, 150);
    Apply();
    StartMessageLog();
    EXPECT_TRUE(ConfirmEntrySexChange(Entry(703)));
    // Officer 703 has no relations, so the change goes through without any question being logged.
    EXPECT_TRUE(TakeMessageLog().empty());

    SetEntrySpouse(700, 701);
    SetEntrySwornGroup(700, 703);
    Apply();
    // A refusal has to leave the child and the marriage untouched.
    SetQuestionAnswers({false});
    EXPECT_FALSE(ConfirmEntrySexChange(Entry(700)));
    EXPECT_EQ(Entry(702).fatherId, 700);
    EXPECT_EQ(Entry(700).spouseId, 701);

    SetQuestionAnswers({true});
    EXPECT_TRUE(ConfirmEntrySexChange(Entry(700)));
    EXPECT_EQ(Entry(702).fatherId, -1);
    EXPECT_EQ(Entry(700).spouseId, -1);
    EXPECT_EQ(Entry(701).spouseId, -1);
    // The sworn group survives the change of sex. Both members were born in 150, so the lower id
    // decides the head.
    EXPECT_EQ(Entry(700).swornGroupId, 700) << "the elder by id heads";
    StopMessageLog();
}

TEST_F(KinshipTest, NewYearsRemoveTheRelationsTheyBreak) {
    Add(700, kMale, 150).familyHeadId = 700;
    CEntryBushou& a = Add(701, kMale, 180);
    a.fatherId = 700;
    a.familyHeadId = 700;
    Add(702, kFemale, 180);
    Add(703, kMale, 215).fatherId = 701;
    Apply();
    SetEntrySpouse(701, 702);
    Apply();
    StartMessageLog();
    // Born in 181, he is 31 years younger than his father and 34 years older than his son, so
    // every relation still fits.
    EXPECT_TRUE(CheckEntryYearsAgainstRelations(181, 0, Entry(701), false));
    EXPECT_TRUE(TakeMessageLog().empty()) << "years that keep every relation ask nothing";

    SetQuestionAnswers({false});
    // A birth in 160 is only 10 years after the father's, below the 14 required, so the question
    // comes; answering no keeps the father.
    EXPECT_FALSE(CheckEntryYearsAgainstRelations(160, 0, Entry(701), false));
    EXPECT_EQ(Entry(701).fatherId, 700);
    // Taking the log also empties it, so the next check sees only what the quiet call adds.
    EXPECT_FALSE(TakeMessageLog().empty());

    EXPECT_TRUE(CheckEntryYearsAgainstRelations(160, 0, Entry(701), true));
    EXPECT_TRUE(TakeMessageLog().empty()) << "the quiet mode asks nothing";
    EXPECT_EQ(Entry(701).fatherId, -1);
    // Having lost his father, he becomes the head of his own family.
    EXPECT_EQ(Entry(701).familyHeadId, 701);
    EXPECT_EQ(Entry(703).fatherId, -1) << "born 55 years after";
    EXPECT_EQ(Entry(701).spouseId, 702) << "20 years apart";
    StopMessageLog();
}

TEST_F(KinshipTest, TheSnapshotBringsBackTheRelationsOfUsedSlots) {
    Add(700, kMale, 150).familyHeadId = 700;
    Add(701, kFemale, 150).familyHeadId = 701;
    Add(702, kMale, 150);  // no family head: its row is not restored
    Apply();
    EntryRelationSnapshot saved{};
    SaveEntryRelationSnapshot(saved);
    // The restore reads from the copy, so it tests the copying as well as the saving.
    EntryRelationSnapshot copy{};
    CopyEntryRelationSnapshot(copy, saved);
    SetEntrySpouse(700, 701);
    // 702 has a name but no family head, and 703 is an empty slot; both must keep the father given
    // to them after the snapshot, since only the rows of used slots are put back.
    Entry(702).fatherId = 700;
    Entry(703).fatherId = 700;  // an empty slot
    RestoreEntryRelationSnapshot(copy);
    EXPECT_EQ(Entry(700).spouseId, -1);
    EXPECT_EQ(Entry(701).spouseId, -1);
    EXPECT_EQ(Entry(702).fatherId, 700);
    EXPECT_EQ(Entry(703).fatherId, 700);
    // Row 3 belongs to slot 703, which was empty when the snapshot was taken.
    EXPECT_EQ(saved[3][0], -1);
}

TEST_F(KinshipTest, ClearingAParentClearsHimInEveryRegisteredChild) {
    Add(700, kMale, 150).familyHeadId = 700;
    Add(701, kFemale, 150);
    // Two children, so that clearing only the first match would be noticed.
    for (const int id : {702, 703}) {
        CEntryBushou& c = Add(id, kMale, 175);
        c.fatherId = 700;
        c.motherId = 701;
        c.familyHeadId = 700;
    }
    Apply();
    // Each parent is cleared by a call of his or her own. Losing the father also makes each child
    // the head of his own family, as the checks below show.
    ClearEntryAsParent(700);
    ClearEntryAsParent(701);
    for (const int id : {702, 703}) {
        EXPECT_EQ(Entry(id).fatherId, -1) << id;
        EXPECT_EQ(Entry(id).motherId, -1) << id;
        EXPECT_EQ(Entry(id).familyHeadId, id) << id;
    }
}

}  // namespace
}  // namespace zorel::test
