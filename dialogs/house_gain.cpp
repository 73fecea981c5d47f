/*
 * Works out which facility kinds a city can still gain in one group, then settles on one, by
 * asking the player or by a fixed rule. RunHouseGainDialog drives it: it gathers the candidates,
 * finds which post the player holds, and runs that post's question, dialog and reply. The dialog
 * gets an SHouseGainChoice filled by SetUp and hands its answer back in the same record. A result
 * of -1 means no choice at every stage and leads to PickHouseGainAuto. The city record is only
 * read here, so applying the gain is left to the caller.
 */
#include "dialogs/house_gain.h"

#include <algorithm>
#include <cstddef>

#include "command/main_screen_layers.h"
#include "data/environment.h"
#include "data/game.h"
#include "dialogs/house_gain_dlg.h"
#include "rules/city_front.h"
#include "rules/city_values.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kGroups = 4;
constexpr int kTrainingGroup = 3;
constexpr int kKindCount = 40;
constexpr int kTrainingStep = 1000;
// The training facilities that need a troop kind's training (spear, cavalry, bow).
constexpr std::array<int, 3> kTrainedKinds{24, 25, 26};
// Kinds accepted in the training group with no training condition.
constexpr std::array<int, 3> kPlainTrainingKinds{22, 23, 27};

constexpr int kAdviser = 971;
constexpr int kSeAsk = 7;
constexpr int kVoiceChosen = 46;
constexpr int kVoiceAdviser = 116;
constexpr int kVoiceTogether = 120;
constexpr int kVoiceAlone = 47;
constexpr int kMsgGovernorAsked = 13247;
constexpr int kMsgGovernorChose = 13248;
constexpr int kMsgHeadAsked = 13249;
constexpr int kMsgHeadChose = 13250;
constexpr int kMsgJuushinAskedTogether = 13251;
constexpr int kMsgJuushinAskedAlone = 13252;
constexpr int kMsgJuushinChoseTogether = 13253;
constexpr int kMsgJuushinChoseAlone = 13254;

// Kinds and Built return parallel arrays: the same index means the same slot in both. Any group
// outside 0-2 falls to the extra arrays, so callers check the group range first.
const std::array<std::uint8_t, CCity::kHouseSlots>& Kinds(const CCity& city, int group) {
    switch (group) {
        case 0: return city.shougyouHouseId;
        case 1: return city.nougyouHouseId;
        case 2: return city.bunkaHouseId;
        default: return city.extraHouseId;
    }
}
const std::array<std::uint8_t, CCity::kHouseSlots>& Built(const CCity& city, int group) {
    switch (group) {
        case 0: return city.shougyouHouseLevel;
        case 1: return city.nougyouHouseLevel;
        case 2: return city.bunkaHouseLevel;
        default: return city.extraHouseLevel;
    }
}

// The position in kTrainedKinds doubles as the index given to GetCityJukuren, so the order of that
// array matters: kind 25 stands at position 1 and reads training 1. A training of 999 is refused
// and 1000 accepted. A kind in neither list is refused.
bool IsTrainingCandidate(const CCity& city, int kind) {
    if (std::find(kPlainTrainingKinds.begin(), kPlainTrainingKinds.end(), kind) != kPlainTrainingKinds.end()) return true;
    const auto trained = std::find(kTrainedKinds.begin(), kTrainedKinds.end(), kind);
    if (trained == kTrainedKinds.end()) return false;
    return GetCityJukuren(&city, static_cast<int>(trained - kTrainedKinds.begin())) >= kTrainingStep;
}

// The arguments of one message: the officers (the rest none), the city, the string and the
// number (the other numbers 0).
void SetArgs(std::initializer_list<int> officers, int city, const char* text, int number) {
    // The old arguments are cleared first, so a message with fewer officers carries none over from
    // the one before. The order in the list fixes the argument slot: {player, kAdviser} puts the
    // player in slot 0.
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    int slot = 0;
    for (const int id : officers) m.SetBushouArg(id, slot++);
    m.SetCityArg(city, 0);
    m.SetNumberArgs(number, 0, 0, 0, 0);
    m.SetStringArg(text, 0);
}

