/*
 * Answers a chooser request without a window: the request is logged, then an installed script
 * picks the result. One static holds the script, so it serves each later request until replaced.
 */
#include "lists/provisional_hensei_choosers.h"

#include <string>
#include <utility>

#include "app/call_log.h"

namespace {

HenseiChooserScript& HenseiChooserStand() {
    static HenseiChooserScript script;
    return script;
}

const char* HenseiChooserName(EHenseiChooser kind) {
    switch (kind) {
        case EHenseiChooser::kUnitOfficers: return "unit officers";
        case EHenseiChooser::kLeaders: return "leaders";
        case EHenseiChooser::kTroopType: return "troop type";
        case EHenseiChooser::kSiegeWeapon: return "siege weapon";
        case EHenseiChooser::kShip: return "ship";
    }
    return "";
}

}  // namespace

bool ProvisionalRunHenseiChooser(const SHenseiChooserRequest& request, std::vector<int>* chosen) {
    std::string line = std::string("HenseiChooser ") + HenseiChooserName(request.kind);
    for (const int row : request.rows) line += " " + std::to_string(row);
    // Logged before the script is looked for, so unanswered requests show up too; leaders with
    // rows 4 and 7 give "HenseiChooser leaders 4 7".
    RecordCall(line);
    if (chosen != nullptr) chosen->clear();
    if (!HenseiChooserStand()) return false;
    std::vector<int> local;
    // The local vector replaces a null chosen, so the script gets a valid pointer.
    return HenseiChooserStand()(request, chosen != nullptr ? chosen : &local);
}

void SetHenseiChooserScript(HenseiChooserScript script) { HenseiChooserStand() = std::move(script); }
