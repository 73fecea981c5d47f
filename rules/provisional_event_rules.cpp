// Provisional officer rules of the story-event commands.
#include "rules/provisional_event_rules.h"

#include <algorithm>
#include <utility>

#include "data/bushou.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_post.h"
#include "rules/record_ids.h"

namespace {

bool PevSpouseFree(const CBushou& o) {
    // A slot that reads below 0 is empty. One empty slot is enough here, while PevNoSpouse needs
    // them all empty.
    return std::any_of(o.spouseId.begin(), o.spouseId.end(), [](std::int16_t id) { return ReadBushouId(id) < 0; });
}

bool PevNoSpouse(const CBushou& o) {
    return std::all_of(o.spouseId.begin(), o.spouseId.end(), [](std::int16_t id) { return ReadBushouId(id) < 0; });
}

}  // namespace

void SwapBushouPair(int a, int b) {
    CBushou* x = FindBushou(a);
    CBushou* y = FindBushou(b);
    if (x == nullptr || y == nullptr || x == y || !x->IsValid() || !y->IsValid()) return;
    std::swap(*x, *y);
    // The whole records were traded, ids included, so the ids are traded back to keep each
    // record's id matching its slot. After swapping 5 and 9, id 5 carries the former data of 9.
    // Ids stored in other records are not rewritten and now lead to the other person.
    std::swap(x->id, y->id);
}

bool CanBecomeSpouses(int b, int a) {
    const CBushou* x = FindBushou(b);
    const CBushou* y = FindBushou(a);
    if (x == nullptr || y == nullptr || x == y || !x->IsValid() || !y->IsValid()) return false;
    if (x->sex > 1 || y->sex > 1 || x->sex == y->sex) return false;
    const int headX = ReadBushouId(x->familyHeadId);
    // Two officers who both lack a family head read as negative and must not count as kin, hence
    // the sign test.
    if (headX >= 0 && headX == ReadBushouId(y->familyHeadId)) return false;
    const CBushou& man = x->sex == 0 ? *x : *y;
    const CBushou& woman = x->sex == 0 ? *y : *x;
    if (!PevSpouseFree(man) || !PevNoSpouse(woman)) return false;
    auto inState = [](const CBushou& o) { return o.state == 2 || o.state == 3; };
    return inState(*x) && inState(*y);
}

void DismissBushouPost(int officer, int post, int city, bool notice, int /*unused*/) {
    CBushou* o = FindBushou(officer);
    // The post must match the one held, so a call naming a post he has since left does nothing.
    if (o == nullptr || post < kPostForceJuushin0 || post > kPostCityJuushin2 || o->post != post) return;
    SetBushouPost(o, kPostServing, city >= 0 && city < CCity::kCount ? city : CCity::kCount, notice, false);
}

void SetBushouGauge(CBushou* officer, int value) {
    // Clamping comes before the narrowing: 300 is stored as 255, where a bare cast would give 44.
    if (officer != nullptr) officer->gauge = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}
