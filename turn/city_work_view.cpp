// The result windows, the encounter of the patrol, the barracks' new troop types and the
// intimacy after a work.
#include "turn/city_work_view.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/field_operate.h"
#include "app/frame_services.h"
#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/city.h"
#include "data/game.h"
#include "data/house.h"
#include "data/ninmujou.h"
#include "dialogs/naisei_kekka_dlg.h"
#include "events/match/match_entry.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/city_work_services.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "rules/town.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "turn/city_work_completion.h"
#include "ui/system/message_win.h"

namespace {

// Doubles as the general "none" value here: no officer, no house, no combination message, and the
// -1 that RunJunsatsuEncounter returns for a duel without a valid result.
constexpr int kNoViewOfficer = -1;
constexpr int kViewHistoryTextBytes = 63;
// Base id of three consecutive texts; the troop kind 0 to 2 is added to it, so kind 2 reads text
// 965.
constexpr int kTroopKindTexts = 963;
constexpr int kMsgTroopTypeShown = 12182;
constexpr int kMsgTroopTypeHistory = 12183;
constexpr int kMsgHelped = 12108;
constexpr int kMsgTogether = 12109;
constexpr int kMsgTogetherInHouse = 12110;
constexpr int kMsgDuelByPlayer = 12175;
constexpr int kMsgDuelByHelper = 12176;
constexpr int kVoiceEncounter = 42;
constexpr int kVoiceHelped = 90;
constexpr int kGoodNews = 8;
constexpr int kLost = 33;

// The sign test has to come before the cast, because -1 would otherwise turn into 4294967295 and
// be looked up as an officer id.
bool IsViewPlayer(int id) { return id >= 0 && IsPlayerBushou(static_cast<std::uint32_t>(id)); }

bool IsBattleScreenUp() { return GetGameData().state.sceneMode == 2; }

// Gives null for an id outside the behavior table, so a caller must either test the result or
// check the id beforehand.
const CBushouBehavior* RecordOf(int id) {
    if (id < 0 || id >= CBushouBehavior::kCount) return nullptr;
    return &GetGameData().bushouBehaviors[static_cast<std::size_t>(id)];
}

// Whether the player should see a work he had no part in: the leader serves his force and stands
// in his home city, where the player's officer stands too.
bool PlayerSeesWork(int leader, int assistant, int visiting) {
    // Taking part is enough on its own; the force and city tests below apply only to works done by
    // others.
    if (IsViewPlayer(leader) || IsViewPlayer(assistant) || IsViewPlayer(visiting)) return true;
    const CBushou* l = FindBushou(leader);
    const CBushou* p = GetPlayerBushou();
    if (l == nullptr || p == nullptr) return false;
    if (GetBushouForceIdById(static_cast<std::uint32_t>(leader)) != GetPlayerForceId()) return false;
    // Both the player's cityId and his present city must equal the leader's present city. A player
    // with cityId 10 who is staying in 11 sees neither a work led in 10 nor one led in 11.
    return l->GetPresentCityId() == p->cityId && l->GetPresentCityId() == p->GetPresentCityId();
}

// The combination's words before the window (first of three messages for combinations first..).
void ComboMessage(int leader, int combination, int first, int firstMessage) {
    // Each work owns three consecutive combinations that map onto three consecutive messages. With
    // first 4 and firstMessage 20210, combination 5 shows 20211, while 3 or 7 shows nothing.
    if (combination < first || combination > first + 2) return;
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(leader, 0);
    m.SetBushouArg(GetPlayerBushouId(), 1);
    CMessageWin& win = GetMessageWin();
    win.ShowSpeakerMessage(leader, GetMessage(firstMessage + combination - first));
    win.CloseMessage(true);
}

// The common course of the four result functions.
struct SResultStyle {
    int firstCombo;     // -1: no combination message
    int firstMessage;
    bool houseStep;
};

// Runs in a fixed order: combination message, result window, house step, intimacy, helper
// follow-ups and finally the thanks to a player who helped. The leader comes from slot 0 of the
// behavior record, not from the data's own officer fields.
void ShowWorkResult(const SNaiseiKekkaData& data, int assistant, int visiting, const SResultStyle& style) {
    const CBushouBehavior* record = RecordOf(data.record);
    const int leader = record == nullptr ? kNoViewOfficer : record->GetBushouId(0);
    // Leaving here skips more than the display: the house step, the intimacy change and the helper
    // follow-ups do not run from this function either when the player does not see the work.
    if (!PlayerSeesWork(leader, assistant, visiting)) return;
    if (style.firstCombo >= 0) ComboMessage(leader, data.combination, style.firstCombo, style.firstMessage);
    // The caller's data is const, so the three officers are filled into a copy that only the
    // window receives.
    SNaiseiKekkaData shown = data;
    shown.actor = leader;
    shown.helper = assistant;
    shown.assistant = visiting;
    RunNaiseiKekkaWindow(shown);
    if (style.houseStep) RunNaiseiHouseStep(record);
    ChangeNaiseiWorkIntimacy(leader, assistant, visiting);
    for (const int helper : {assistant, visiting})
        if (FindBushou(helper) != nullptr) RunPlayerHelperFollowUp(IsViewPlayer(helper), helper, leader, IsViewPlayer(helper), 1);
    // The assistant is tested before the visiting one. When the player is the leader or took no
    // part, this stays -1 and the closing exchange between leader and helper is skipped.
    const int playerHelper = IsViewPlayer(assistant) ? assistant : IsViewPlayer(visiting) ? visiting : kNoViewOfficer;
    if (playerHelper < 0) return;
    CMessageWin& win = GetMessageWin();
    win.ShowSpeakerMessage(leader, "", 2);
    (void)PlayOfficerVoiceKind(kVoiceHelped, playerHelper, kNoViewOfficer, nullptr);
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(playerHelper, 0);
    m.SetBushouArg(leader, 1);
    win.ShowSpeakerMessage(playerHelper, GetMessage(kMsgHelped), 0);
    win.CloseMessage(true);
}

// An id outside the house table, including the -1 for "no house", reads as 0, which
// ChangeNaiseiWorkIntimacy treats as not being in a house.
int HouseIntimacyFlag(int house) {
    if (house < 0 || house >= CHouse::kCount) return 0;
    return GetGameData().houses[static_cast<std::size_t>(house)].attr[4];
}

}  // namespace

