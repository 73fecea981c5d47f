// The orders the computer forces give to armies already on the map: turn toward a city of their
// own, hold a road node (re-equipped and resupplied on the way out), go back to the city of their
// mission, attack a city, or leave a battle. Each order changes the army record at once; the
// march carries it out.
#pragma once

#include <array>

class CButai;
class CCity;
class CForce;
class CGunzei;

// Mission kinds that the military handlers give and read.
inline constexpr int kGunzeiMissionNone = 0;
inline constexpr int kGunzeiMissionAttack = 1;
inline constexpr int kGunzeiMissionGuard = 3;
inline constexpr int kGunzeiMissionMove = 4;

// The army turns toward the city (mission 4, the city's place as its target). The army's
// soldiers; 0 when an argument is missing.
int DivertGunzeiToCity(CGunzei* army, CCity* city, CForce* force);
// The army holds the road node for its home city (mission 3), re-equipped and resupplied from
// the city first. The army's soldiers before any change; 0 when the city or the force is missing
// or the node index is above 2499.
int SendGunzeiToGuardNode(CGunzei* army, CCity* homeCity, CForce* force, int node);
// The army marches back to its mission target (mission 4).
void ReturnGunzeiToMissionCity(CGunzei* army, CForce* force);
// The army attacks the city (mission 1); nothing without a force.
void SendGunzeiToAttackCity(CGunzei* army, CCity* city, CForce* force);
// The army's units leave its battlefield.
void WithdrawGunzeiFromBattle(CGunzei* army);

// What a guard order changes in the army before it marches: per unit slot the third troop type
// before and after (22 for an empty slot), and the provisions days before and after.
struct SGuardRefit {
    std::array<int, 10> oldTypes{};
    std::array<int, 10> newTypes{};
    int days = 0;
    int targetDays = 0;
    [[nodiscard]] bool Changes() const { return days != targetDays || oldTypes != newTypes; }
};
// The refit the city can afford for an army sent to the node: at a place of the fourth kind
// (380-459) each unit below type 25 takes the best equipment type the city lists and its gold
// pays, lower types first; the provisions go up to 90 days when the city's food covers it.
[[nodiscard]] SGuardRefit PlanGuardRefit(const CGunzei& army, const CCity& homeCity, int node);
// Units for the refit: lower third troop type first, then more soldiers (capped at 30000), then
// the lower unit id.
[[nodiscard]] bool CompareButaiForRefit(const CButai* a, const CButai* b);
// Who hands out the home city's supplies before an army leaves it: the force's ruler, or the
// corps leader when the ruler is the player's officer; -1 when the city's corps is not the
// force's, or the officer found is not valid or is the player's.
[[nodiscard]] int GetGuardRedistributionOfficer(const CCity& homeCity, const CForce& force);
