#include "turn/town_winning.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "app/field_operate.h"
#include "app/frame_services.h"
#include "command/command_trace.h"
#include "command/main_screen_layers.h"
#include "command/mission_talk.h"
#include "data/bushou_behavior.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "events/match/match_entry.h"
#include "lists/bushou_list.h"
#include "rules/bushou_actions.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/bushou_work.h"
#include "rules/candidate_lists.h"
#include "rules/city_values.h"
#include "rules/ninmujou_goal.h"
#include "rules/ninmujou_rules.h"
#include "rules/player.h"
#include "screens/strategy_screen.h"
#include "rules/record_ids.h"
#include "rules/town.h"
#include "rules/town_meetings.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "turn/bushou_behavior.h"
#include "turn/city_work_completion.h"
#include "turn/ninmujou_handlers.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kLetterKind = 25;
constexpr int kWorkKind = 40;
constexpr int kDebateKind = 41;
// Officer ids with fixed roles here: 983 announces the outcome and is himself the opponent when no
// force holds the town's city, 970 stands in when the chosen id finds no officer, and 991 is the
// yardstick in RewardPoints.
constexpr int kElder = 983;
constexpr int kNoDefender = 970;
constexpr int kReference = 991;
constexpr int kFullShare = 100;
constexpr int kPlaceCount = 2500;
constexpr int kBattleScreen = 2;
constexpr int kDebateStill = 32;
constexpr int kDebateSkill = 7;
constexpr int kHandicapTop = 9;
constexpr int kDebateKindTown = 3;
constexpr int kSeWork = 7;
constexpr int kSeLost = 9;

// HasPlayerBushou is tested before the player's id is read, and a negative id is refused first, so
// a missing defender (-1) never counts as the player.
bool IsPlayer(int id) { return id >= 0 && HasPlayerBushou() && id == GetPlayerBushouId(); }
std::uint32_t U(int id) { return static_cast<std::uint32_t>(id); }
bool Leaving() { return frame_services::IsQuitRequested() || StrategyLoopMode >= 3; }

// Null for an id outside the table, which Begin relies on: it passes -1 when the letter names no
// town.
CTown* Town(int id) { return id >= 0 && id < CTown::kCount ? &GetGameData().towns[static_cast<std::size_t>(id)] : nullptr; }

int PlaceOf(const CTown* town) {
    const int place = GetTownPlace(town);
    return place >= 0 && place < kPlaceCount ? place : -1;
}

// The officers in slots 0, 1, ..., the town's place in place slot 0, then the words.
void Say(int speaker, std::initializer_list<int> officers, const CTown* town, int messageId) {
    MissionArgs(officers);
    GetMessageManager().SetPlaceArg(PlaceOf(town));
    MissionSpeak(speaker, messageId);
}

void Voice(int cue, int speaker, int listener = -1) { (void)PlayOfficerVoice(cue, speaker, listener, nullptr); }

// -1 when the force has no record or its ruler id finds no officer. Callers pass the result on as
// a speaker or argument, so they must allow for -1.
int RulerOf(int forceId) {
    const CForce* force = FindForce(forceId);
    return force != nullptr && FindBushou(force->GetRulerId()) != nullptr ? force->GetRulerId() : -1;
}

// What both due handlers start from.
struct SKaijuu {
    int recordId = -1;
    CBushou* officer = nullptr;
    int o = -1;
    int force = -1;
    CNinmujou* letter = nullptr;
    CTown* town = nullptr;
    int townId = -1;
    bool player = false;
};

// The officer's letter handler first: false when the action is over (his letter went, or he
// carries none that names a town).
bool Begin(SBushouBehaviorContext& context, SKaijuu& k) {
    CBushouBehavior* record = context.record;
    k.officer = record != nullptr ? FindBushou(record->GetBushouId(0)) : nullptr;
    if (k.officer == nullptr) {
        EndCurrentBushouBehavior(context);
        return false;
    }
    // The id is copied before the letter handler runs, so the later steps end the action by id and
    // don't go back to the record pointer.
    k.recordId = record->id;
    k.o = k.officer->id;
    if (FindBushouLetter(k.o) != nullptr) {
        RunBushouNinmujouHandler(k.o);
        // The letter is looked up again because the handler may have removed it. In that case the
        // action ends through the officer's current behaviorId, and nothing is ended when that is
        // already negative.
        if (FindBushouLetter(k.o) == nullptr) {
            if (k.officer->behaviorId >= 0) EndBushouBehavior(k.officer->behaviorId);
            return false;
        }
    }
    k.letter = FindBushouLetter(k.o);
    // Word 0 is read as a town id only for letter kind 25; another kind, or no letter, gives -1
    // and so a null town below.
    k.townId = k.letter != nullptr && k.letter->letterKind == kLetterKind ? k.letter->GetTargetWord(0) : -1;
    k.town = Town(k.townId);
    // Without a letter that names a town there is nothing to finish but the action.
    if (k.town == nullptr) {
        EndBushouBehavior(k.recordId);
        return false;
    }
    k.force = GetBushouForceId(k.officer);
    k.player = IsPlayer(k.o);
    return true;
}

