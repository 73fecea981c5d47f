/*
 * Adds up what an officer's own levels, the items he owns and his home city give to a skill, and
 * turns experience into ability points. The readers for one skill, for all skills and for many
 * officers differ in how they walk the items; each hands its item sum to FinishSkillValue, so own
 * level, city bonus and the 0-9 limit are decided in one place. ApplyAbilityExperience writes the
 * record first and only then reports, filling the shared message arguments before it fetches each
 * text.
 */
#include "rules/bushou_skills.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "data/game.h"
#include "rules/bushou_identity.h"
#include "rules/city_values.h"
#include "rules/history.h"
#include "rules/record_ids.h"
#include "text/columns/bushou_columns.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kSkillMax = 9;
// Skills from 20 up have no level in the officer's record, so skillLevel must not be indexed with
// them; only items can give them.
constexpr int kOwnSkillCount = 20;
constexpr int kItemSkillCount = kBushouSkillCount;
constexpr int kSkillAbilityCount = 4;
constexpr int kAbilityMax = 100;
constexpr int kExpPerPoint = 100;
constexpr int kExpMax = 99;
// The ability's name comes from the officer column headers: ability 0 at column 30, ability 3 at
// column 33.
constexpr int kAbilityColumnBase = 30;
constexpr std::uint8_t kLastGrowingKind = 5;
constexpr std::uint8_t kAlsoGrowingKind = 7;
// Facilities that sharpen the first two skills.
constexpr int kSkill0Facility = 7;
constexpr int kSkill1Facility = 6;

constexpr int kMsgExpNoGain = 13072;
constexpr int kMsgExpGain = 13073;
constexpr int kHistExp = 13074;
constexpr int kHistExpGain = 13075;

}  // namespace

namespace {

// Adds the officer's own level and his home city's facility to the items' sum of one skill.
int FinishSkillValue(const CBushou* officer, int skill, int itemSum, bool raw) {
    const int own =
        skill < kOwnSkillCount ? std::min<int>(officer->skillLevel[static_cast<std::size_t>(skill)], kSkillMax) : 0;
    int total = itemSum + own;
    // The facility only sharpens a skill that is already there: with neither level nor item the
    // total stays 0, whatever the city has built.
    if (total != 0 && (skill == 0 || skill == 1)) {
        const CCity* home = FindCity(ReadCityId(officer->cityId));
        if (skill == 0 && HasCityFacility(home, kSkill0Facility)) ++total;
        if (skill == 1 && HasCityFacility(home, kSkill1Facility)) ++total;
    }
    // For skill 0 with own level 8, two items of 3 each and the facility the total is 15: raw
    // gives 15, otherwise 9.
    return raw ? total : std::clamp(total, 0, kSkillMax);
}

}  // namespace

int GetBushouSkillValue(const CBushou* officer, int skill, bool raw) {
    const int id = ReadOwnBushouId(officer);
    // The range check also guards FinishSkillValue, where a negative skill would pass the test for
    // own skills and index outside skillLevel.
    if (id < 0 || skill < 0 || skill >= kItemSkillCount) return 0;
    int sum = 0;
    for (const CItem& item : GetGameData().items)
        if (item.ownerId == id && item.skillId == skill) sum += std::min<int>(item.skillLevel, kSkillMax);
    return FinishSkillValue(officer, skill, sum, raw);
}

BushouSkillValues GetBushouSkillValues(const CBushou* officer, bool raw) {
    BushouSkillValues values{};
    const int id = ReadOwnBushouId(officer);
    if (id < 0) return values;
    for (const CItem& item : GetGameData().items)
        if (item.ownerId == id && item.skillId < kItemSkillCount)
            values[item.skillId] += std::min<int>(item.skillLevel, kSkillMax);
    // Until here the array holds item sums alone. Finishing has to wait for the whole item pass,
    // since the city bonus and the limit look at the complete total.
    for (int skill = 0; skill < kItemSkillCount; ++skill) {
        int& v = values[static_cast<std::size_t>(skill)];
        v = FinishSkillValue(officer, skill, v, raw);
    }
    return values;
}