// A negative speaker gives a message without a speaker. SetArgs has to run before this, since the
// text is fetched here.
void Say(int speaker, int messageId) {
    CMessageWin& win = GetMessageWin();
    const char* text = GetMessage(static_cast<std::uint32_t>(messageId));
    if (speaker >= 0) {
        win.ShowSpeakerMessage(speaker, text);
    } else {
        win.ShowMessage(text);
    }
    win.CloseMessage(true);
}

// Folds every way of getting no usable answer into -1: a dialog that returns false, one left
// without a choice, and a kind outside 0-39.
int RunDialog(int city, int group, int mode, const std::vector<int>& candidates) {
    SHouseGainChoice choice;
    choice.SetUp(city, group, mode, candidates);
    if (!RunHouseGainChoiceDialog(choice)) return -1;
    return choice.result >= 0 && choice.result < kKindCount ? choice.result : -1;
}

// Values above 3 count as 3, the mode in which no branch of RunHouseGainDialog asks the player.
int HouseChoiceMode() { return std::min<int>(GetEnvironment().playConfig[CEnvironment::kHouseChoiceMode], 3); }

}  // namespace

void SHouseGainChoice::SetUp(int cityId, int groupId, int dialogMode, const std::vector<int>& candidates) {
    city = cityId;
    group = groupId;
    mode = dialogMode;
    result = -1;
    const CCity* record = FindCity(cityId);
    // The index is the city's own slot number, which the dialog keeps for its rows. It also
    // indexes the city's arrays, so kSlots must not exceed CCity::kHouseSlots. An unknown city or
    // group leaves all slots empty and unselectable.
    for (std::size_t i = 0; i < kSlots; ++i) {
        slotKind[i] = -1;
        built[i] = false;
        if (record != nullptr && groupId >= 0 && groupId < kGroups) {
            const int kind = Kinds(*record, groupId)[i];
            // A stored kind of 40 or more marks an empty slot and becomes -1, which the selectable
            // test below then rejects.
            slotKind[i] = kind < kKindCount ? kind : -1;
            built[i] = Built(*record, groupId)[i] != 0;
        }
        selectable[i] = slotKind[i] >= 0 && std::find(candidates.begin(), candidates.end(), slotKind[i]) != candidates.end();
    }
}

std::vector<int> ListHouseGainCandidates(int cityId, int group) {
    std::vector<int> candidates;
    const CCity* city = FindCity(cityId);
    if (city == nullptr || group < 0 || group >= kGroups) return candidates;
    for (std::size_t i = 0; i < CCity::kHouseSlots; ++i) {
        const int kind = Kinds(*city, group)[i];
        // Empty slots and slots with a nonzero level are passed over. A kind standing in two
        // unbuilt slots is listed twice.
        if (kind >= kKindCount || Built(*city, group)[i] != 0) continue;
        if (group == kTrainingGroup && !IsTrainingCandidate(*city, kind)) continue;
        candidates.push_back(kind);
    }
    return candidates;
}

// The preference follows kTrainedKinds, not the slot order: {22, 25, 24} gives 24, while {23, 22}
// has none of the three and gives its first entry, 23.
int PickHouseGainAuto(const std::vector<int>& candidates) {
    for (const int preferred : kTrainedKinds) {
        if (std::find(candidates.begin(), candidates.end(), preferred) != candidates.end()) return preferred;
    }
    return candidates.empty() ? -1 : candidates.front();
}