// The deadline day itself still counts: with a deadline of 120 the flag can be set on day 120 but
// not on day 121. Both handlers add the mission progress before calling this.
void MarkAchieved(const SKaijuu& k) {
    const int deadline = std::clamp(k.letter->letterValue, 0, 65535);
    if (GetGameData().GetDayCount() <= deadline && IsNinmujouAchieved(k.letter)) SetBushouAchievedFlag(*k.officer, 1);
}

// The gain as a percentage of what officer 991 would gain in the same town: a gain of 30 against a
// reference of 20 gives 150 points. A reference of zero or less is replaced by 1, which avoids a
// division by zero.
int RewardPoints(int gain, int townId) {
    const int reference = GetKaijuuGain(kReference, townId);
    return gain * 100 / (reference <= 0 ? 1 : reference);
}

// Only a computer officer's letter is checked for completion here; for the player's officer just
// the city window is refreshed. Don't use k.letter after this call.
void End(const SKaijuu& k) {
    EndBushouBehavior(k.recordId);
    if (k.player) RefreshCityInfoWinIfFlagged();
    else (void)CompleteNinmujouIfAchieved(k.officer);
}

int TownCityForce(const CTown& town) { return GetCityForceIdById(ReadCityId(town.cityId)); }

// The near cities of the town that the force holds.
std::vector<CCity*> HeldNearCities(const CTown& town, int forceId) {
    std::vector<CCity*> out;
    for (const std::uint8_t stored : town.scenarioCityId) {
        CCity* city = FindCity(ReadCityId(stored));
        // The force test keeps a negative forceId from matching a city whose own force id is
        // negative too. The find drops repeats, since two of the town's slots may name the same
        // city.
        if (city != nullptr && forceId >= 0 && GetCityForceIdById(city->GetId()) == forceId &&
            std::find(out.begin(), out.end(), city) == out.end())
            out.push_back(city);
    }
    return out;
}

long long DebaterScore(const CBushou& o) {
    const long long a = GetBushouEffectiveAbility(&o, 2, true);
    // The division by 5 is in whole numbers, so ability counts in steps as well as directly:
    // ability 84 with skill 3 gives 16 * 84 * 130 + 1 = 174721. The score only ranks debaters
    // against each other.
    return (a / 5) * a * (100 + 10LL * GetBushouSkillValueById(U(o.id), kDebateSkill)) + 1;
}

// Y, the player's officer, speaks for the town's city: its governor, its corps' leader or the
// ruler of its force.
bool SpeaksForCity(int y, const CCity& city, int ruler) {
    // The y >= 0 test matters because RulerOf also returns -1: without it an absent player would
    // pass as the ruler of a force that has none.
    return y >= 0 && (city.GetTaishuId() == y || GetCityGundanLeaderId(&city) == y || ruler == y);
}

// The player, who speaks for the holding force, picks the defender from its officers there; -1
// when he picks nobody or nobody can be picked.
int PlayerPicksDefender(int y, int o, const CTown& town, int d) {
    std::vector<CBushou*> candidates;
    ListEligibleBushouInCities(y, candidates, HeldNearCities(town, d), 2, true);
    // Leaving before the first message means the player isn't bothered when there is nobody to
    // pick. The caller takes -1 as a cue to choose automatically.
    if (candidates.empty()) return -1;
    Voice(114, kMessengerBushou);
    MissionArgs({y, o});
    GetMessageManager().SetCityArg(ReadCityId(town.cityId), 0);
    GetMessageManager().SetPlaceArg(PlaceOf(&town));
    MissionSpeak(kMessengerBushou, 12157);
    Say(y, {y}, &town, 12158);
    const int x = RunBushouListChoice({.officers = candidates});
    Voice(58, y);
    Say(y, {y, o, x}, &town, 12159);
    return FindBushou(x) != nullptr ? x : -1;
}