void GetBushouSkillValueOf(std::span<CBushou* const> officers, int skill, std::span<int> values) {
    // Stays empty for a skill out of range, which the loop below reads as 0 for each officer.
    std::vector<int> itemSums;
    if (skill >= 0 && skill < kItemSkillCount) {
        itemSums.assign(CBushou::kCount, 0);
        for (const CItem& item : GetGameData().items)
            if (item.ownerId < CBushou::kCount && item.skillId == skill)
                itemSums[item.ownerId] += std::min<int>(item.skillLevel, kSkillMax);
    }
    // The shorter span ends the loop; places in values beyond the officers keep what they held.
    for (std::size_t n = 0; n < officers.size() && n < values.size(); ++n) {
        const int id = ReadOwnBushouId(officers[n]);
        values[n] = id < 0 || itemSums.empty()
                        ? 0
                        : FinishSkillValue(officers[n], skill, itemSums[static_cast<std::size_t>(id)], false);
    }
}

int GetBushouSkillValueById(std::uint32_t id, int skill) {
    // The id is unsigned, so a negative number passed in becomes a huge one and fails the same
    // test.
    return id < CBushou::kCount ? GetBushouSkillValue(FindBushou(static_cast<int>(id)), skill) : 0;
}

bool HasBushouSkill(const CBushou* officer, int skill) {
    return skill >= 0 && skill < kItemSkillCount && GetBushouSkillValue(officer, skill) != 0;
}

bool HasBushouSkillById(std::uint32_t id, int skill) {
    return id < CBushou::kCount && HasBushouSkill(FindBushou(static_cast<int>(id)), skill);
}

// Example: ability 68 with 80 experience and an amount of 150 makes a total of 230, so the ability
// rises by 2 to 70 and 30 experience stays.
void ApplyAbilityExperience(CBushou* officer, int ability, int amount, bool notice) {
    if (officer == nullptr || ability < 0 || ability >= kSkillAbilityCount) return;
    const std::size_t a = static_cast<std::size_t>(ability);
    const int cur = std::clamp<int>(officer->ability[a], 1, kAbilityMax);
    // Leaves before the notice, so an officer at 100 causes neither a message nor a history entry.
    if (cur == kAbilityMax) return;
    if (officer->kind > kLastGrowingKind && officer->kind != kAlsoGrowingKind) return;
    const int total = std::min<int>(officer->abilityExp[a], kAbilityMax) + amount;
    const int room = kAbilityMax - cur;
    // Held between 0 and the points still missing to 100. Ability 99 with a total of 350 gains 1
    // and the rest is dropped; a negative amount can use up experience but does not lower the
    // ability.
    const int gain = std::clamp(total / kExpPerPoint, 0, room);
    officer->abilityExp[a] =
        static_cast<std::uint8_t>(gain == room ? 0 : std::clamp(total - kExpPerPoint * gain, 0, kExpMax));
    const int now = cur + gain;
    officer->ability[a] = static_cast<std::uint8_t>(now);
    if (!notice) return;

    const int id = ReadOwnBushouId(officer);
    const char* name = GetBushouColumnHeader(kAbilityColumnBase + ability);
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(id, 0);
    m.SetNumberArg(amount, 0);
    m.SetNumberArg(now, 1);
    m.SetStringArg(name, 0);
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(gain > 0 ? kMsgExpGain : kMsgExpNoGain));
    win.CloseMessage(true);
    if (!IsPlayerBushouRecord(officer)) return;

    int x = 0;
    int z = 0;
    GetBushouCityMapPosition(officer, &x, &z);
    const int today = GetGameData().GetDayCount();
    m.ClearArgs();
    m.SetNumberArg(amount, 0);
    m.SetStringArg(name, 0);
    (void)AddBushouJishouEntry(today, id, GetMessage(kHistExp), x, z);
    if (gain > 0) {
        // Number 0 now carries the new ability where the entry before had the amount, so the
        // arguments are set anew between the two texts.
        m.ClearArgs();
        m.SetNumberArg(now, 0);
        m.SetStringArg(name, 0);
        (void)AddBushouJishouEntry(today, id, GetMessage(kHistExpGain), x, z);
    }
}

void ApplyAbilityExperienceById(int ability, std::uint32_t id, int amount, bool notice) {
    if (id < CBushou::kCount) ApplyAbilityExperience(FindBushou(static_cast<int>(id)), ability, amount, notice);
}
