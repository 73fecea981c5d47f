// Registered officers of the editor data become officer records of the running game.
#include <algorithm>

#include "app/archive.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "data/game.h"

namespace {

constexpr int kFaceSetOffset = 300;
constexpr int kYearLimit = 350;
// Above this birth year no second year is derived.
constexpr int kSecondYearBirthLimit = 336;
constexpr int kSecondYearOffset = 15;

// Turns an out-of-range code into 255, the none mark: with limit 48, 47 stays and 48 becomes 255.
// A stored 255 stays none, as the limits used below are all smaller.
std::uint8_t Below(std::uint8_t value, int limit) { return value < limit ? value : 255; }

// The unsigned cast lets one comparison reject both ends: -1 becomes 65535 and fails just like an
// id past the last officer.
std::int16_t OfficerOrNone(std::int16_t stored) {
    return static_cast<std::uint16_t>(stored) < CBushou::kCount ? stored : static_cast<std::int16_t>(-1);
}

}  // namespace

// Rebuilds an officer record and its text slot from an editor entry. The officer's own id selects
// the slot, so it must be set before the call. The early false returns leave both records
// untouched; past them, the old contents are gone.
bool ApplyEntryToBushou(const CEntryBushou* entry, CBushou* officer) {
    if (entry == nullptr || officer == nullptr || !entry->IsValid()) return false;
    const int n = officer->id;
    const int slot = n - CEntryBushou::kFirstRegisteredId;
    if (slot < 0 || slot >= CEntryBushou::kRegisteredCount) return false;

    CGame& game = GetGameData();
    CBushouStr& texts = game.bushouStrs[static_cast<std::size_t>(slot)];
    // Fields not assigned below keep what Clear gives them, so it has to run before the first
    // assignment.
    officer->Clear();
    texts.Clear();
    // Whole arrays are copied, not just the text up to its end, so each destination must be at
    // least as long as its source.
    std::copy(std::begin(entry->familyName), std::end(entry->familyName), texts.familyName);
    std::copy(std::begin(entry->givenName), std::end(entry->givenName), texts.givenName);
    std::copy(std::begin(entry->nameReading), std::end(entry->nameReading), texts.nameReading);
    std::copy(std::begin(entry->secondName), std::end(entry->secondName), texts.secondName);
    std::copy(std::begin(entry->secondNameReading), std::end(entry->secondNameReading), texts.secondNameReading);
    std::copy(std::begin(entry->profileText), std::end(entry->profileText), texts.profileText);

    officer->kind = CBushou::kRegisteredKind;
    officer->sex = entry->sex < 2 ? entry->sex : 255;
    // The face set follows from the officer's id, not from the entry. Past the end of the table
    // the officer gets -1 and no set is written.
    const int faceSet = n + kFaceSetOffset;
    officer->faceSetId = static_cast<std::int16_t>(faceSet < CKaoSet::kCount ? faceSet : -1);
    const int face = entry->GetFaceId();
    if (faceSet < CKaoSet::kCount) {
        CKaoSet& kaoSet = game.kaoSets[static_cast<std::size_t>(faceSet)];
        const auto stored = static_cast<std::int16_t>(face < CKaoSet::kPortraitCount ? face : -1);
        kaoSet.portraitId = {stored, stored};
    }

    officer->profileNumber = 255;
    // A sex of 255 is nonzero too and therefore also gives 7.
    officer->profileCodeA = officer->sex == 0 ? 0 : 7;
    officer->profileCodeB = Below(entry->profileCodeB, 11);
    officer->birthplace = Below(entry->birthplace, 48);
    officer->birthYear = static_cast<std::uint16_t>(std::min<int>(entry->birthYear, kYearLimit));
    // A birth year of 335 gives 350, just the year limit, so the sum needs no cap. From 336 on,
    // secondYear stays as Clear left it.
    if (officer->birthYear < kSecondYearBirthLimit) {
        officer->secondYear = static_cast<std::uint16_t>(officer->birthYear + kSecondYearOffset);
    }
    officer->thirdYear = static_cast<std::uint16_t>(std::min<int>(entry->thirdYear, kYearLimit));
    officer->profileFlag = 0;

    for (std::size_t i = 0; i < 4; ++i) {
        const auto value = static_cast<std::uint8_t>(entry->GetAbility(static_cast<int>(i)));
        officer->baseAbility[i] = value;
        officer->ability[i] = value;
    }
    officer->abilityExp.fill(0);
    for (std::size_t i = 0; i < 3; ++i) officer->aptitude[i] = Below(entry->aptitude[i], 4);

    officer->auxId = static_cast<std::uint16_t>(entry->tacticId) < 300 ? entry->tacticId : static_cast<std::int16_t>(-1);
    for (std::size_t i = 0; i < officer->skillLevel.size(); ++i) {
        // A level that is too high is capped, not turned into none like the codes: 12 becomes 9.
        officer->skillLevel[i] = std::min<std::uint8_t>(entry->skillLevel[i], 9);
    }
    officer->profileCodeD = Below(entry->skillId, 30);
    officer->juushinSkillId = Below(entry->juushinSkillId, 20);

    // The entry names a model officer whose compatibility is taken over, at most 149; a bad model
    // id gives 0. The value is read from the live table, so it is the one the model holds at this
    // moment.
    const auto model = static_cast<std::uint16_t>(entry->compatibilityModelId);
    officer->compatibility =
        model < CBushou::kCount ? std::min<std::uint8_t>(game.bushous[model].compatibility, 149) : 0;

    officer->familyHeadId = OfficerOrNone(entry->familyHeadId);
    officer->fatherId = OfficerOrNone(entry->fatherId);
    officer->motherId = OfficerOrNone(entry->motherId);
    officer->spouseId = {entry->spouseId, -1, -1};
    officer->swornGroupId = entry->swornGroupId;
    officer->linkedId4 = entry->linkedId4;

    officer->profileCodeE = Below(entry->profileCodeE, 4);
    officer->profileCodeF = Below(entry->profileCodeF, 2);
    officer->profileCodeG = Below(entry->profileCodeG, 3);
    officer->profileCodeH = Below(entry->profileCodeH, 3);
    officer->profileSwitch = entry->profileSwitch;
    for (std::size_t i = 0; i < 3; ++i) officer->reputeCode[i] = Below(entry->reputeCode[i], 5);

    officer->state = 2;
    officer->condition = 0;
    officer->profileCodeI = 2;
    // The result is that of SerializeExtra on a freshly made archive. If it is false, the caller
    // below clears the officer again, although the fields were already filled.
    CArchive none;
    return officer->SerializeExtra(none);
}

// Visits every registered slot, not just those with an entry, so officers of an earlier state do
// not linger. Returns how many entries were applied.
int ApplyEntryBushouToGame() {
    CGame& game = GetGameData();
    EditData& editData = GetEditData();
    int applied = 0;
    for (int i = 0; i < CEntryBushou::kRegisteredCount; ++i) {
        const int officerId = CEntryBushou::kFirstRegisteredId + i;
        CBushou& officer = game.bushous[static_cast<std::size_t>(officerId)];
        if (ApplyEntryToBushou(editData.GetEntryBushou(officerId), &officer)) {
            ++applied;
            continue;
        }
        // The kind is set after Clear so that Clear cannot undo it; an empty slot still carries
        // the registered kind.
        officer.Clear();
        officer.kind = CBushou::kRegisteredKind;
        game.bushouStrs[static_cast<std::size_t>(i)].Clear();
    }
    return applied;
}