// The holding force's best debater is the player's officer: he is asked to take it on, and a no
// passes it to the second best.
int AskPlayerToDefend(int y, int o, const SKaijuuDefenders& defenders, int ruler, const CTown& town) {
    const CBushou* yo = FindBushou(y);
    const CBushou* ro = FindBushou(ruler);
    // The ruler asks in person only when he is in the same city as the player's officer; otherwise
    // the messenger speaks for him. The answer then raises or lowers the intimacy between that
    // speaker and the player's officer.
    const int s = ro != nullptr && yo != nullptr && ro->GetPresentCityId() == yo->GetPresentCityId() ? ruler : kMessengerBushou;
    Voice(s == kMessengerBushou ? 115 : 49, s);
    Say(s, {s, y, ruler, o}, &town, 12160);
    MissionArgs({o});
    GetMessageManager().SetPlaceArg(PlaceOf(&town));
    TraceMessageSlots(12161);
    const bool yes = GetMessageWin().AskYesNo(GetMessage(12161));
    CBushou* so = FindBushou(s);
    CBushou* player = FindBushou(y);
    if (yes) {
        Voice(128, y, s);
        Say(y, {y, s}, &town, 12162);
        ChangeBushouIntimacy(so, player, kIntimacyRise1, false, true, 0, 0, false);
        return defenders.best;
    }
    Voice(129, y, s);
    Say(y, {y, s}, &town, 12163);
    ChangeBushouIntimacy(so, player, kIntimacyFall1, false, true, 0, 0, false);
    return defenders.second;
}

// 0 the officer won the town's debate, 1 he lost, 2 neither; -1 when the debate was left.
int Debate(int o, int x, bool player) {
    // The handicap always goes to the defender and shrinks as the officer's debate skill grows:
    // skill 0 gives 9, skill 3 gives 6, skill 9 or more gives 0.
    const int h = kHandicapTop - std::min(GetBushouSkillValueById(U(o), kDebateSkill), kHandicapTop);
    DebateRequest request;
    if (IsPlayer(x)) {
        request.Init(x, o, 0, kDebateKindTown, 0);
        request.advantage = h;
        request.advantaged = x;
        const MatchResult& r = *request.StartDebate();
        if (!r.valid) return -1;
        // A player who defends is entered as the first side, so the result is told from his view
        // and 0 and 1 must be swapped to tell the officer's. Other values pass through unchanged.
        return r.result == 1 ? 0 : r.result == 0 ? 1 : r.result;
    }
    request.Init(o, x, player ? 0 : 1, kDebateKindTown, 0);
    request.advantage = h;
    request.advantaged = x;
    // The debate is played on screen only when the player's officer takes part; two computer
    // officers settle it automatically.
    const MatchResult& r = player ? *request.StartDebate() : *request.RunAutomaticDebate();
    if (!r.valid) return -1;
    return r.result;
}

}  // namespace

// One pass over the officers keeps the two highest scores. Both tests are strict, so on a tie the
// earlier officer keeps his rank: scores 50, 70, 70 end with the first 70 as best and the other as
// second. The result is empty for an unknown town or a negative force.
SKaijuuDefenders FindKaijuuDefenders(int townId, int forceId) {
    SKaijuuDefenders out;
    const CTown* town = Town(townId);
    if (town == nullptr || forceId < 0) return out;
    const std::vector<CCity*> cities = HeldNearCities(*town, forceId);
    long long best = -1;
    long long second = -1;
    for (const CBushou& o : GetGameData().bushous) {
        if (o.id >= CBushou::kCount || o.GetState() != kBushouServing || GetBushouForceId(&o) != forceId) continue;
        const int here = o.GetPresentCityId();
        if (std::none_of(cities.begin(), cities.end(), [here](const CCity* c) { return c->GetId() == here; })) continue;
        const long long score = DebaterScore(o);
        if (score > best) {
            out.second = out.best;
            second = best;
            out.best = o.id;
            best = score;
        } else if (score > second) {
            out.second = o.id;
            second = score;
        }
    }
    return out;
}

void FinishKaijuuWork(SBushouBehaviorContext& context) {
    SKaijuu k;
    if (!Begin(context, k)) return;
    const int gain = GetKaijuuGain(k.o, k.townId);
    if (k.player) {
        (void)PlaySe(kSeWork);
        MissionArgs({k.o});
        GetMessageManager().SetPlaceArg(PlaceOf(k.town));
        // Shown before the share is changed, so the gain is added by hand; after
        // ChangeTownForceShare it would count twice. The cap keeps a share of 85 with a gain of 30
        // at 100.
        GetMessageManager().SetNumberArgs(std::min(GetTownForceShare(k.town, k.force) + gain, kFullShare), 0, 0, 0, 0);
        TraceMessageSlots(12150);
        GetMessageWin().ShowMessage(GetMessage(12150));
        GetMessageWin().CloseMessage(true);
    }
    ChangeTownForceShare(k.town, k.force, gain, true, k.letter->id);
    // The first value is 1 only when the officer's own force holds the town's city; an officer
    // without a force gets 0.
    AddBushouMissionProgress(k.officer, k.force >= 0 && TownCityForce(*k.town) == k.force ? 1 : 0, gain);
    MarkAchieved(k);
    const int points = RewardPoints(gain, k.townId);
    ChangeBushouRenown(k.officer, kWorkKind, points, -1, 0, 1, kNoWorkRenown, -1);
    AddWorkMerit(k.officer, points);
    GainBushouWorkExperience(k.officer, kWorkKind, false, 0, 0, -1);
    End(k);
}

