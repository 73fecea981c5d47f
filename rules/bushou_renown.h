// Renown and the officers who turn to the player: the change of one of an officer's three renown
// values (from a work's outcome when asked), the player's timers C and D (per-officer day
// stamps in the player record), and the notices in which a group of officers sends the player
// word (D) or begins or ends a standing relation with him (C).
#pragma once

#include <cstdint>
#include <vector>

class CBushou;

// A group of officers that may turn to the player. The reference officer speaks when no member
// qualifies; allLiving draws from the game's list of living officers instead (members of the
// group's own list count fully, the others at half chance); showText shows the notice's text.
struct NoticeGroup {
    std::vector<CBushou*> members;
    int reference = -1;
    bool allLiving = false;
    bool showText = false;
};

// Adds the amount to renown index 0-2 (held to -5000..5000). A negative amount is worked out from
// the work (workKind, base a, action kind b, variant c, slot d), and so is the index. For the
// player's officer every officer weighs him anew afterwards.
void ChangeBushouRenown(CBushou* officer, int workKind, int a, int b, int c, int d, int index, int amount);
// No action kind; nothing for an id of 1300 or more.
void ChangeBushouRenownById(std::uint32_t id, int workKind, int a, int c, int d, int index, int amount);
// Adds the amount (of either sign) to each of his three renown values; nothing for an id of 1300
// or more.
void ChangeBushouRenownEachById(std::uint32_t id, int amount);

// Adds the amount (of either sign) to his first renown value; for the player's officer every
// officer weighs him anew afterwards.
void AddBushouRenown(CBushou* officer, int amount);

// True while the officer's day stamp C (D) is ahead of today, for another officer than the
// player's (who must exist), when neither bears the other a grudge.
[[nodiscard]] bool IsPlayerTimerActiveC(const CBushou* officer);
[[nodiscard]] bool IsPlayerTimerActiveCById(std::uint32_t id);
[[nodiscard]] bool IsPlayerTimerActiveD(const CBushou* officer);
[[nodiscard]] bool IsPlayerTimerActiveDById(std::uint32_t id);

// Draws the members who send word on a deed of kind 0-2 (chance factor 7, 10, 15) in renown
// 0-2, and shows the notice D of those drawn.
void PickNoticeBushou(const NoticeGroup& group, int kind, int index);
// Word sent (D): the speaker's history entry, the relationship screen, the text of the renown;
// every member's stamp D then runs 90 days more.
void ShowNoticeD(const NoticeGroup& group, int index, bool openScreen);
// A standing relation begins (C): stamp C runs for good.
void ShowNoticeCStart(const NoticeGroup& group, bool showText, bool openScreen);
// The standing relation ends: stamp C stops.
void ShowNoticeCEnd(const NoticeGroup& group, bool showText, int reference);

// The speaker of a notice: of the members that qualify, the first in the succession order relative
// to the reference; the reference when none qualifies.
[[nodiscard]] int PickNoticeSpeaker(const NoticeGroup& group, bool (*qualifies)(const CBushou*));