// Clears all earlier arguments first, so anything a message needs beyond officer, city and name
// must be set after this call. A null name leaves string slot 0 unset.
void SetWorkNoticeArgs(int leader, int city, const char* name) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(leader, 0);
    m.SetCityArg(city, 0);
    if (name != nullptr) m.SetStringArg(name, 0);
}

// The message arguments must be set before the call, as ApplyHeishaTraining does, because the text
// is fetched here. It is cut to 63 bytes, leaving one byte of the buffer for the terminator.
void AddWorkHistory(int forceId, int messageId, int city) {
    char text[kViewHistoryTextBytes + 1] = {};
    (void)CopyBig5Text(text, sizeof text, GetMessage(messageId), kViewHistoryTextBytes);
    int x = 0;
    int z = 0;
    GetCityMapPosition(city, &x, &z);
    (void)AddForceJishouEntry(GetGameData().GetDayCount(), forceId, text, x, z);
}

void ShowWorkMessage(int messageId) {
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(messageId));
    win.CloseMessage(true);
}

// Kinds outside 0 to 2 give an empty text rather than a neighbouring entry of the table.
const char* GetTroopKindText(int troopKind) {
    return troopKind >= 0 && troopKind <= 2 ? GetSystemText(kTroopKindTexts + troopKind) : "";
}

bool IsWorkInterrupted() { return frame_services::IsQuitRequested() || StrategyLoopMode >= 3; }

void ShowShijouWorkResult(const SNaiseiKekkaData& data, int assistant, int visiting) {
    ShowWorkResult(data, assistant, visiting, {4, 20210, true});
}
void ShowNouchiWorkResult(const SNaiseiKekkaData& data, int assistant, int visiting) {
    ShowWorkResult(data, assistant, visiting, {7, 20221, true});
}
void ShowGakushaHeishaWorkResult(const SNaiseiKekkaData& data, int assistant, int visiting) {
    ShowWorkResult(data, assistant, visiting, {kNoViewOfficer, 0, true});
}
void ShowJunsatsuWorkResult(const SNaiseiKekkaData& data, int assistant, int visiting) {
    // The patrol is the one work shown without the house step; like the scholar and barracks
    // results it has no combination message.
    ShowWorkResult(data, assistant, visiting, {kNoViewOfficer, 0, false});
}