void FinishKaijuuDebate(SBushouBehaviorContext& context) {
    SKaijuu k;
    if (!Begin(context, k)) return;
    const int y = HasPlayerBushou() ? GetPlayerBushouId() : -1;
    const CCity* city = FindCity(ReadCityId(k.town->cityId));
    const int d = city != nullptr ? GetCityForceIdById(city->GetId()) : -1;
    // Without a city, or with one that no known force holds, there is no defending side: the elder
    // debates and no officer is looked for.
    const bool defended = city != nullptr && FindForce(d) != nullptr && d >= 0;
    const int r = defended ? RulerOf(d) : -1;
    const int fRuler = RulerOf(k.force);
    const bool playerHolds = defended && y >= 0 && GetPlayerForceId() == d && SpeaksForCity(y, *city, r);

    int x = -1;
    if (!defended) {
        x = kElder;
    } else {
        // The player's pick is skipped in scene mode 2. There, and when he picks nobody, the
        // automatic choice follows, and it may still land on the player's officer, who is then
        // asked.
        if (playerHolds && GetGameData().state.sceneMode != kBattleScreen) x = PlayerPicksDefender(y, k.o, *k.town, d);
        if (x < 0) {
            const SKaijuuDefenders defenders = FindKaijuuDefenders(k.townId, d);
            x = defenders.best;
            if (x >= 0 && x == y) x = AskPlayerToDefend(y, k.o, defenders, r, *k.town);
        }
    }
    const int shownX = FindBushou(x) != nullptr ? x : kNoDefender;
    const bool shown = IsPlayer(shownX) || k.player;
    if (shown) {
        ShowMainScreenLayers(false, true);
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kDebateStill, 0);
        Voice(47, k.o);
        Say(k.o, {k.o, kElder, fRuler}, k.town, 12164);
        Voice(95, shownX);
        Say(shownX, {shownX, k.o, fRuler}, k.town, 12165);
        MissionClose();
    }
    const int e = Debate(k.o, shownX, k.player);
    // Returning without End and before the rewards leaves the record in place, so the debate can
    // be held again.
    if (e < 0 || Leaving()) {
        // The game is being left: the action stays for a resumed day, the screen as it was.
        if (shown) {
            ShowMainScreenLayers(true, false);
            if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
        }
        return;
    }
    if (shown) {
        if (e == 0) {
            Voice(70, kElder);
            Say(kElder, {k.o, fRuler}, k.town, 12166);
        } else if (e == 1 && !defended) {
            Voice(90, kElder);
            Say(kElder, {y}, k.town, 12169);
            (void)PlaySe(kSeLost);
            Say(y, {y}, k.town, 12170);
        } else if (e == 1) {
            Voice(70, kElder);
            Say(kElder, {shownX, r}, k.town, 12167);
        } else {
            Voice(30, kElder);
            Say(kElder, {shownX, r}, k.town, 12168);
            (void)PlaySe(kSeLost);
            Say(y, {y}, k.town, 12171);
        }
        MissionClose();
        ShowMainScreenLayers(true, true);
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
    }
    // The player who speaks for the town's city hears how it went when he took no part.
    if (!IsPlayer(shownX) && !k.player && playerHolds) {
        const int cue = e == 0 ? 114 : e == 1 ? 116 : 113;
        const int message = e == 0 ? 12173 : e == 1 ? 12172 : 12174;
        Voice(cue, kMessengerBushou);
        Say(kMessengerBushou, {y, k.o, shownX}, k.town, message);
        MissionClose();
    }
    const int share = GetTownForceShare(k.town, k.force);
    // Worked out from the share before it changes: a win at 35 gains 65, while a loss, a draw or a
    // share above 100 gains 0. Renown and experience are still processed after a loss, but merit
    // and the share itself change only on a win.
    const int gain = e == 0 && share <= kFullShare ? kFullShare - share : 0;
    AddBushouMissionProgress(k.officer, e == 0 ? 1 : 0, gain);
    MarkAchieved(k);
    ChangeBushouRenownById(U(k.o), kDebateKind, gain, 0, 1, kNoWorkRenown, -1);
    if (e == 0) AddWorkMerit(k.officer, RewardPoints(gain, k.townId));
    GainBushouWorkExperienceById(U(k.o), kDebateKind, false, 0, 0, -1);
    if (e == 0) ChangeTownForceShare(k.town, k.force, gain, true, k.letter->id);
    End(k);
}
