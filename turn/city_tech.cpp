/*
 * Gives a city its next technology once its culture is high enough. ProgressCityTech first gathers
 * the cities that are ready and notes where the player may decide, then goes through them one by
 * one. AskPlayer holds the conversation that fits the player's standing in the city and returns -1
 * when there is no choice from him, in which case the automatic choice steps in. The chosen
 * technology is marked in the city's slot, a wall technology also strengthens the city, and
 * Announce tells the player if it concerns him. A quit request raised during a dialog ends the
 * whole step.
 */
#include "turn/city_tech.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "app/frame_services.h"
#include "command/main_screen_layers.h"
#include "data/city_taikyuu.h"
#include "data/environment.h"
#include "data/game.h"
#include "dialogs/city_tech_choice.h"
#include "rules/address_forms.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/city_front.h"
#include "rules/city_research.h"
#include "rules/city_values.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "turn/city_notices.h"
#include "ui/system/message_win.h"
#include "ui/instances/shared_helpers.h"
#include "dialogs/city_tech_dlg.h"
#include "ui/system/help_once.h"

namespace {

constexpr int kNeverAsks = 3;
constexpr int kMaxOwned = 6;
constexpr int kCultureStep = 1000;
constexpr int kWallKind = 14;
constexpr int kAdviser = 971;
constexpr int kRelationToAsk = 5;
constexpr int kPostCorpsLeader = 4;
constexpr int kPostGovernor = 8;
constexpr int kPostFirstJuushin = 9;
constexpr int kPostLastJuushin = 11;
constexpr int kSeAsk = 7;
constexpr int kSeTechGoodNews = 8;
constexpr int kVoiceChosen = 46;
constexpr int kVoiceAdviser = 116;
constexpr int kVoiceGovernorAsks = 49;
constexpr int kVoiceTogether = 120;
constexpr int kVoiceAlone = 47;
constexpr int kHelpTopic = 13;
constexpr int kMsgGovernorAsked = 10368;
constexpr int kMsgGovernorChose = 10369;
constexpr int kMsgHeadAsked = 10370;
constexpr int kMsgHeadChose = 10371;
constexpr int kMsgJuushinAskedTogether = 10372;
constexpr int kMsgJuushinAskedAlone = 10373;
constexpr int kMsgJuushinChoseTogether = 10374;
constexpr int kMsgJuushinChoseAlone = 10375;
constexpr int kMsgGained = 10376;
constexpr int kMsgHistory = 10377;

// Settings above 3 are read as 3, so the rest of the code only meets options 0 to 3.
int TechChoiceMode() { return std::min<int>(GetEnvironment().playConfig[CEnvironment::kTechChoiceMode], kNeverAsks); }

bool IsJuushinPost(int post) { return post >= kPostFirstJuushin && post <= kPostLastJuushin; }

// The player decides for the city by his post: the ruler, the leader of its corps, its governor,
// or a key retainer whose home city it is.
bool DecidesByPost(const CCity& city, const CBushou& player) {
    const int post = player.post;
    const int id = ReadOwnBushouId(&player);
    return post == kPostRuler || (post == kPostCorpsLeader && player.gundanId == city.gundanId) ||
           (post == kPostGovernor && city.GetTaishuId() == id) || (IsJuushinPost(post) && player.cityId == city.id);
}

// Whether the option lets the player be asked about this city: 0 takes all cities of his force, 1
// only those next to a hostile city, 2 only the one he governs or serves as key retainer in.
// Option 3 takes none.
bool InDecisionList(const CCity& city, const CBushou* player, int option) {
    // A player without a force is turned away first; otherwise his negative force id could equal
    // that of a city without one.
    if (player == nullptr || GetBushouForceId(player) < 0 || GetCityForceId(&city) != GetBushouForceId(player)) return false;
    switch (option) {
        case 0: return true;
        case 1: return HasHostileNeighbourCity(&city, false);
        case 2:
            return city.GetTaishuId() == ReadOwnBushouId(player) || (IsJuushinPost(player->post) && player->cityId == city.id);
        default: return false;
    }
}

int OwnedCount(const CCity& city) {
    int owned = 0;
    for (unsigned i = 0; i < CCity::kTechSlots; ++i) owned += city.GetTechDone(i) != 0 ? 1 : 0;
    return owned;
}

// Officers take the argument slots in the order given, so {governor, player} puts the governor in
// slot 0. The text is null for messages sent before a technology is chosen.
void SetArgs(std::initializer_list<int> officers, int cityId, const char* text) {
    SetCityMessageArgs(cityId);
    CMessageManager& m = GetMessageManager();
    int slot = 0;
    for (const int id : officers) m.SetBushouArg(id, slot++);
    m.SetStringArg(text, 0);
}

// The dialog on the city: the technology the player confirmed, -1 none.
int RunTechDialog(int cityId) {
    CCityTechChoice choice;
    choice.Fill(cityId);
    // Both a dialog closed without confirming and a choice outside the technology table come back
    // as -1.
    if (!RunCityTechDialog(choice)) return -1;
    return choice.chosen >= 0 && choice.chosen < CCityTech::kCount ? choice.chosen : -1;
}

// Asks the player when his post in the city lets him choose; -1 when he was not asked or chose
// nothing.
int AskPlayer(const CCity& city, int player) {
    const int cityId = city.GetId();
    const int governor = city.GetTaishuId();
    int chosen = -1;
    // Tested first, so a ruler or corps leader who governs the city himself gets the governor's
    // conversation and not the adviser's.
    if (governor == player) {
        // Each path that hides the main layers shows them again before it returns, also when
        // nothing was chosen.
        ShowMainScreenLayers(false, false);
        (void)PlaySe(kSeAsk);
        SetArgs({}, cityId, nullptr);
        ShowStepMessage(kMsgGovernorAsked);
        chosen = RunTechDialog(cityId);
        if (chosen >= 0) {
            (void)PlayOfficerVoiceKind(kVoiceChosen, player, -1, nullptr);
            SetArgs({player}, cityId, GetCityTechName(chosen));
            ShowStepSpeakerMessage(governor, kMsgGovernorChose);
        }
        ShowMainScreenLayers(true, false);
        return chosen;
    }
    if (GetCityRulerId(&city) == player || GetCityGundanLeaderId(&city) == player) {
        ShowMainScreenLayers(false, false);
        (void)PlayOfficerVoiceKind(kVoiceAdviser, kAdviser, -1, nullptr);
        SetArgs({kAdviser}, cityId, nullptr);
        ShowStepSpeakerMessage(kAdviser, kMsgHeadAsked);
        chosen = RunTechDialog(cityId);
        if (chosen >= 0) {
            (void)PlayOfficerVoiceKind(kVoiceChosen, player, -1, nullptr);
            SetArgs({player}, cityId, GetCityTechName(chosen));
            ShowStepSpeakerMessage(player, kMsgHeadChose);
        }
        ShowMainScreenLayers(true, false);
        return chosen;
    }
    bool juushin = false;
    for (unsigned k = 0; k < 3; ++k) juushin = juushin || city.GetJuushinId(k) == player;
    // A key retainer is asked only if the city has a governor whose relation to him is at least 5.
    // This leaves before the layers are hidden, so there is nothing to restore.
    if (!juushin || governor < 0 ||
        GetBushouRelationLevelById(static_cast<std::uint32_t>(governor), static_cast<std::uint32_t>(player)) < kRelationToAsk)
        return -1;
    const CBushou* head = FindBushou(governor);
    const CBushou* self = FindBushou(player);
    // Decides who speaks: the governor himself when both are in the same city, otherwise the
    // adviser. Two officers without a present city do not count as together.
    const bool together = head != nullptr && self != nullptr && head->GetPresentCityId() >= 0 &&
                          head->GetPresentCityId() == self->GetPresentCityId();
    ShowMainScreenLayers(false, false);
    if (together) {
        (void)PlayOfficerVoiceKind(kVoiceGovernorAsks, governor, -1, nullptr);
        SetArgs({governor, player}, cityId, nullptr);
        ShowStepSpeakerMessage(governor, kMsgJuushinAskedTogether);
    } else {
        (void)PlayOfficerVoiceKind(kVoiceAdviser, kAdviser, -1, nullptr);
        SetArgs({kAdviser}, cityId, nullptr);
        ShowStepSpeakerMessage(kAdviser, kMsgJuushinAskedAlone);
    }
    chosen = RunTechDialog(cityId);
    if (chosen >= 0 && together) {
        (void)PlayOfficerVoiceKind(kVoiceTogether, player, governor, nullptr);
        SetArgs({player, governor}, cityId, GetCityTechName(chosen));
        ShowStepSpeakerMessage(player, kMsgJuushinChoseTogether);
    } else if (chosen >= 0) {
        (void)PlayOfficerVoiceKind(kVoiceAlone, player, -1, nullptr);
        SetArgs({player}, cityId, GetCityTechName(chosen));
        ShowStepSpeakerMessage(player, kMsgJuushinChoseAlone);
    }
    ShowMainScreenLayers(true, false);
    return chosen;
}

void Announce(const CCity& city, int techId) {
    const int cityId = city.GetId();
    const int player = GetPlayerBushouId();
    const bool concerned = (player >= 0 && (GetCityRulerId(&city) == player || GetCityGundanLeaderId(&city) == player)) ||
                           (cityId >= 0 && cityId == GetPlayerCityId());
    if (!concerned) return;
    // During a field battle the sound, message and help are left out, but the city's history entry
    // is still written.
    const bool shown = !IsFieldBattleRunning();
    if (shown) {
        (void)PlaySe(kSeTechGoodNews);
        SetArgs({}, cityId, GetCityTechName(techId));
        ShowMessageAtCity(cityId, GetMessage(kMsgGained), true);
        GetMessageWin().CloseMessage(true);
    }
    // Needed for the battle case too, where the block above has not set the arguments.
    SetArgs({}, cityId, GetCityTechName(techId));
    AddCityHistoryEntry(cityId, kMsgHistory);
    if (shown) ShowHelpOnce(kHelpTopic);
}

}  // namespace

