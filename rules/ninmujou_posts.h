// Posts, superiors and mission-letter lookups: who an officer's superior is, at which level his
// post places him, which letter records of his unit's block he may fill, whether he may take a
// letter or a mission now, the command modes and participants of a command, and who speaks for
// it. Officer ids 0-1299; an id out of its table gives the "none" result of each rule.
#pragma once

#include <vector>

class CBushou;
class CForce;

// Levels of GetBushouCommandLevel.
inline constexpr int kCommandLevelForce = 0;
inline constexpr int kCommandLevelGundan = 1;
inline constexpr int kCommandLevelCity = 2;
inline constexpr int kCommandLevelNone = 3;

// His superior by post: the ruler for posts 0-3 (a ruler is his own superior), the corps leader
// for 4-7, his home city's governor for 8-12; with forceRuler always the ruler of his force.
// While the player's battle runs, a result that is the player's officer becomes the deputy when
// one is set. -1 when none.
[[nodiscard]] int GetBushouSuperiorId(int officerId, bool forceRuler);
[[nodiscard]] int GetBushouCommandLevel(int officerId);
// Seat kinds: 0 head, 1 post 12, 2-4 the first to third key retainer; -1 for other posts.
[[nodiscard]] int GetPostSeatKind(int post);
// 2 for an able officer (ability 90 or more) or a head, else 1; type -1 by his seat, 0-2 by
// abilities 2, 3 and 0.
[[nodiscard]] int GetBushouRoleClass(int officerId, int type);
// The letter at the position (0-8) of his unit's block; -1 when none.
[[nodiscard]] int GetBushouNinmujouSlot(int officerId, int position);
// The free letters of his seat that his role class lets him use, in block order.
bool ListBushouFreeNinmujou(int officerId, std::vector<int>& letters);
// The letter he would fill next (below 3160); -1 when none.
[[nodiscard]] int FindBushouNinmujou(int officerId);
[[nodiscard]] bool CanBushouReceiveNinmujou(int officerId);
[[nodiscard]] bool IsBushouAvailableForOrders(int officerId);
// 1 for a head, 0 for a key retainer or post 12, -1 above; with anyButRuler 0 for all but a ruler.
[[nodiscard]] int IsBushouHeadPost(int officerId, bool anyButRuler);
// Reason 1: the player's next-mission day has not come; 2: the council objective forbids it.
[[nodiscard]] bool CanBushouTakeNinmu(int* reason, int officerId, int letterKind, int value);
[[nodiscard]] bool AreBushouApart(int a, int b);
[[nodiscard]] bool AreBushouIdsValid(int a, int b);
// Letter kinds by tens: 0-9 family 0 ... 30-39 family 3, 40 and above family 4.
[[nodiscard]] int GetNinmujouFamily(int letterKind);
// Result 1 or 2: half the merit to the letter's assignee (not to a ruler).
void RewardNinmujouAssignee(int letterId, int result, int merit);
void GiveBushouKouseki(int officerId, int merit, int option);
// The officers of the force whose seat may take the kind's family and who may receive a letter.
void ListNinmujouCandidates(std::vector<CBushou*>& list, int forceId, int letterKind);
[[nodiscard]] int FindBestNinmujouCandidate(int officerId, int letterKind);
[[nodiscard]] int GetBushouAbilityFloor60(int officerId);
// Whether the force's computer has waited long enough since the scenario start for the action;
// daysLeft (may be null) gets the days still to wait.
[[nodiscard]] bool IsForceAiWaitOver(int forceId, int actionKind, int* daysLeft);
// The force's strategy level 0-3: 3 for the player's force and for every force once two or
// fewer remain; else the ruler's level byte when below 4, else 0.
[[nodiscard]] int GetForceAiLevel(const CForce* force);
// The mode 0-8 of a command's candidate object.
[[nodiscard]] int GetCommandParamMode(int actor, int superior, int player, const std::vector<CBushou*>& executors,
                                      bool nonHead, int commandKind);
void ListCommandParticipants(std::vector<CBushou*>& list, int officerId, bool together, int commandKind, int other);
[[nodiscard]] int ChooseSpeakingBushou(int a, int b, int commandKind, int situation);
// The visit's item command. Reasons are message ids: 12528 locked, 12123 nothing to offer.
[[nodiscard]] bool CanOfferItemOnVisit(int* reason);
