// The defection's speech and troop loss (see war_defection.h).
#include "battle/war_defection.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "battle/battle_camps.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "rules/bushou_getters.h"

namespace {

// By the speaker's voice type: the voice cue and the text that message 49284 + text shows.
constexpr std::array<SDefectionSpeechRow, kDefectionSpeechRows> kSpeech{{
    {723, 1784},   {779, 1977},   {837, 858},    {874, 2138},   {949, 949},    {993, 987},    {1035, 2495}, {1084, 1087},
    {1147, 2616},  {1199, 1224},  {1251, 1251},  {1314, 1314},  {3027, 3027},  {3130, 1397},  {1419, 1419}, {1446, 3352},
    {3371, 1481},  {3474, 1537},  {784, 1977},   {1547, 1568},  {1611, 3616},  {1643, 1643},  {1675, 1675}, {1707, 3828},
    {788, 816},    {754, 1784},   {1587, 1587},  {1048, 2495},  {1052, 2486},  {1104, 1104},  {1105, 1105}, {1204, 1224},
    {792, 1977},   {795, 819},    {1109, 1112},  {1207, 1224},  {891, 894},    {3935, 3969},  {1212, 1234}, {895, 898},
    {900, 2138},   {904, 2138},   {908, 2138},
}};
constexpr int kSpeechBase = 49284;
constexpr int kNoSpeech = 50000;
constexpr int kFirstText = 717;
constexpr int kLastText = 4014;
constexpr int kKeptPercent = 70;
constexpr int kTroopCap = 30000;

}  // namespace

SDefectionSpeechRow GetDefectionSpeechRow(int voiceType) {
    if (voiceType < 0 || voiceType >= kDefectionSpeechRows) return {};
    return kSpeech[static_cast<std::size_t>(voiceType)];
}

SDefectionSpeech GetDefectionSpeech(int voiceType) {
    const SDefectionSpeechRow row = GetDefectionSpeechRow(voiceType);
    if (row.voice < 0) return {-1, kNoSpeech};
    const bool text = row.text >= kFirstText && row.text <= kLastText;
    return {row.voice <= kLastText ? row.voice : -1, text ? kSpeechBase + row.text : kNoSpeech};
}

int ApplyDefectionLoss(CWarUnit* target, int force) {
    CButai* unit = target != nullptr ? target->GetButai() : nullptr;
    if (unit == nullptr) return 0;
    const int leader = unit->GetBushouId(0);
    if (GetBushouForceIdById(static_cast<std::uint32_t>(leader)) == force) return 0;
    if (leader >= 0 && (leader == GetBattleSideCommander(0) || leader == GetBattleSideCommander(1))) return 0;
    const int troops = std::clamp(static_cast<int>(unit->troops), 0, kTroopCap);
    const int kept = std::clamp(troops * kKeptPercent / 100, 0, kTroopCap);
    unit->troops = static_cast<std::uint16_t>(kept);
    return troops - kept;
}
