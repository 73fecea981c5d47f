/*
 * Writes chronicle entries into a ring and turns an entry's age into its index there. The officer
 * and force variants only work out a colour and a title, then pass everything to AddJishouEntry,
 * the one place where the record is filled. The map position functions lead in the same way from
 * officer to city to place, and give 0 and 0 where the chain breaks.
 */
#include "rules/history.h"

#include <algorithm>
#include <cstddef>

#include "march/target_func.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_values.h"
#include "rules/force_names.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

constexpr int kLastDay = 0xFFFF;
constexpr int kLastStandingKind = 2;

void SetOut(int* out, int value) {
    if (out != nullptr) *out = value;
}

}  // namespace

int AddJishouEntry(int day, int colorId, const char* title, const char* text, int x, int z) {
    CGame& game = GetGameData();
    const int index = game.NextJishouIndex();
    (void)game.CountJishouEntry();
    CJishou& entry = game.jishous[static_cast<std::size_t>(index)];
    // The old entry must be cleared first, because a day out of range is not written below and
    // would otherwise leave the overwritten entry's day standing.
    entry.Clear();
    if (day >= 0 && day <= kLastDay) entry.day = static_cast<std::uint16_t>(day);
    entry.colorId = colorId >= 0 && colorId < CForceColor::kCount ? static_cast<std::uint8_t>(colorId) : kNoId8;
    entry.SetTitle(title);
    entry.SetText(text);
    entry.entryCode = 0;
    entry.entryValueA = x;
    entry.entryValueB = z;
    entry.entryFlag = 1;
    return index;
}

int AddBushouJishouEntry(int day, int officerId, const char* text, int x, int z) {
    // A negative id becomes the first id past the officers, which names nobody, before it goes to
    // lookups that take unsigned ids.
    const std::uint32_t id = officerId >= 0 ? static_cast<std::uint32_t>(officerId) : CBushou::kCount;
    char title[CJishou::kTitleSize] = {};
    GetBushouForceNameById(title, id);
    return AddJishouEntry(day, GetBushouForceColorById(id), title, text, x, z);
}

int AddForceJishouEntry(int day, int forceId, const char* text, int x, int z) {
    const CForce* force = FindForce(forceId);
    char title[CJishou::kTitleSize] = {};
    GetForceNameById(title, sizeof title, forceId);
    return AddJishouEntry(day, force != nullptr ? force->colorId : kNoId8, title, text, x, z);
}

int GetJishouIndex(int n) {
    const CGame& game = GetGameData();
    const int count = game.state.jishouCount;
    if (count <= 0 || n < 0 || n >= count || n >= CGame::kJishouCapacity) return -1;
    // With the newest index held at -1 or above and n below the capacity, the sum below cannot go
    // negative, so the remainder is a valid index. For a full ring of 2000 with the newest at 1, n
    // = 3 gives (1 - 3 + 2000) % 2000 = 1998.
    const int head = std::clamp<int>(game.state.jishouNewest, -1, CGame::kJishouCapacity - 1);
    return (head - n + CGame::kJishouCapacity) % CGame::kJishouCapacity;
}

void GetPlaceMapPosition(int place, int* x, int* z) {
    int px = 0;
    int pz = 0;
    if (place >= 0) {
        if (const CPlaceFunc* p = GetPlaceFunc(static_cast<std::uint32_t>(place))) p->GetPosition(&px, &pz);
    }
    SetOut(x, px);
    SetOut(z, pz);
}

void GetCityMapPosition(int cityId, int* x, int* z) {
    // A city's id is also the id of its place; other ids become -1 so that they do not reach a
    // place that is no city.
    GetPlaceMapPosition(static_cast<unsigned>(cityId) < CCity::kCount ? cityId : -1, x, z);
}

void GetBushouCityMapPosition(const CBushou* officer, int* x, int* z) {
    // Set first, so that each early way out leaves defined values.
    SetOut(x, 0);
    SetOut(z, 0);
    if (officer == nullptr) return;
    int city = ReadCityId(officer->cityId);
    const CBushou* player = GetPlayerBushou();
    const int present = officer->GetPresentCityId();
    if (player != nullptr && present >= 0 && player->GetPresentCityId() == present &&
        officer->GetLocationKind() >= 0 && officer->GetLocationKind() <= kLastStandingKind)
        city = present;
    if (city >= 0) GetCityMapPosition(city, x, z);
}