void ChangeNaiseiWorkIntimacy(int leader, int assistant, int visiting) {
    const CBushou* l = FindBushou(leader);
    // The letter id is checked up front because it indexes the ninmujou table further down; a
    // leader without a valid letter changes no intimacy at all.
    if (l == nullptr || ReadRecordId(l->ninmujouId, CNinmujou::kCount) < 0) return;
    // The first place is the officer whose ties are handled first and to whom the notice is
    // addressed. A player who helped is moved there: leader 5, assistant 12 (the player) and
    // visiting 7 become 12, 5, 7.
    std::array<int, 3> order{leader, assistant, visiting};
    if (!IsViewPlayer(leader) && (IsViewPlayer(assistant) || IsViewPlayer(visiting)))
        order = IsViewPlayer(assistant) ? std::array<int, 3>{assistant, leader, visiting}
                                    : std::array<int, 3>{visiting, leader, assistant};
    // The id check must stay in front, since RecordOf returns null for an id outside the table and
    // its result is dereferenced at once.
    const int house = ReadRecordId(l->behaviorId, CBushouBehavior::kCount) >= 0
                          ? RecordOf(l->behaviorId)->paramByte[0] : kNoViewOfficer;
    const bool inHouse = HouseIntimacyFlag(house) != 0;
    // The kind handed to ChangeBushouIntimacy is 3 when the leader's house carries the intimacy
    // flag and 2 otherwise.
    const int kind = inHouse ? 3 : 2;
    CBushou* a = FindBushou(order[0]);
    std::vector<CBushou*> others;
    for (std::size_t i = 1; i < order.size(); ++i)
        if (CBushou* o = FindBushou(order[i]); o != nullptr) others.push_back(o);
    // The notice comes before the changes below, so it is judged on the old intimacy values. It
    // names the co-workers whose intimacy toward the player is still under their relation factor,
    // and is left out when there are none.
    if (a != nullptr && IsViewPlayer(order[0])) {
        std::vector<int> below;
        for (const CBushou* o : others)
            if (o->GetIntimacy(order[0]) < GetRelationFactor(o, a)) below.push_back(ReadOwnBushouId(o));
        if (!below.empty()) {
            CMessageManager& m = GetMessageManager();
            m.ClearArgs();
            m.SetBushouArg(order[0], 0);
            m.SetBushouArg(below[0], 1);
            // With a single co-worker in the list the third officer slot falls back to the player
            // himself, so the slot is always filled; the number argument carries the real count.
            m.SetBushouArg(below.size() > 1 ? below[1] : order[0], 2);
            m.SetNumberArg(static_cast<int>(below.size()), 0);
            const CNinmujou* letter = &GetGameData().ninmujous[static_cast<std::size_t>(l->ninmujouId)];
            m.SetStringArg(GetNinmuName(letter->letterKind), 0);
            if (inHouse) m.SetStringArg(GetHouseName(house), 1);
            ShowWorkMessage(inHouse ? kMsgTogetherInHouse : kMsgTogether);
        }
    }
    if (a == nullptr) return;
    // With both co-workers present, the two calls here and the one below cover all three pairs;
    // with one co-worker there is a single pair.
    for (CBushou* o : others) ChangeBushouIntimacy(a, o, kind, true, true, 1, 0, true);
    if (others.size() == 2) ChangeBushouIntimacy(others[0], others[1], kind, true, true, 1, 0, true);
}

