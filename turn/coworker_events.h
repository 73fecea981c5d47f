// The co-worker events of the city works: officers who lead works of one kind in their home city
// during the last fifteen days may, once per city and work, make a joint effort (the city's value
// rises by up to 10) or become friends (intimacy +1 both ways). The event is marked in both works'
// third parameter. A daily step of hour 0; main thread only.
#pragma once

#include <array>
#include <vector>

class CBushou;

// The leaders of works of kinds 0-4 (market, farmland, scholar, patrol, barracks), each list
// ordered by home city and, within a city, by id.
struct SCoworkerLists {
    std::array<std::vector<CBushou*>, 5> lists;
};

void RunCoworkerEvents();
void CollectCoworkers(SCoworkerLists& lists);
// Takes out officers without a current action and every city group one of whose works had its
// event.
void DropCoworkerCitiesWithEvent(std::vector<CBushou*>& list);
void RunCoworkerJointWork(std::vector<CBushou*>& list, int kind);
void RunCoworkerFriendship(std::vector<CBushou*>& list, int divisor);
