// Which officer stands above which: the post precedence test, the choice of the officer who
// leads a list, and whether the player or the computer gives an army its orders.
#pragma once

#include <vector>

class CBushou;

// True when officer b holds no post that ranks above officer a's, so that a may command b;
// false when either is null.
[[nodiscard]] bool IsPositionSuperior(const CBushou* a, const CBushou* b);

// The officer id who leads the candidates (rulers, then force key retainers, corps leaders,
// corps key retainers, governors, city key retainers, then all), the best of the deciding
// stage by SelectBestBushou; -1 for an empty list. chosen, when given, receives the candidates
// of the deciding stage.
[[nodiscard]] int SelectTopBushou(std::vector<CBushou*> candidates, std::vector<CBushou*>* chosen = nullptr);
// The best officer of the list by effective leadership, then soldier capacity, then rank class,
// then the lower id; -1 for an empty list.
[[nodiscard]] int SelectBestBushou(std::vector<CBushou*> candidates);

// Player mode (computerMode false): the player gives the army its orders (its player flag, its
// leader, or an order giver of its order post is the player's officer). Computer mode: the
// computer does (neither, and every order giver of the post is appointed). With outOfBattleOnly
// a true answer turns false while the army is in battle.
[[nodiscard]] bool IsGunzeiPlayerControlled(int armyId, bool computerMode, bool outOfBattleOnly);
