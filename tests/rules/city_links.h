// Joins two cities of the test world as neighbours, both ways, in their first free slots, and
// rebuilds their neighbour lists.
#pragma once

#include "data/game.h"
#include "rules/city_lists.h"

namespace zorel::test {

inline void LinkCities(CCity& a, CCity& b) {
    for (CCity* from : {&a, &b}) {
        const CCity& to = from == &a ? b : a;
        for (auto& slot : from->neighbourCityId) {
            if (slot >= CCity::kCount) {
                slot = to.id;
                break;
            }
        }
        RebuildCityRinsetsuList(from);
    }
}

}  // namespace zorel::test