// The outcome and opponent are drawn first, then the fight is settled either by a duel the player
// fights or by a second draw. A loss replaces the drawn outcome with 33.
int RunJunsatsuEncounter(int leader, int playerParticipant) {
    const int draw = SeededRandom(100, 1, leader, 1, 0, 0, 0);
    // A draw up to 4 gives outcome 32 against officer 900, 5 to 14 gives 31 against 993, and
    // anything higher gives 30 against 992. Both lines must keep the same limits, or outcome and
    // opponent no longer match.
    const int outcome = draw <= 4 ? 32 : draw <= 14 ? 31 : 30;
    const int opponent = draw <= 4 ? 900 : draw <= 14 ? 993 : 992;
    const CBushou* l = FindBushou(leader);
    const CBushou* p = FindBushou(playerParticipant);
    const int lAbility = GetBushouEffectiveAbility(l, 1, true);
    const bool leaderIsPlayer = IsViewPlayer(leader);
    // A player who leads always fights himself. One who only takes part steps in when his
    // effective ability is at least the leader's: 75 against 75 duels, 74 against 75 leaves it to
    // the draw at the end.
    if (leaderIsPlayer || (p != nullptr && GetBushouEffectiveAbility(p, 1, true) >= lAbility)) {
        const int fighter = leaderIsPlayer ? leader : playerParticipant;
        if (leaderIsPlayer)
            (void)PlayOfficerVoiceKind(kVoiceEncounter, leader, kNoViewOfficer, nullptr);
        else
            (void)PlayOfficerVoice(kVoiceEncounter, playerParticipant, leader, nullptr);
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetBushouArg(playerParticipant, 0);
        m.SetBushouArg(leader, 1);
        CMessageWin& win = GetMessageWin();
        win.ShowSpeakerMessage(fighter, GetMessage(leaderIsPlayer ? kMsgDuelByPlayer : kMsgDuelByHelper));
        win.CloseMessage(true);
        DuelRequest request;
        request.Init(fighter, opponent, 0, 1, 0, 0, -1, nullptr);
        const MatchResult& result = *request.StartDuel();
        // Validity is tested before the result is read, so an unfinished duel is reported as -1
        // and not as a win or a loss.
        if (!result.valid) return kNoViewOfficer;
        return result.result == 0 ? outcome : kLost;
    }
    const CBushou* o = FindBushou(opponent);
    // A missing opponent or an ability of 0 counts as 1, and values above 100 count as 100.
    const int oAbility = o == nullptr || o->ability[1] == 0 ? 1 : std::min<int>(o->ability[1], 100);
    // The leader wins when the draw is below the ability difference plus 80. Ability 70 against 90
    // gives a limit of 60; equal abilities give 80.
    return SeededRandom(100, 1, leader, 3, 0, 0, 0) < lAbility - oAbility + 80 ? outcome : kLost;
}

void ApplyHeishaTraining(int city, int troopKind, int gain, bool announce) {
    CCity* c = FindCity(city);
    // The kind must be checked here because the switch's default branch would otherwise book any
    // unknown kind as Yumi training.
    if (c == nullptr || troopKind < 0 || troopKind > 2 || gain == 0) return;
    int now = 0;
    switch (troopKind) {
    case 0: now = c->AddYariJukuren(gain); break;
    case 1: now = c->AddKibaJukuren(gain); break;
    default: now = c->AddYumiJukuren(gain); break;
    }
    // Only a returned value of exactly 1000 or 2000 counts as reaching a new type; every other
    // value ends the function with just the training added.
    const int step = now == 1000 ? 1 : now == 2000 ? 2 : 0;
    if (step == 0 || !announce) return;
    // Kinds 0 to 2 map to types 3 to 5 at 1000 and 6 to 8 at 2000. Kind 1 at 2000 gives 3 * 2 + 1
    // = 7.
    const int troopType = 3 * step + troopKind;
    const char* kindText = GetSystemText(kTroopKindTexts + troopKind);
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetStringArg(GetHeikaName(troopType), 0);
    m.SetCityArg(city, 0);
    // The history entry is written before the battle screen test, so it is kept even when the
    // sound and message are skipped.
    AddWorkHistory(GetCityForceId(c), kMsgTroopTypeHistory, city);
    if (IsBattleScreenUp()) return;
    if (!frame_services::IsQuitRequested()) (void)PlaySe(kGoodNews, 1.0f);
    // The shown message orders its strings differently from the history text, with the kind in
    // slot 0 and the type in slot 1, so the arguments are set up anew.
    m.ClearArgs();
    m.SetStringArg(kindText, 0);
    m.SetStringArg(GetHeikaName(troopType), 1);
    m.SetCityArg(city, 0);
    ShowMessageAtPlace(city, GetMessage(kMsgTroopTypeShown));
    GetMessageWin().CloseMessage(true);
}
