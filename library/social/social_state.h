// The relationship screen's shared state: the values its windows and controls read and write
// (the search filter and its lists, the centre and the other officers it points at, the pointer
// press, the animation counters), the reset that every opening runs on them, and the rules the
// screen applies to officers: who may have a node, who matches the search, the order of the
// closeness rings and the drawing order of the nodes. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CBushou;
class CCity;
class CCmnControl;
class CForce;
class CSkill;
class CSocialButton;

inline constexpr int kSocialOfficerCount = 1300;
inline constexpr int kSocialShortcutCount = 5;

// Search filter bits (the knowledge choice is bits 0-2).
inline constexpr std::uint16_t kSocSearchAll = 1u << 0;
inline constexpr std::uint16_t kSocSearchKnown = 1u << 1;
inline constexpr std::uint16_t kSocSearchUnknown = 1u << 2;
inline constexpr std::uint16_t kSocSearchSameForce = 1u << 3;
inline constexpr std::uint16_t kSocSearchSameCity = 1u << 4;
inline constexpr std::uint16_t kSocSearchForceList = 1u << 5;
inline constexpr std::uint16_t kSocSearchCityList = 1u << 6;
inline constexpr std::uint16_t kSocSearchSkillList = 1u << 7;
inline constexpr std::uint16_t kSocSearchVisitable = 1u << 8;
inline constexpr std::uint16_t kSocSearchWinOver = 1u << 9;
inline constexpr std::uint16_t kSocSearchRecruit = 1u << 10;

struct SocialScreenState {
    // The search filter word and its three lists of picked records.
    std::uint16_t searchFilter = kSocSearchAll;
    std::vector<const CForce*> searchForces;
    std::vector<const CCity*> searchCities;
    std::vector<const CSkill*> searchSkills;

    int centre = -1;
    int pickedBushou = -1;
    int markType = -1;
    int announcedBushou = -1;
    int pairKind = -1;
    std::array<int, kSocialShortcutCount> shortcuts{-1, -1, -1, -1, -1};
    int pairBondA = -1;
    int pairBondB = -1;
    std::uint8_t pairLearnA = 0;
    std::uint8_t pairLearnB = 0;
    std::uint8_t running = 0;
    std::uint8_t decided = 0;
    std::uint8_t hasHandler = 0;
    std::uint8_t listMode = 0;
    std::uint8_t debateMode = 0;
    std::uint8_t fromDialog = 0;
    std::uint8_t fromSetup = 0;
    std::uint8_t leftForMap = 0;
    std::uint8_t menuVisit = 0;
    std::uint8_t newlyActionable = 0;
    std::uint8_t ringMode = 0;
    // The display options' kinds and switches.
    std::uint8_t displayKind1 = 0;
    std::uint8_t displayKind2 = 0;
    std::array<std::uint8_t, 4> displaySwitch{};

    // The pointer press (-1 none) and the drag.
    int dragPressX = -1;
    int dragPressY = -1;
    std::uint8_t dragActive = 0;
    std::uint8_t dragShortcut = 0;
    CCmnControl* dragPressControl = nullptr;
    int dragBushou = -1;
    int dragShortcutSlot = -1;

    // From the graph plane to screen pixels, row vectors (rebuilt every frame).
    std::array<float, 16> graphToScreen{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Counters advanced by 2 a frame: modulo 144 (the marks), 180, 60 and 60; and the bond
    // change's counter (0-48).
    int markCycle = 0;
    int phase180 = 0;
    int phase60A = 0;
    int phase60B = 0;
    int bondChangeCounter = 0;

    // The nodes placed by the last layout, in placing order.
    std::vector<CSocialButton*> shown;
};

// The screen's state (it lives in the screen object, which this builds on first use).
[[nodiscard]] SocialScreenState& SocialState();
// The reset of every opening: filter 1 with empty lists, no centre, picked or dragged officer,
// no press, the counters and the newly-actionable byte 0. The shown list, the announced officer
// and the dragged shortcut stay.
void ResetSocialScreenState();
// Everything back to its first value (for tests).
void ResetSocialScreenStateWhole();

// An officer who may have a node: not posts 15-19 (nor outside 0-19); officer 996 always;
// otherwise types 0-5.
[[nodiscard]] bool IsSocialNodeEligible(const CBushou* officer);
// The search match of officer a against the filter word and lists.
[[nodiscard]] bool IsSocialNodeShown(int a);
// a's closeness toward b, -100..100; 0 when either is 1300 or more or b is 1000 or more.
[[nodiscard]] int GetBushouCloseness(int a, int b);
// The closeness rings' order around the centre: the larger key first.
[[nodiscard]] std::uint32_t GetSocialRingKey(int x);
[[nodiscard]] bool CompareSocialRingOrder(int a, int b);
[[nodiscard]] inline bool IsIntLess(int a, int b) { return a < b; }
// The drawing order of the shown list: true when x is drawn under y.
[[nodiscard]] bool CompareSocialDrawOrder(const CSocialButton* x, const CSocialButton* y);
