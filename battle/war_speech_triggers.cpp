// The two unit speech triggers: when a unit says a line of its own.
#include <algorithm>
#include <cstddef>

#include "battle/battle_records.h"
#include "battle/side_score.h"
#include "battle/ai/unit_contacts.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "march/battle_record_fields.h"
#include "rules/random.h"

namespace {

constexpr int kSpeechLowThirdMessage = 12779;
constexpr int kSpeechRandomMessage = 12864;
constexpr int kSpeechLowThirdCount = 1500;
// The test is for more than this number, so a sixth unit may still start a line while five are
// talking.
constexpr int kSpeechMostTalking = 5;
constexpr int kSpeechRotation = 5;
constexpr int kSpeechChance = 50;
constexpr int kSpeechConditionKinds = 7;

bool SpeechHasTroops(const CWarUnit* unit) { return !IsWarUnitWithoutTroops(unit); }

int SpeechIndex(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return -1;
    const int index = battle_butai_field::GetIndex(*unit->record);
    return index >= 0 && index < kWarUnitCount ? index : -1;
}

}  // namespace

void CWarUnitTimers::Clear() {
    for (SWarSpeechTrigger& t : triggers) {
        t.check = nullptr;
        t.messageId = 0;
        t.elapsed = 0;
    }
}

// Until this has run after Clear, the check pointers are null and FindFiringTrigger finds nothing.
// The order of the slots is the order of precedence, since the first check that passes wins.
void CWarUnitTimers::Start() {
    triggers[0] = {&CWarUnitTimers::CheckLowThirdCount, kSpeechLowThirdMessage, 0, nullptr};
    triggers[1] = {&CWarUnitTimers::CheckRandomLine, kSpeechRandomMessage, 0, nullptr};
    talking = 0;
    lastElapsed = 0;
}

// Advances the rest time of each trigger that has a last speaker and counts the units now talking.
// A speaker who has lost his record or troops is forgotten, which ends the rest of
// CheckLowThirdCount at once.
void CWarUnitTimers::Step(std::uint32_t frameElapsed) {
    const auto f = static_cast<std::int32_t>(frameElapsed);
    for (SWarSpeechTrigger& t : triggers) {
        if (t.lastSpeaker == nullptr) continue;
        if (t.lastSpeaker->record != nullptr && SpeechHasTroops(t.lastSpeaker)) {
            t.elapsed += f;
        } else {
            t.lastSpeaker = nullptr;
        }
    }
    talking = 0;
    if (const WarUnitList* table = GetWarUnitTable()) {
        for (const CWarUnit* unit : *table) {
            if (unit == nullptr) break;
            talking += unit->speechShown > 0 ? 1 : 0;
        }
    }
    lastElapsed = f;
}

int CWarUnitTimers::FindFiringTrigger(const CWarUnit* unit) const {
    if (unit == nullptr) return -1;
    for (int t = 0; t < kTriggers; ++t) {
        const auto check = triggers[static_cast<std::size_t>(t)].check;
        if (check != nullptr && (this->*check)(unit)) return t;
    }
    return -1;
}

int CWarUnitTimers::MessageOf(int trigger) const {
    return trigger >= 0 && trigger < kTriggers ? triggers[static_cast<std::size_t>(trigger)].messageId : 0;
}

// Call it when a trigger's line is spoken: it starts the rest time over, and without a last
// speaker Step would not count it.
void CWarUnitTimers::MarkFired(int trigger, const CWarUnit* unit) {
    if (trigger < 0 || trigger >= kTriggers) return;
    SWarSpeechTrigger& t = triggers[static_cast<std::size_t>(trigger)];
    t.elapsed = 0;
    t.lastSpeaker = unit;
}

bool CWarUnitTimers::CheckLowThirdCount(const CWarUnit* unit) const {
    if (unit == nullptr) return false;
    const SWarSpeechTrigger& t = triggers[0];
    // The rest belongs to the trigger and not to the unit, so one unit's line keeps all the others
    // from this line as well.
    if (t.lastSpeaker != nullptr && t.elapsed < kRestFrames) return false;
    const CWarUnit* player = FindPlayerWarUnit();
    if (player != nullptr && unit->side == player->side) return false;
    if (unit->contacts[0] == nullptr) return false;
    if (unit->record == nullptr || battle_butai_field::GetCollapseCountdown(*unit->record) != 0) return false;
    // The lower of the two values decides: 4000 and 1400 give 1400, which passes the limit of
    // 1500.
    return std::min(unit->record->GetThirdCount(), ScoreWarUnit(unit)) <= kSpeechLowThirdCount;
}

bool CWarUnitTimers::CheckRandomLine(const CWarUnit* unit) const {
    // A step in which no time passed is refused, so a standing clock does not repeat the draw for
    // the same moment.
    if (unit == nullptr || talking > kSpeechMostTalking || lastElapsed == 0 || unit->record == nullptr) return false;
    const int clock = GetWarClock();
    // Spreads the units over five clock values: at clock 12 the remainder is 2 and units 2, 7, 12
    // and 17 have their turn. An index of -1 leaves -1, which a clock of 0 or more cannot match.
    if (SpeechIndex(unit) % kSpeechRotation != clock % kSpeechRotation) return false;
    if (unit->inCombat == 0 || battle_butai_field::GetCollapseCountdown(*unit->record) != 0 || !SpeechHasTroops(unit)) return false;
    for (unsigned n = 0; n < battle_butai_field::kStatuses; ++n) {
        const int kind = battle_butai_field::GetStatusKind(*unit->record, n);
        // Any status of kind 0 to 6 keeps the unit silent.
        if (kind >= 0 && kind < kSpeechConditionKinds) return false;
    }
    return SeededRandom(10000, 1, clock, 10, SpeechIndex(unit), 0, 0) < kSpeechChance;
}
