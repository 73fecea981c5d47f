// The mission letters of the standard world, for the tests of the mission-letter windows: three
// organisations with their heads and three key-retainer seats each, letters of every kind of
// progress gauge in their blocks, a running quest and the rank thresholds of TestWorld.
//
// Today is day 100. The player plays one of three officers, each of a different level:
//   city level: kCityPlayer, first key retainer of city 0 (Xuchang, governor kCao); the city's
//     second seat is kCityRetainerC, its third is vacant;
//   corps level: kDian, first key retainer of corps kWeiEast (leader kXiahou), with
//     kCorpsRetainerC and kCorpsRetainerD in the other two seats;
//   force level: kXun, first key retainer of force kWei (ruler kCao), with kForceRetainerC and
//     kForceRetainerD in the other two seats.
// Every retainer may issue one letter (no ability reaches 90).
//
// The letters (assignee in slot 0, his scheduled action as listed; deadlines lie after today unless
// stated):
//   city 0 (ids 0-8):      0 kind 0 city work, goal 200, progress 50, action days 90-110;
//                          1 kind 11, goal 100 reached, no action (achieved);
//                          3 kind 12, deadline day 50 (overdue), action days 60-120;
//                          5 kind 2 with the city player among its officers, goal 80, progress 10,
//                            action days 95-125;
//                          6 kind 1, goal 0 (reached at once) while its action still runs (days
//                            80-120), help-wanted;
//                          2 kind 25 (winning over town 0), goal 100, progress 30, action days
//                            90-130;
//                          4, 7 and 8 not in use.
//   force kWei (540-548):  kinds 31, 32, 33, 34, 35, 40, 41, 42, 20 in slots 0-8; 31 and 32 with
//                          diplomacy actions (days 95-125), 20 with its action (days 90-130), 35
//                          overdue; the diplomacy letters aim at force kShu.
//   corps kWeiEast (1089-1097): kinds 50-56 in slots 0-6; slot 7 kind 21 with no waiting day,
//                          slot 8 kind 21 waiting until day 110; both with their actions (days
//                          90-130).
// The quest: quest kQuest (type 0: an officer) in state 1, given by kCao, its officer kGuan, its
// place city 3 (Xinye).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "tests/rules/test_world.h"

namespace zorel::test {

struct Mission {
    static constexpr int kToday = 100;
    // The three players and the seats round them.
    static constexpr int kCityPlayer = 60;
    static constexpr int kCityRetainerC = 61;
    static constexpr int kCorpsPlayer = World::kDian;
    static constexpr int kCorpsRetainerC = 62;
    static constexpr int kCorpsRetainerD = 63;
    static constexpr int kForcePlayer = World::kXun;
    static constexpr int kForceRetainerC = 64;
    static constexpr int kForceRetainerD = 65;
    // The organisations.
    static constexpr int kCity = World::kXuchang;
    static constexpr int kCorps = World::kWeiEast;
    static constexpr int kForce = World::kWei;
    static constexpr int kTargetForce = World::kShu;
    // The first letter of each block.
    static constexpr int kCityBlock = kCity * 9;
    static constexpr int kForceBlock = 540 + kForce * 9;
    static constexpr int kCorpsBlock = 1080 + kCorps * 9;
    // Named letters of the city block.
    static constexpr int kWorkLetter = kCityBlock + 0;
    static constexpr int kAchievedLetter = kCityBlock + 1;
    static constexpr int kOverdueLetter = kCityBlock + 3;
    static constexpr int kJoinedLetter = kCityBlock + 5;
    static constexpr int kGoalZeroLetter = kCityBlock + 6;
    static constexpr int kTownLetter = kCityBlock + 2;
    // The assignee of each letter slot: city block, force block, corps block.
    static constexpr int kCityAssignees = 70;   // 70 + K
    static constexpr int kForceAssignees = 80;  // 80 + K
    static constexpr int kCorpsAssignees = 90;  // 90 + K
    // The kinds of the force and corps blocks by slot.
    static constexpr std::array<int, 9> kForceKinds = {31, 32, 33, 34, 35, 40, 41, 42, 20};
    static constexpr std::array<int, 9> kCorpsKinds = {50, 51, 52, 53, 54, 55, 56, 21, 21};
    // The quest.
    static constexpr int kQuest = 5;
    static constexpr int kQuestOfficer = World::kGuan;
    static constexpr int kQuestPlace = World::kXinye;
};

// Lays the letters, seats and quest above over the standard scenario (built first).
void BuildMissionWorld(TestWorld& world);

// The assignee of a letter (-1 none).
[[nodiscard]] int MissionAssignee(int letterId);

class MissionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        world.BuildStandardScenario();
        BuildMissionWorld(world);
    }
    void TearDown() override { EXPECT_TRUE(WorldIsConsistent(world.Game())); }

    // Plays one of the three players (the privilege and the nine request flags down).
    void Play(int officerId);
    // A letter's record.
    [[nodiscard]] CNinmujou& Letter(int letterId);
    // Ends the letter: its officers leave it and the record is cleared.
    void DropLetter(int letterId);

    TestWorld world;
};

// The mission world with a game heap, text tables whose rows read "t<N>" (system texts too) and
// messages that read "M<id>" for every message the letter windows show.
class MissionWindowFixture : public MissionFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // The text tables again, with the named system texts replaced.
    void UseSystemTexts(const std::map<int, std::string>& system);

private:
    void* region_ = nullptr;
};

}  // namespace zorel::test
