// The 37 force commands of the family menus in button order: the family that lists each, its
// picture, who may see it, and the city rooms that the computed commands offer. The menus build
// their buttons, shown rules and runs from this one table. Main thread only.
#pragma once

#include <array>
#include <vector>

class CCity;

enum class EForceFamily : int {
    kNaisei = 0,    // domestic affairs
    kGunji,         // military
    kJinji,         // personnel inquiry
    kKeiryaku,      // stratagem
    kGaikou,        // diplomacy
    kNinmu,         // mission
    kHyoujou,       // council
    kNinmen,        // appointment
    kShoubatsu,     // reward
    kBusshi,        // supplies
    kTokkenGunji,   // military with a mission letter's special authority
};

// Who sees an entry (tests on the player officer).
enum class EForceShown : int {
    kAlways = 0,
    kSortiePost,         // post code 0, 1, 3, 4, 5, 7, 8, 9 or 11
    kRuler,
    kCorpsLeader,
    kRulerOrCorpsLeader,
    kHead,               // ruler, corps leader or governor
    kNotRuler,
    kSupplyHead,         // ruler, corps leader, governor, first or second key retainer
    kPositionIndex,      // position index 0-2 or 4-6
    kNinmuAchieved,      // his mission letter (below 3160, kind below 60) is achieved
};

struct SForceCommand {
    int id;
    EForceFamily family;
    int imageKind;
    EForceShown shown;
};

inline constexpr std::array<SForceCommand, 37> kForceCommands = {{
    {178, EForceFamily::kNaisei, 65, EForceShown::kAlways},
    {179, EForceFamily::kNaisei, 66, EForceShown::kAlways},
    {180, EForceFamily::kNaisei, 67, EForceShown::kAlways},
    {181, EForceFamily::kGunji, 70, EForceShown::kSortiePost},
    {182, EForceFamily::kGunji, 71, EForceShown::kAlways},
    {183, EForceFamily::kGunji, 68, EForceShown::kAlways},
    {184, EForceFamily::kJinji, 72, EForceShown::kAlways},
    {185, EForceFamily::kJinji, 73, EForceShown::kAlways},
    {186, EForceFamily::kKeiryaku, 94, EForceShown::kAlways},
    {187, EForceFamily::kKeiryaku, 74, EForceShown::kAlways},
    {188, EForceFamily::kKeiryaku, 75, EForceShown::kAlways},
    {189, EForceFamily::kGaikou, 97, EForceShown::kAlways},
    {190, EForceFamily::kGaikou, 98, EForceShown::kAlways},
    {191, EForceFamily::kGaikou, 76, EForceShown::kAlways},
    {192, EForceFamily::kGaikou, 77, EForceShown::kAlways},
    {193, EForceFamily::kGaikou, 78, EForceShown::kAlways},
    {194, EForceFamily::kGaikou, 99, EForceShown::kAlways},
    {195, EForceFamily::kGaikou, 79, EForceShown::kAlways},
    {196, EForceFamily::kNinmu, 89, EForceShown::kNinmuAchieved},
    {197, EForceFamily::kNinmu, 90, EForceShown::kAlways},
    {198, EForceFamily::kHyoujou, 91, EForceShown::kRuler},
    {199, EForceFamily::kHyoujou, 92, EForceShown::kRuler},
    {200, EForceFamily::kHyoujou, 93, EForceShown::kCorpsLeader},
    {201, EForceFamily::kNinmen, 80, EForceShown::kRuler},
    {202, EForceFamily::kNinmen, 81, EForceShown::kRuler},
    {203, EForceFamily::kNinmen, 82, EForceShown::kRuler},
    {204, EForceFamily::kNinmen, 83, EForceShown::kRulerOrCorpsLeader},
    {205, EForceFamily::kNinmen, 84, EForceShown::kHead},
    {206, EForceFamily::kNinmen, 85, EForceShown::kRulerOrCorpsLeader},
    {207, EForceFamily::kNinmen, 86, EForceShown::kNotRuler},
    {208, EForceFamily::kShoubatsu, 87, EForceShown::kAlways},
    {209, EForceFamily::kShoubatsu, 112, EForceShown::kAlways},
    {210, EForceFamily::kShoubatsu, 113, EForceShown::kAlways},
    {211, EForceFamily::kShoubatsu, 88, EForceShown::kAlways},
    {212, EForceFamily::kBusshi, 95, EForceShown::kSupplyHead},
    {213, EForceFamily::kBusshi, 96, EForceShown::kSupplyHead},
    {214, EForceFamily::kBusshi, 69, EForceShown::kPositionIndex},
}};

// The family of an office family button (167-176) or of a mission-form family button (215-221);
// false for any other id.
[[nodiscard]] bool FindForceFamilyOfButton(int buttonId, EForceFamily* family);
// The entry of a force command id, null for any other id.
[[nodiscard]] const SForceCommand* FindForceCommand(int id);
// The entry belongs to the family's menu (the special-authority form lists the military three).
[[nodiscard]] bool IsForceCommandOfFamily(const SForceCommand& entry, EForceFamily family);
// The entry's shown rule for the player officer; the special-authority form shows only the sortie.
[[nodiscard]] bool IsForceCommandShown(int id, EForceFamily family);
// The entry's driver asks whether it can run now; the reason (64 bytes) tells why not.
[[nodiscard]] bool CanExecuteForceCommand(int id, char* reason);

// What a run of an entry came to.
enum class EForceRun : int {
    kRan = 0,       // the driver ran to its end
    kCancelled,     // the driver was cancelled or refused
    kNoCity,        // a command with cities from the menu found none: nothing ran
};
// Runs the entry's command for the player officer: the candidate built and refreshed, a copy of
// it prepared and handed to the driver. Any other id runs nothing and counts as cancelled.
EForceRun RunForceCommand(int id);

// The on-map city sub-menu's pages of ranks, treasures and rewards (1) and of supplies (2) run
// the same commands from their buttons 324-327: the force command behind a button, -1 for none
// (page 0, a button without a command, or any other page).
struct SCitySubCommand {
    int page;
    int buttonId;
    int command;
};
inline constexpr std::array<SCitySubCommand, 7> kCitySubCommands = {{
    {1, 324, 208}, {1, 325, 209}, {1, 326, 210}, {1, 327, 211},
    {2, 324, 212}, {2, 325, 213}, {2, 326, 214},
}};
[[nodiscard]] int FindCitySubCommand(int page, int buttonId);

// The cities that the computed commands (178-180, 182, 183) offer, in the order of the player
// officer's authority list: a city qualifies with room below its ceiling, more than 99 gold and
// one of its officers eligible for the command.
[[nodiscard]] bool HasForceCommandRoom(int id, const CCity& city);
[[nodiscard]] bool IsForceCommandCity(int id, const CCity& city);
[[nodiscard]] std::vector<CCity*> ListForceCommandCities(int id);
