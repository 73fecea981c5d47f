// When two officers who share a bond meet, the bond may become a marriage or a sworn
// brotherhood: the player is asked, a short scene plays and the bond is formed. Beside it the
// officer's first reputation value with the history entry of a renown change, and the lists
// bound to his post: his key retainers and the cities under him.
#pragma once

#include <cstdint>
#include <vector>

class CBushou;
class CCity;

// A man with a free spouse slot and a woman without a spouse, of different families, both free
// or serving.
[[nodiscard]] bool CanMarry(const CBushou* a, const CBushou* b);
// Their sworn groups together have at most four members, none of them kin to or at odds
// (linkedId4) with one of the other group, and both are free or serving.
[[nodiscard]] bool CanFormSwornGroup(const CBushou* a, const CBushou* b);
// A (the player's side) proposes to B: marriage when they can marry, and when the player
// declines or they cannot, sworn brotherhood.
void ProposeBond(CBushou* a, CBushou* b);
void ProposeBondById(std::uint32_t a, std::uint32_t b);

// Changes his first reputation value (held to -5000..5000); for the player's officer every
// officer in a post (0-14, 18) then weighs him anew.
void AddBushouRepute(CBushou* officer, int delta);
void AddBushouReputeById(std::uint32_t id, int delta);
// The history entry of a change of the player's officer's renown 0-2.
void OnBushouReputeChanged(const CBushou* officer, int amount, int index);

// The list (emptied first): the officer when includeSelf, then the key retainers of the force he
// rules, else of the corps he leads, else of the city he governs.
void ListBushouKeyRetainers(std::vector<CBushou*>* list, CBushou* officer, bool includeSelf);
void ListBushouKeyRetainersById(std::vector<CBushou*>* list, std::uint32_t id);
// The cities under his post: his force's for the ruler and the force's key retainers, his corps'
// for the corps leader and its key retainers, else his home city. Returns their number.
int ListBushouPostCities(const CBushou* officer, std::vector<CCity*>* list);
