// The order and force-name cells of the force, corps and army lists.
#include "text/columns/order_cells.h"

#include <algorithm>

#include "data/game.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"
#include "text/columns/column_table.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace columns {
namespace {

constexpr int kForceSuffixText = 587;
// Title codes 0-42 have a state name. Higher codes mean the force has none and is named another
// way.
constexpr int kTitleCount = 43;
constexpr int kDevelopmentLabels[] = {1308, 1309, 1310};
// The label order must match the target order in the order record: spear, cavalry, bow, then the
// value from GetCityMinshin.
constexpr int kMilitaryLabels[] = {1574, 1575, 1576, 1311};

// One template serves forces, corps and cities because all three offer policyKind and
// GetPolicyTarget. The view is a copy, so it does not follow later changes to the record.
template <class T>
SOrderView View(const T& record) {
    SOrderView view;
    view.kind = record.policyKind;
    for (unsigned i = 0; i < 5; ++i) view.targets[i] = record.GetPolicyTarget(i);
    return view;
}

// A goal already passed shows 0 rather than a negative number: target 500 with 320 reached gives
// 180, with 700 reached gives 0.
int Gap(int target, long long have) { return static_cast<int>(std::max<long long>(0, target - have)); }

// The wide sum keeps many cities from overflowing an int. The list may be empty, which leaves the
// full target as the gap, but it must hold no null pointers.
template <class F>
long long Sum(const std::vector<CCity*>& cities, F value) {
    long long sum = 0;
    for (const CCity* city : cities) sum += value(city);
    return sum;
}

// Applied to each city before summing, so a city at 3500 adds 3000 and cannot cover for another
// one.
int Training(int v) { return std::clamp(v, 0, 3000); }

const char* Cities(const SOrderView& order, std::array<char, 128>& buffer, int* key) {
    int count = 0;
    for (const int target : order.targets) {
        // Unused or invalid targets are skipped and not counted, so the key is the number of names
        // shown.
        if (target < 0 || target >= CCity::kCount) continue;
        const char* name = GetGameData().cities[static_cast<std::size_t>(target)].GetName();
        if (count == 0) {
            FormatDataText(buffer.data(), buffer.size(), "%s", {name});
        } else {
            // The text so far is an input of the format, so the longer text is built in a second
            // array and then copied back.
            std::array<char, 128> joined{};
            FormatDataText(joined.data(), joined.size(), "%s%s%s", {buffer.data(), GetSystemText(columns::kJoinText), name});
            buffer = joined;
        }
        ++count;
    }
    *key = count;
    return buffer.data();
}

}  // namespace

SOrderView OrderOf(const CForce& force) { return View(force); }
SOrderView OrderOf(const CGundan& corps) { return View(corps); }
SOrderView OrderOf(const CCity& city) { return View(city); }

// The key is written only for kind 1 and for a force found under kind 4. For the rest it keeps the
// caller's value, so the caller sets it beforehand.
const char* OrderTargetsCell(const SOrderView& order, const std::vector<CCity*>& cities, int ownId, int firstFormat,
                             bool noneWhenUnnamed, std::array<char, 128>& buffer, int* key) {
    // With firstFormat 900, development would use text 900 and the military goals 901, so the two
    // texts must stay next to each other.
    const int formats[] = {firstFormat, firstFormat + 1};
    const auto& t = order.targets;
    switch (order.kind) {
    case 0: return GetSystemText(columns::kNoneText);
    case 1: return Cities(order, buffer, key);
    case 2: {
        const auto& l = kDevelopmentLabels;
        FormatDataText(buffer.data(), buffer.size(), GetSystemText(formats[0]),
                       {GetSystemText(l[0]), Gap(t[0], Sum(cities, GetCityShougyou)), GetSystemText(l[1]),
                        Gap(t[1], Sum(cities, GetCityNougyou)), GetSystemText(l[2]), Gap(t[2], Sum(cities, GetCityBunka))});
        return buffer.data();
    }
    case 3: {
        const auto& l = kMilitaryLabels;
        // The three training values go through the per-city limit, while the fourth goal sums
        // GetCityMinshin as it comes.
        const auto spear = [](const CCity* c) { return Training(c->yariJukuren); };
        const auto cavalry = [](const CCity* c) { return Training(c->kibaJukuren); };
        const auto bow = [](const CCity* c) { return Training(c->yumiJukuren); };
        FormatDataText(buffer.data(), buffer.size(), GetSystemText(formats[1]),
                       {GetSystemText(l[0]), Gap(t[0], Sum(cities, spear)), GetSystemText(l[1]),
                        Gap(t[1], Sum(cities, cavalry)), GetSystemText(l[2]), Gap(t[2], Sum(cities, bow)),
                        GetSystemText(l[3]), Gap(t[3], Sum(cities, GetCityMinshin))});
        return buffer.data();
    }
    case 4:
        for (const CForce& force : GetGameData().forces) {
            const int id = ReadForceId(force.id);
            // The negative test comes first so that a force without a valid id cannot match an
            // unused target of -1. The first match in the game's force order wins, whatever its
            // place among the targets.
            if (id < 0 || std::find(t.begin(), t.end(), id) == t.end()) continue;
            *key = ownId;
            return ForceSuffixName(force, buffer);
        }
        return noneWhenUnnamed ? GetSystemText(columns::kNoneText) : EmptyText();
    default: return noneWhenUnnamed ? GetSystemText(columns::kNoneText) : EmptyText();
    }
}

const char* ForceShortName(const CForce& force) {
    if (force.titleCode < kTitleCount) return GetKokugouName(force.titleCode);
    const int ruler = force.GetRulerId();
    return ruler >= 0 ? GetBushouName(ruler) : EmptyText();
}

// The result is in the buffer only when the force has a state name; otherwise the buffer is left
// untouched. Callers must use the returned pointer.
const char* ForceSuffixName(const CForce& force, std::array<char, 128>& buffer) {
    if (force.titleCode >= kTitleCount) return force.GetName();
    FormatDataText(buffer.data(), buffer.size(), "%s%s", {GetKokugouName(force.titleCode), GetSystemText(kForceSuffixText)});
    return buffer.data();
}

}  // namespace columns
