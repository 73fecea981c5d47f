// The names of a sortie's target as the dialog, the history and the messages show them.
#include <algorithm>
#include <array>

#include "command/sortie_plan.h"
#include "data/city.h"
#include "data/gate.h"
#include "data/gunzei.h"
#include "data/town.h"
#include "march/gunzei_func.h"
#include "rules/city_values.h"
#include "rules/gunzei_rules.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace {

constexpr int kSortieNoneText = 648;
constexpr int kTextsPlaceCount = 2500;
constexpr int kSoldiersMax = 100000;

// The place name of a place or node index; null for none.
const char* PlaceName(const STargetRef& target) {
    // An index of 2500 or more is never passed to GetPlaceName.
    const int index = target.Index();
    return index < kTextsPlaceCount ? GetPlaceName(index) : nullptr;
}

// Null unless the target is an army that still has a record, so callers can test it in the same
// chain as the city, town and gate.
const CGunzei* TargetArmy(const STargetRef& target) {
    if (target.Kind() != TargetKind::Army) return nullptr;
    const CGunzeiFunc* army = target.GetArmy();
    return army != nullptr ? army->GetRecord() : nullptr;
}

const char* OrNone(const char* text) { return text != nullptr ? text : GetGameText(kSortieNoneText); }

}  // namespace

const char* CCmdShutsujinParam::GetTargetName() const {
    if (const CCity* city = target.GetCity()) return city->GetName();
    if (const CTown* town = target.GetTown()) return town->GetName();
    if (const CGate* gate = target.GetGate()) return gate->GetName();
    if (const CGunzei* army = TargetArmy(target)) return army->GetName();
    if (target.Kind() == TargetKind::Place || target.Kind() == TargetKind::GraphNode) return OrNone(PlaceName(target));
    return GetGameText(kSortieNoneText);
}

const char* CCmdShutsujinParam::GetTargetMessageName() const {
    // The buffer is shared by all calls and only the place branch fills it, so a caller that needs
    // two place names must copy the first before asking again.
    static std::array<char, 32> buffer{};
    if (const CCity* city = target.GetCity()) return city->GetName();
    if (const CTown* town = target.GetTown()) return town->GetColoredName();
    if (const CGate* gate = target.GetGate()) return gate->GetColoredName();
    if (const CGunzei* army = TargetArmy(target)) return army->GetColoredName();
    if (target.Kind() == TargetKind::Place || target.Kind() == TargetKind::GraphNode) {
        const char* name = PlaceName(target);
        if (name == nullptr) return GetGameText(kSortieNoneText);
        // A place has only a plain name here, so the escape codes are put around it. They take 8
        // of the 32 bytes; the name and the terminator share the rest.
        FormatDataText(buffer.data(), buffer.size(), "\033CL\033EM%s\033R", {name});
        return buffer.data();
    }
    return GetGameText(kSortieNoneText);
}

const char* CCmdShutsujinParam::GetTargetSoldiersText() const {
    static std::array<char, 32> buffer{};
    // -1 means no count to show, which keeps a real 0 apart: 0 soldiers prints "0". A city held by
    // no force fails the first test and leaves -1 unless TargetArmy finds an army. A city's 120000
    // is shown as 100000, while an army's troops are not clamped.
    int soldiers = -1;
    if (const CCity* city = target.GetCity(); city != nullptr && GetCityForceId(city) >= 0)
        soldiers = std::clamp(city->heiJinkou, 0, kSoldiersMax);
    else if (const CGunzei* army = TargetArmy(target))
        soldiers = GetGunzeiTroops(army);
    if (soldiers < 0) return GetGameText(kSortieNoneText);
    FormatDataText(buffer.data(), buffer.size(), "%d", {soldiers});
    return buffer.data();
}