// The first pass only selects; asking, which can open dialogs, and granting happen in the second.
void ProgressCityTech() {
    CGame& game = GetGameData();
    const int option = TechChoiceMode();
    const CBushou* player = GetPlayerBushou();
    const int playerId = GetPlayerBushouId();
    const bool battle = IsFieldBattleRunning();

    // Indexed by city id and filled before any dialog opens, so choices made for one city do not
    // change who decides for the next.
    std::array<bool, CCity::kCount> decides{};
    std::vector<CCity*> qualifying;
    for (CCity& city : game.cities) {
        const int cityId = city.GetId();
        if (cityId < 0 || GetCityForceId(&city) < 0) continue;
        decides[static_cast<std::size_t>(cityId)] = InDecisionList(city, player, option);
        // The city the player governs waits during a battle, unless the option says he is never
        // asked.
        if (city.GetTaishuId() == playerId && playerId >= 0 && battle && option != kNeverAsks) continue;
        const int owned = OwnedCount(city);
        // Each further technology needs another 1000 culture: with two owned the city must reach
        // 3000, and 2999 is not enough. A city owning six gets no more.
        if (owned >= kMaxOwned || std::min<int>(city.bunka, CCity::kDevelopMax) < (owned + 1) * kCultureStep) continue;
        // The player's own decisions wait for a month without a battle.
        if (player != nullptr && GetCityForceId(&city) == GetBushouForceId(player) && option < kNeverAsks && battle &&
            DecidesByPost(city, *player))
            continue;
        qualifying.push_back(&city);
    }

    for (CCity* city : qualifying) {
        std::vector<const CCityTech*> offers;
        if (ListCityTechOffers(city, &offers) == 0) continue;
        int chosen = decides[static_cast<std::size_t>(city->GetId())] ? AskPlayer(*city, playerId) : -1;
        // Checked before the automatic choice, so quitting out of the dialog does not give the
        // city a technology nobody picked.
        if (frame_services::IsQuitRequested()) return;
        if (chosen < 0) chosen = ChooseCityTech(city);
        if (chosen < 0 || chosen >= CCityTech::kCount) continue;
        // The done mark belongs to the city's slot, not to the technology id, so the id is looked
        // up in the city's own list. One that is not there grants nothing.
        const auto slot = std::find(city->techId.begin(), city->techId.end(), chosen);
        if (slot == city->techId.end()) continue;
        city->SetTechDone(static_cast<unsigned>(slot - city->techId.begin()), 1);
        const CCityTech& tech = game.cityTechs[static_cast<std::size_t>(chosen)];
        if (tech.effectKind == kWallKind) {
            // The effect value is added to every taikyuu entry the city has, not to the first
            // alone.
            for (int n = 0; n < GetCityTaikyuuCount(city); ++n) (void)city->AddTaikyuu(static_cast<unsigned>(n), tech.GetEffectValue());
        }
        Announce(*city, chosen);
    }
}
