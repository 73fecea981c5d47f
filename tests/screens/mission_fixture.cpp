/*
 * Builds the world that the mission window tests share: retainer seats, letters given by a city, a
 * force and a corps, the actions some assignees are carrying out, and one quest held by the
 * player. BuildMissionWorld runs the builders in order over a scenario that already has its forces
 * and first seats, then sets the player. Letters, officers and actions are separate records that
 * refer to each other by id, so a change to one often needs its counterpart changed too.
 * MissionWindowFixture adds a mapped game heap, texts and messages on top, and takes them down
 * before the base fixture.
 */
#include "tests/screens/mission_fixture.h"

#include <sys/mman.h>

#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "data/game.h"
#include "app/game_heap.h"
#include "rules/command_state.h"
#include "tests/rules/rules_message_fixture.h"
#include "turn/quest_fields.h"

namespace zorel::test {

namespace {

using M = Mission;
using W = World;

// A letter of the kind for the assignee (and any further officers), with its deadline, period and
// goal, and the assignee's progress.
CNinmujou& MissionLetter(TestWorld& world, int letterId, int kind, std::initializer_list<int> officers, int deadline,
                         int period, int goal, int progress) {
    CNinmujou& letter = world.GiveLetter(letterId, kind, officers);
    letter.letterValue = deadline;
    letter.letterWordA = static_cast<std::int16_t>(period);
    letter.goalWord[0] = static_cast<std::int16_t>(goal);
    // Progress is kept on the officer, not in the letter, and goes to the first officer alone. The
    // list must therefore name at least one.
    world.Officer(*officers.begin()).missionValue[1] = static_cast<std::int16_t>(progress);
    return letter;
}

// Expects the standard scenario to have filled the first corps and force seats, so those two
// groups start at seat 1 here. Officers enter service before they are seated.
void BuildSeats(TestWorld& world) {
    // City 0: the player's seat first, a second retainer, the third seat vacant.
    world.AddServing(M::kCityPlayer, W::kWeiMain, W::kXuchang, 175);
    world.AddServing(M::kCityRetainerC, W::kWeiMain, W::kXuchang, 176);
    world.MakeCityJuushin(W::kXuchang, 0, M::kCityPlayer);
    world.MakeCityJuushin(W::kXuchang, 1, M::kCityRetainerC);
    // Corps kWeiEast: kDian holds the first seat already.
    world.AddServing(M::kCorpsRetainerC, W::kWeiEast, W::kPuyang, 172);
    world.AddServing(M::kCorpsRetainerD, W::kWeiEast, W::kPuyang, 173);
    world.MakeGundanJuushin(W::kWeiEast, 1, M::kCorpsRetainerC);
    world.MakeGundanJuushin(W::kWeiEast, 2, M::kCorpsRetainerD);
    // Force kWei: kXun holds the first seat already.
    world.AddServing(M::kForceRetainerC, W::kWeiMain, W::kXuchang, 171);
    world.AddServing(M::kForceRetainerD, W::kWeiMain, W::kXuchang, 174);
    world.MakeForceJuushin(W::kWei, 1, M::kForceRetainerC);
    world.MakeForceJuushin(W::kWei, 2, M::kForceRetainerD);
}

void BuildCityLetters(TestWorld& world) {
    // Number 4 is skipped, which leaves a gap in the block for tests of a letter not in use.
    for (int k : {0, 1, 2, 3, 5, 6}) world.AddServing(M::kCityAssignees + k, W::kWeiMain, W::kXuchang, 180);
    const int a = M::kCityAssignees;
    // Today is day 100, so deadline 130 leaves 30 days; progress 50 of goal 200 is a quarter.
    MissionLetter(world, M::kWorkLetter, 0, {a + 0}, 130, 40, 200, 50);
    world.AddAction(100, 0, 90, 110, {a + 0});
    // Progress equals the goal and the officer gets no action, so this letter is finished.
    MissionLetter(world, M::kAchievedLetter, 11, {a + 1}, 130, 40, 100, 100).targetWord[0] = W::kXuchang;
    CNinmujou& town = MissionLetter(world, M::kTownLetter, 25, {a + 2}, 140, 50, 100, 30);
    town.targetWord[0] = 0;
    world.AddAction(102, 40, 90, 130, {a + 2});
    // Deadline 50 has already passed by day 100, yet the officer still has an action and progress
    // is 20 of 100.
    MissionLetter(world, M::kOverdueLetter, 12, {a + 3}, 50, 60, 100, 20);
    world.AddAction(103, 3, 60, 120, {a + 3});
    // The player is the second officer and action 105 lists just the first, so the player belongs
    // to the letter without being busy through it.
    MissionLetter(world, M::kJoinedLetter, 2, {a + 5, M::kCityPlayer}, 135, 40, 80, 10);
    world.AddAction(105, 2, 95, 125, {a + 5});
    // A goal of 0 covers progress shown where there is nothing to divide by.
    CNinmujou& zero = MissionLetter(world, M::kGoalZeroLetter, 1, {a + 6}, 130, 50, 0, 0);
    zero.letterFlag = 1;
    world.AddAction(106, 1, 80, 120, {a + 6});
    // The second target word holds the city for these letters, where force letters keep the force
    // in it.
    for (const int letter : {M::kWorkLetter, M::kAchievedLetter, M::kTownLetter, M::kOverdueLetter, M::kJoinedLetter,
                             M::kGoalZeroLetter})
        world.Game().ninmujous[static_cast<std::size_t>(letter)].targetWord[1] = W::kXuchang;
}

void BuildForceLetters(TestWorld& world) {
    for (int k = 0; k < 9; ++k) {
        const int officer = M::kForceAssignees + k;
        world.AddServing(officer, W::kWeiMain, W::kXuchang, 178);
        const int kind = M::kForceKinds[static_cast<std::size_t>(k)];
        // Kind 35 is 40 days late on day 100; the other kinds have 50 days left.
        const int deadline = kind == 35 ? 60 : 150;
        CNinmujou& letter = MissionLetter(world, M::kForceBlock + k, kind, {officer}, deadline, 60, 100, 0);
        // Kind 20 aims at a city, the rest at a force, so the same word holds a different sort of
        // id by kind.
        letter.targetWord[0] = static_cast<std::int16_t>(kind == 20 ? W::kChenliu : M::kTargetForce);
        letter.targetWord[1] = static_cast<std::int16_t>(M::kForce);
    }
    // Action ids are 110 plus the letter's place in the block. Assignees 2 to 7 get none and stay
    // idle.
    world.AddAction(110, 32, 95, 125, {M::kForceAssignees + 0});
    world.AddAction(111, 33, 95, 125, {M::kForceAssignees + 1});
    world.AddAction(118, 10, 90, 130, {M::kForceAssignees + 8});
}

void BuildCorpsLetters(TestWorld& world) {
    for (int k = 0; k < 9; ++k) {
        const int officer = M::kCorpsAssignees + k;
        world.AddServing(officer, W::kWeiEast, W::kPuyang, 179);
        const int kind = M::kCorpsKinds[static_cast<std::size_t>(k)];
        CNinmujou& letter = MissionLetter(world, M::kCorpsBlock + k, kind, {officer}, 160, 80, 0, 0);
        // Kind 21 is sent to another city; the others stay in kPuyang, where their officers serve.
        letter.targetWord[0] = static_cast<std::int16_t>(kind == 21 ? W::kGuan : W::kPuyang);
    }
    world.AddAction(127, 20, 90, 130, {M::kCorpsAssignees + 7});
    world.AddAction(128, 20, 90, 130, {M::kCorpsAssignees + 8});
    // Assignees 7 and 8 have matching actions, but 8 also waits until day 110, ten days from
    // today.
    SetBushouVisitWaitDay(world.Officer(M::kCorpsAssignees + 8), 110);
}

void BuildQuest(TestWorld& world) {
    CGame& game = world.Game();
    CQuest& quest = game.quests[static_cast<std::size_t>(M::kQuest)];
    quest.id = static_cast<std::uint8_t>(M::kQuest);
    quest.Clear();
    // Written after Clear, which would otherwise wipe it.
    quest.bytesA[1] = 0;  // an officer to meet
    CPlayer& p = game.player;
    // The quest table holds the quest itself, while its progress is kept in the player record and
    // reached through these accessors.
    quest_fields::QuestId(p) = static_cast<std::uint8_t>(M::kQuest);
    quest_fields::QuestState(p) = 1;
    quest_fields::QuestGiver(p) = static_cast<std::uint16_t>(W::kCao);
    quest_fields::QuestTargetOfficer(p) = static_cast<std::uint16_t>(M::kQuestOfficer);
    quest_fields::QuestOriginPlace(p) = static_cast<std::uint16_t>(W::kXuchang);
    quest_fields::QuestTargetPlace(p) = static_cast<std::uint16_t>(M::kQuestPlace);
    // Becomes 0xFFFF, the value that stands for none in 16-bit id fields.
    quest_fields::QuestExtra(p) = static_cast<std::uint16_t>(-1);
    quest_fields::QuestItem(p) = 3;
    quest_fields::QuestAmount(p) = 1200;
}

}  // namespace

// The world must already hold the standard scenario. The player is set last, followed by a reset
// of privilege and notices, so each test starts from the plain city retainer.
void BuildMissionWorld(TestWorld& world) {
    world.SetDay(M::kToday);
    BuildSeats(world);
    BuildCityLetters(world);
    BuildForceLetters(world);
    BuildCorpsLetters(world);
    BuildQuest(world);
    world.SetPlayer(M::kCityPlayer);
    SetPlayerPrivilege(0);
    ClearPlayerOrderNotices();
}

// Gives the officer in the letter's first slot, or -1 for an id out of range. It reads the global
// game data, so it needs no TestWorld.
int MissionAssignee(int letterId) {
    if (letterId < 0 || letterId >= CNinmujou::kCount) return -1;
    return GetGameData().ninmujous[static_cast<std::size_t>(letterId)].GetBushouId(0);
}

void MissionFixture::Play(int officerId) {
    world.SetPlayer(officerId);
    SetPlayerPrivilege(0);
    ClearPlayerOrderNotices();
}

// The id is not range checked, unlike in MissionAssignee, so callers must pass a valid one.
CNinmujou& MissionFixture::Letter(int letterId) { return world.Game().ninmujous[static_cast<std::size_t>(letterId)]; }

void MissionFixture::DropLetter(int letterId) {
    CNinmujou& letter = Letter(letterId);
    for (int slot = 0; slot < CNinmujou::kSlotCount; ++slot) {
        const int officer = letter.GetBushouId(slot);
        // An officer who has since been given another letter keeps it; the link is cut only if it
        // still points here.
        if (officer >= 0 && world.Officer(officer).ninmujouId == letterId) world.Officer(officer).ninmujouId = -1;
    }
    // Clearing comes last because the loop reads the officers from the letter's slots.
    letter.Clear();
}

namespace {
// 24 x 2^20 = 25,165,824 bytes.
constexpr std::size_t kMissionHeapRegion = 24u << 20;
constexpr std::uint32_t kMissionMessages[] = {11825, 12111, 12112, 12113, 12114, 12528, 13341, 13342, 13344,
                                              13346, 13348, 13350, 13351, 13352, 13355, 13357};
}  // namespace

void MissionWindowFixture::SetUp() {
    MissionFixture::SetUp();
    // The pages start zeroed and take up memory only once touched, so the large region costs
    // little per test.
    region_ = ::mmap(nullptr, kMissionHeapRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                     -1, 0);
    ASSERT_NE(region_, MAP_FAILED);
    ASSERT_TRUE(GetGameHeap().Init(region_, kMissionHeapRegion, true));
    LoadTestTexts({});
    std::map<std::uint32_t, std::string> messages;
    // Each message reads as its own number, such as "M11825", so a test can tell which one was
    // shown.
    for (const std::uint32_t id : kMissionMessages) messages[id] = "M" + std::to_string(id);
    LoadTestMessages(messages);
}

void MissionWindowFixture::UseSystemTexts(const std::map<int, std::string>& system) {
    std::vector<std::string> tables[3];
    const int counts[3] = {kGameTextCount, kSystemTextCount, kMapScreenTextCount};
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i < counts[t]; ++i) tables[t].push_back("t" + std::to_string(i));
    // Table 1 holds the system texts. A row must be below kSystemTextCount, as it indexes the
    // vector directly.
    for (const auto& [row, text] : system) tables[1][static_cast<std::size_t>(row)] = text;
    std::string image;
    ASSERT_TRUE(databuild::TextContainerImage(tables[0], tables[1], tables[2], &image));
    // The old tables go only after the new image is built, so a failed build leaves them attached.
    ReleaseTextTables();
    ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
}

// Undoes SetUp in reverse: texts and messages first, then the heap is detached before the memory
// under it is unmapped.
void MissionWindowFixture::TearDown() {
    ReleaseTextTables();
    ReleaseMessageSet();
    GetGameHeap().Detach();
    ::munmap(region_, kMissionHeapRegion);
    MissionFixture::TearDown();
}

}  // namespace zorel::test
