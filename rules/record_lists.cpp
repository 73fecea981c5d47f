// Record lists and small rule helpers (see record_lists.h).
#include "rules/record_lists.h"

#include "data/game.h"
#include "data/town.h"
#include "march/battlefield.h"
#include "rules/butai_values.h"
#include "rules/city_values.h"
#include "command/force_sort_context.h"
#include "turn/ninmujou_handlers.h"

namespace {
constexpr int kCityStages = 60;
constexpr int kGateStageFirst = 78;
constexpr int kGateStageLast = 85;
constexpr int kStageCount = 90;

// The command rules' town test for the town of a record index (below 300, so its place index
// 60 + index is a town's place): its flag byte is still 0. No command sets a city to narrow the
// context, so no area test follows.
bool IsContextTown(const CTown& town) { return town.townCode == 0; }
}  // namespace

// The test for a force of 0 or more keeps ownerless cities out when the context names no force:
// both sides would be -1 and match. The list must not be null.
int ListContextForceCities(std::vector<CCity*>* list) {
    list->clear();
    const int force = GetContextForceId();
    for (CCity& city : GetGameData().cities)
        if (GetCityForceId(&city) == force && force >= 0) list->push_back(&city);
    return static_cast<int>(list->size());
}

// The pointers lead into the game's own town array, so a change made through the list changes the
// game.
int ListTownsForContext(std::vector<CTown*>* list) {
    list->clear();
    CGame& game = GetGameData();
    for (std::size_t id = 0; id < game.towns.size(); ++id)
        if (IsContextTown(game.towns[id])) list->push_back(&game.towns[id]);
    return static_cast<int>(list->size());
}

int ListBushouIf(std::vector<CBushou*>* list, BushouPredicate predicate) {
    list->clear();
    for (CBushou& officer : GetGameData().bushous)
        if (predicate == nullptr || predicate(&officer)) list->push_back(&officer);
    return static_cast<int>(list->size());
}

// The unsigned comparison also turns away negative ids. Both sides' unit slots are searched, and
// the first unit that holds the player's officer ends the search.
bool IsPlayerInBattleBase(int baseId) {
    if (static_cast<unsigned>(baseId) >= CBattleBase::kCount) return false;
    const CBattleBase& base = GetGameData().battleBases[static_cast<std::size_t>(baseId)];
    for (int side = 0; side < 2; ++side)
        for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n)
            if (IsPlayerBushouInButaiById(base.GetSideButaiId(side, n))) return true;
    return false;
}

// The city range is tested first, then the gates; what is left is field or road. Stage 59 gives 1,
// 60 gives 0, 78 gives 2, 86 gives 0 and 90 gives -1.
int GetBattleStageClass(const CBattleBase* record) {
    if (record == nullptr) return -1;
    const int stage = battle_base_field::GetStageId(*record);
    if (stage < 0 || stage >= kStageCount) return -1;
    if (stage < kCityStages) return 1;
    if (stage >= kGateStageFirst && stage <= kGateStageLast) return 2;
    return 0;
}

// The index is checked for sign before it is cast and compared with the count, so no slot outside
// the window is read. A slot counts as empty when its first character is the terminator.
bool HasCurrentTipText(const STipTextSlots& window) {
    if (window.slots == nullptr || window.current < 0 || static_cast<std::size_t>(window.current) >= window.count)
        return false;
    return window.slots[window.current][0] != '\0';
}

void ResetPolicyDialogParam(SPolicyDialogParam* record) {
    if (record == nullptr) return;
    record->fields = {-1, -1, -1, -1, 0, 0};
}

void ResetPolicyDialogParamShort(SPolicyDialogParamShort* record) {
    if (record == nullptr) return;
    record->fields = {-1, -1, -1, -1, 0};
}

// A letter id outside the letter array, negative ones included, means that there is nothing to
// run.
void ProcessBushouNinmujou(int officerId) {
    if (static_cast<unsigned>(officerId) >= CBushou::kCount) return;
    const int letter = GetGameData().bushous[static_cast<std::size_t>(officerId)].ninmujouId;
    if (static_cast<unsigned>(letter) < CNinmujou::kCount) RunNinmujouHandler(letter);
}
