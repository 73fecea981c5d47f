// The play-record achievements: 43 flags kept over all games in the system data. Rules all over
// the game report one through SetPlayRecordUnlock; an hourly check adds three counting ones;
// once a frame the next new achievement is announced, its reward granted and the system data
// saved.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kAchievementCount = 43;

// The reward entries: 0-29 granted by achievements, 30-34 derived from them.
inline constexpr int kRewardEntryCount = 35;
inline constexpr int kGrantedEntryCount = 30;

// What an achievement grants.
enum class RewardKind : std::int8_t { None = -1, Entries = 0, Officers = 1, SpecialFlag = 2 };

struct AchievementReward {
    RewardKind kind = RewardKind::None;
    // Up to two reward entries or officers (850-898); -1 none.
    std::array<std::int16_t, 2> items{-1, -1};
};

// The fixed reward of each achievement.
[[nodiscard]] const std::array<AchievementReward, kAchievementCount>& GetAchievementTable();

// Reports achievement n. While the hold flag is clear: an achievement already set gives true
// and changes nothing; otherwise it is set, an announcement is pending, achievement 0 follows
// once 1-42 are all set, and the result is false. With the hold flag set, or n out of range:
// nothing, false.
bool SetPlayRecordUnlock(int n);

// The hold flag: set while the save and load screens (and some windows) run; no achievement is
// recorded then. Not kept anywhere.
void SetPlayRecordHold(bool held);
[[nodiscard]] bool IsPlayRecordHeld();

// The hourly check of achievements 2 (every named story event seen), 11 (fifty items held by the
// player's officer) and 39 (fifty officers of the world met).
void CheckPlayRecordUnlocks();
// Achievement 39's rule: fifty officers of the world met.
inline constexpr int kManyOfficersMetUnlock = 39;
[[nodiscard]] bool AreManyOfficersMet();

// The announcement of one frame: the lowest new achievement, in the message window (saving the
// system data) or as a line of the notice window (marked shown once that window has closed).
void ShowPendingAchievement();

// -1 for 0 and above 42; 1 for 3-11 and 13-16; 2 for 17; 0 otherwise.
[[nodiscard]] int GetJissekiConditionKind(int n);
// The reward officer of slot 0, or 858 for slot 1 of achievement 9; -1 otherwise.
[[nodiscard]] int GetJissekiConditionBushou(int n, int slot);

// Whether the screen can take an announcement: the current frame runs, no fade runs and the
// screen is not faded out.
[[nodiscard]] bool CanShowAchievementNotice();

// The rewards of the achievement being announced; nothing when none is.
void GrantAchievementRewards();
// One reward with its message: kind 0 a reward entry (below 30), 1 an officer (850-898), 2 the
// special flag; nothing when it is already had.
void GrantReward(int item, int kind);
// The derived entries 30-34, each with its new mark when it first appears.
void DeriveRewardEntries();

// The play-record fields that the achievements use.
[[nodiscard]] bool IsRewardEntrySet(int entry);
[[nodiscard]] bool IsRewardEntryNew(int entry);  // entries 30-34
[[nodiscard]] bool IsSpecialRewardSet();
[[nodiscard]] bool IsStoryEventSeen(int event);  // 0-99
void MarkStoryEventSeen(int event);
[[nodiscard]] bool IsAchievementShown(int n);

// The announcement state back to nothing pending (a test, or the start-up).
void ResetAchievementAnnouncer();
// The achievement being announced, -1 none.
[[nodiscard]] int GetAnnouncedAchievement();