int RunHouseGainDialog(int cityId, int group) {
    const CCity* city = FindCity(cityId);
    if (city == nullptr) return -1;
    const std::vector<int> candidates = ListHouseGainCandidates(cityId, group);
    if (candidates.empty()) return -1;
    const int governor = city->GetTaishuId();
    const int player = GetPlayerBushouId();
    const int mode = HouseChoiceMode();
    const std::size_t n = candidates.size();
    // Matters in mode 1, where the player is asked only while this is true.
    const bool hostile = HasHostileNeighbourCity(city, false);
    // The test on player keeps a negative id from counting as a post holder, even if a lookup
    // returned the same negative value.
    const bool isHead = player >= 0 && (player == GetCityRulerId(city) || player == GetCityGundanLeaderId(city));
    bool isJuushin = false;
    for (unsigned k = 0; k < 3; ++k) isJuushin = isJuushin || (player >= 0 && city->GetJuushinId(k) == player);

    bool hidden = false;
    int chosen = -1;
    // Tested first, so a player who is both governor and head is asked as governor. This branch
    // runs even with a single candidate, while the other two need at least two.
    if (player >= 0 && player == governor && mode != 3 && (mode != 1 || hostile)) {
        ShowMainScreenLayers(false, false);
        hidden = true;
        (void)PlaySe(kSeAsk);
        // This question carries the group as a number argument. The adviser's questions carry the
        // group's name as a string instead.
        SetArgs({}, cityId, nullptr, group);
        Say(-1, kMsgGovernorAsked);
        chosen = RunDialog(cityId, group, SHouseGainChoice::kGovernor, candidates);
        if (chosen >= 0) {
            (void)PlayOfficerVoice(kVoiceChosen, governor, -1, nullptr);
            SetArgs({governor}, cityId, GetHouseName(chosen), 0);
            Say(governor, kMsgGovernorChose);
        }
    } else if (isHead && n >= 2 && (mode == 0 || (mode == 1 && hostile) || (mode == 2 && player == governor))) {
        // The flag is set with each hiding of the layers, so the single exit at the end knows
        // whether to bring them back.
        ShowMainScreenLayers(false, false);
        hidden = true;
        (void)PlayOfficerVoiceKind(kVoiceAdviser, kAdviser, -1, nullptr);
        // The facility group names of the game text table.
        SetArgs({kAdviser}, cityId, GetTurnText5(group), 0);
        Say(kAdviser, kMsgHeadAsked);
        chosen = RunDialog(cityId, group, SHouseGainChoice::kHead, candidates);
        if (chosen >= 0) {
            (void)PlayOfficerVoice(kVoiceChosen, player, -1, nullptr);
            SetArgs({player, kAdviser, governor}, cityId, GetHouseName(chosen), 0);
            Say(player, kMsgHeadChose);
        }
    } else if (isJuushin && n >= 2 && (mode == 0 || mode == 2 || (mode == 1 && hostile))) {
        const CBushou* head = FindBushou(governor);
        const CBushou* self = FindBushou(player);
        const int headPlace = head != nullptr ? head->GetPresentCityId() : -1;
        // Compares where the two officers are with each other, not with the city in question. The
        // test for a place of 0 or more keeps two officers without a place, both -1, from counting
        // as together.
        const bool together = headPlace >= 0 && self != nullptr && headPlace == self->GetPresentCityId();
        ShowMainScreenLayers(false, false);
        hidden = true;
        if (together) {
            (void)PlayOfficerVoice(kVoiceTogether, governor, player, nullptr);
            SetArgs({governor, player}, cityId, nullptr, group);
            Say(governor, kMsgJuushinAskedTogether);
        } else {
            (void)PlayOfficerVoiceKind(kVoiceAdviser, kAdviser, -1, nullptr);
            SetArgs({kAdviser}, cityId, GetTurnText5(group), 0);
            Say(kAdviser, kMsgJuushinAskedAlone);
        }
        chosen = RunDialog(cityId, group, SHouseGainChoice::kJuushin, candidates);
        if (chosen >= 0 && together) {
            (void)PlayOfficerVoice(kVoiceTogether, player, governor, nullptr);
            SetArgs({player, governor}, cityId, GetHouseName(chosen), 0);
            Say(player, kMsgJuushinChoseTogether);
        } else if (chosen >= 0) {
            (void)PlayOfficerVoiceKind(kVoiceAlone, kAdviser, -1, nullptr);
            SetArgs({player, kAdviser}, cityId, GetHouseName(chosen), 0);
            Say(player, kMsgJuushinChoseAlone);
        }
    }
    // Covers nobody asked, a choice left open and a dialog cut short. The candidates are not empty
    // here, so the function returns a real kind from this point on.
    if (chosen < 0) chosen = PickHouseGainAuto(candidates);
    if (hidden) ShowMainScreenLayers(true, false);
    return chosen;
}
