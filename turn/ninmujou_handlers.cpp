// The mission letters' daily checks by letter kind.
#include "turn/ninmujou_handlers.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "data/town.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/diplomacy_checks.h"
#include "rules/history.h"
#include "rules/ninmujou_goal.h"
#include "rules/ninmujou_posts.h"
#include "rules/ninmujou_targets.h"
#include "rules/player.h"
#include "rules/diplomacy_lookups.h"
#include "rules/ninmujou_rules.h"
#include "rules/record_ids.h"
#include "rules/recruit_targets.h"
#include "rules/town.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/system/message_win.h"

namespace {

// RunOne turns away kinds from this number up before it indexes the handler table, so it has to
// match the table's size.
constexpr int kKindCount = 60;
constexpr std::uint8_t kFieldBattleScene = 2;
constexpr int kWithArmy = 4;
constexpr int kTwoOfficerAction = 2;
constexpr int kJourneyAction = 30;
constexpr int kSlots = 3;
// The text buffer is one byte larger than this, for the terminating zero.
constexpr int kHistoryTextBytes = 63;
// The position index up to which an officer counts as one of the force's own.
constexpr int kOwnForcePosition = 12;
constexpr int kTroopKindTexts = 714;
// The demand types of a kind 31 letter, held in its target word 2. They decide how word 3 is read:
// hundreds of gold, hundreds of food, or an officer id.
constexpr int kGoldDemand = 0;
constexpr int kFoodDemand = 1;
constexpr int kOfficerDemand = 2;
// The modes of the reinforcement request's city lists.
constexpr int kYouseiDefence = 0;
constexpr int kYouseiAttack = 1;

// The texts of a city letter that ends: the history entry and the message.
struct CityTexts {
    int history;
    int shown;
};
constexpr CityTexts kNaiseiTexts{10402, 13244};
constexpr CityTexts kKunrenTexts{10403, 13245};
constexpr CityTexts kJunsatsuTexts{10404, 13246};
constexpr int kMsgTargetJoinedUs = 13069;
constexpr int kMsgTargetGone = 13070;
constexpr int kMsgTownOurs = 13142;
constexpr int kMsgTownGone = 13143;
// The message numbers follow the kinds without a gap, so EndGaikouLetter computes them: kind 33
// shows 13144 + 33 - 30 = 13147.
constexpr int kMsgGaikouFirst = 13144;  // kinds 30-35 in order

CBushou* Holder(const CNinmujou& letter) { return FindBushou(letter.GetBushouId(0)); }

int HolderId(const CNinmujou& letter) { return letter.GetBushouId(0); }

bool BattleScreenUp() { return GetGameData().state.sceneMode == kFieldBattleScene; }

int MissionResult(const CBushou& officer) { return officer.missionValue[0]; }

// A first word of a diplomacy letter below -1 reads as -1.
int TargetForce(const CNinmujou& letter) { return ReadRecordId(std::max(letter.targetWord[0], std::int16_t{-1}), CForce::kCount); }

// Takes the letter from its holder; a null holder is accepted and nothing happens. With
// leaveAction he also leaves his action, but only if he is on a mission, and that is asked while
// he still holds the letter.
void Withdraw(CBushou* holder, bool leaveAction) {
    if (holder == nullptr) return;
    if (leaveAction && IsBushouOnMission(ReadOwnBushouId(holder))) LeaveBushouBehavior(holder, false, 0);
    SetBushouNinmujou(holder, -1, true, false, false);
}

void ShowAndClose(int messageId) {
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(messageId));
    win.CloseMessage(true);
}

// The city letters (kinds 0-2, 11, 12): ended when the city's value has reached its ceiling.
void EndCityLetter(const CNinmujou& letter, int city, const CityTexts& texts, const char* name) {
    CBushou* holder = Holder(letter);
    // The holder's id and whether he is the player are read before Withdraw takes the letter away,
    // because the texts below still need them.
    const int holderId = HolderId(letter);
    const bool player = holderId >= 0 && holderId == GetPlayerBushouId();
    // The holder keeps his current action here, unlike with the diplomacy, officer and town
    // letters, which pass true.
    Withdraw(holder, false);
    if (!player) return;
    CMessageManager& m = GetMessageManager();
    // The arguments are set again before each of the two texts, since the message manager is
    // shared and the calls in between may have used it. A null name leaves the string argument
    // unset.
    auto setArgs = [&m, holderId, city, name] {
        m.ClearArgs();
        m.SetBushouArg(holderId, 0);
        m.SetCityArg(city, 0);
        if (name != nullptr) m.SetStringArg(name, 0);
    };
    setArgs();
    char text[kHistoryTextBytes + 1] = {};
    (void)CopyBig5Text(text, sizeof text, GetMessage(texts.history), kHistoryTextBytes);
    int x = 0;
    int z = 0;
    GetCityMapPosition(city, &x, &z);
    (void)AddForceJishouEntry(GetGameData().GetDayCount(), GetBushouForceIdById(static_cast<std::uint32_t>(holderId)), text,
                              x, z);
    // During a field battle the history entry is still written, but the message window is left out
    // and not made up for later.
    if (BattleScreenUp()) return;
    setArgs();
    ShowAndClose(texts.shown);
}

bool InList(const std::vector<CBushou*>& list, int id) {
    return std::any_of(list.begin(), list.end(), [id](const CBushou* b) { return ReadOwnBushouId(b) == id; });
}

bool InList(const std::vector<CForce*>& list, int id) {
    return std::any_of(list.begin(), list.end(), [id](const CForce* f) { return ReadForceId(f->id) == id; });
}

// A diplomacy letter that can no longer be carried out.
void EndGaikouLetter(const CNinmujou& letter, int kind, int targetForce) {
    // The player is told before the withdrawal. Whether he is concerned can depend on his part in
    // the holder's action, and Withdraw may take the holder out of that action.
    if (IsNinmujouPlayerConcerned(letter)) {
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetBushouArg(HolderId(letter), 0);
        m.SetForceArg(targetForce, 0);
        ShowAndClose(kMsgGaikouFirst + kind - 30);
    }
    Withdraw(Holder(letter), true);
}

// Kinds 30-35: true when the letter goes on.
bool GaikouLetterHolds(const CNinmujou& letter, int kind, int ownForce, int targetForce) {
    // The list of possible targets is built afresh for the letter's kind, and the target force
    // must still be on it. Kinds 31 and 33 then check their own terms as well.
    std::vector<CForce*> targets;
    // Only kind 31 uses this word as a demand type; in kind 33 the same word is a city.
    const int demandType = letter.targetWord[2];
    switch (kind) {
        case 30: ListGaikouTargets30(targets, ownForce, true); break;
        case 31: ListGaikouTargets31(targets, ownForce, demandType, true); break;
        case 32: ListGaikouTargets32(targets, ownForce, true); break;
        case 33: ListGaikouTargets33(targets, ownForce, true); break;
        case 34: ListGaikouTargets34(targets, ownForce, true); break;
        default: ListGaikouTargets35(targets, ownForce, true); break;
    }
    // A target that does not read as a force ends the letter for each of the six kinds.
    if (targetForce < 0 || !InList(targets, targetForce)) return false;
    if (kind == 31) {
        // Gold and food are demanded in hundreds, so a word of 25 needs a total of at least 2500.
        // For an officer demand the same word is his id.
        const int amount = letter.targetWord[3];
        switch (demandType) {
            case kGoldDemand: return amount * 100 <= GetForceTotalGoldById(targetForce);
            case kFoodDemand: return amount * 100 <= GetForceTotalFoodById(targetForce);
            case kOfficerDemand: {
                // The demanded officer must exist and still be on the list drawn up for the target
                // force and the holder's own force.
                if (FindBushou(amount) == nullptr) return false;
                std::vector<CBushou*> officers;
                (void)ListGundanBushou(&officers, targetForce, ownForce);
                return InList(officers, amount);
            }
            // An unknown demand type has no further condition; being on the target list is enough.
            default: return true;
        }
    }
    if (kind == 33) {
        // The request's city for the target to attack, then the city of ours for it to defend:
        // each must still be one that the target could be asked to march on.
        const struct {
            int city;
            int mode;
        } asked[] = {{letter.targetWord[2], kYouseiAttack}, {letter.targetWord[3], kYouseiDefence}};
        for (const auto& a : asked) {
            // A word that names no city means that this half of the request was not made, so it is
            // skipped and does not end the letter.
            if (a.city < 0 || a.city >= CCity::kCount) continue;
            std::vector<CCity*> cities;
            std::array<int, CCity::kCount> reasons{};
            // The reasons array is only there because the call asks for it; the check looks at the
            // city list alone.
            ListYouseiTargetCities(cities, reasons, ownForce, targetForce, a.mode);
            if (std::none_of(cities.begin(), cities.end(), [&a](const CCity* c) { return ReadCityId(c->id) == a.city; }))
                return false;
        }
    }
    return true;
}

void CheckGaikou(SNinmujouContext& context, int kind) {
    const CNinmujou* letter = context.letter;
    const CBushou* holder = letter == nullptr ? nullptr : Holder(*letter);
    if (holder == nullptr) return;
    const int result = MissionResult(*holder);
    // With result 1 or 2 the letter is left as it is, even if the target force no longer
    // qualifies.
    if (result == 1 || result == 2) return;
    const int target = TargetForce(*letter);
    // The force is that of the holder as it is today, so a holder who has changed sides is judged
    // by his new force.
    if (!GaikouLetterHolds(*letter, kind, GetBushouForceId(holder), target)) EndGaikouLetter(*letter, kind, target);
}

std::array<NinmujouHandler, kKindCount> MakeHandlers() {
    // The braces set every entry to null, and kinds not assigned below stay that way; RunOne takes
    // a null entry as no check.
    std::array<NinmujouHandler, kKindCount> table{};
    table[0] = table[1] = table[2] = &CheckNaiseiNinmujou;
    table[11] = &CheckKunrenNinmujou;
    table[12] = &CheckJunsatsuNinmujou;
    table[21] = table[22] = table[23] = &CheckTargetBushouNinmujou;
    table[25] = &CheckKaijuuNinmujou;
    table[30] = &CheckGaikouNinmujou30;
    table[31] = &CheckGaikouNinmujou31;
    table[32] = &CheckGaikouNinmujou32;
    table[33] = &CheckGaikouNinmujou33;
    table[34] = &CheckGaikouNinmujou34;
    table[35] = &CheckGaikouNinmujou35;
    return table;
}

void RunOne(SNinmujouContext& context, CNinmujou& letter) {
    // The kind is tested before it is used as an index. Unused records are dropped first.
    if (!letter.IsValid() || letter.letterKind >= kKindCount) return;
    const NinmujouHandler handler = g_NinmujouHandlers[letter.letterKind];
    if (handler == nullptr) return;
    // The context holds the letter only while its handler runs and is cleared afterwards. The
    // handlers test for null, so a call between letters does nothing.
    context.letter = &letter;
    handler(context);
    context.letter = nullptr;
}

}  // namespace

// The size is written as a number here and in the header; MakeHandlers returns an array of
// kKindCount entries, so a differing count does not compile.
const std::array<NinmujouHandler, 60> g_NinmujouHandlers = MakeHandlers();

SNinmujouContext& GetNinmujouContext() {
    // One context serves every runner and lasts for the whole program.
    static SNinmujouContext context;
    return context;
}

void RunNinmujouHandlers() {
    RecordCall("RunNinmujouHandlers");
    SNinmujouContext& context = GetNinmujouContext();
    for (CNinmujou& letter : GetGameData().ninmujous) RunOne(context, letter);
}

void RunNinmujouHandler(int letterId) {
    // The range is tested before the call is recorded, so a refused id leaves no trace in the log.
    if (letterId < 0 || letterId >= CNinmujou::kCount) return;
    RecordCall("RunNinmujouHandler " + std::to_string(letterId));
    RunOne(GetNinmujouContext(), GetGameData().ninmujous[static_cast<std::size_t>(letterId)]);
}

void RunBushouNinmujouHandler(int officerId) {
    const CBushou* officer = FindBushou(officerId);
    // A stored letter number outside the records is turned into one that RunNinmujouHandler
    // refuses, so an officer without a letter needs no test here.
    if (officer != nullptr) RunNinmujouHandler(ReadRecordId(officer->ninmujouId, CNinmujou::kCount));
}

bool IsNinmujouPlayerConcerned(const CNinmujou& letter) {
    // The tests go from the issuer and his superior to the holder and last to the holder's
    // companions. Without a player officer the answer is false at once.
    const int player = GetPlayerBushouId();
    if (player < 0) return false;
    const int issuer = ReadBushouId(letter.letterWordB);
    if (issuer == player || (issuer >= 0 && GetBushouSuperiorId(issuer, false) == player)) return true;
    const int holder = HolderId(letter);
    if (holder < 0) return false;
    if (holder == player) return true;
    // Companions count only while the holder is on the mission. In any other action the player's
    // presence does not make the letter his concern.
    if (!IsBushouOnMission(holder)) return false;
    const int action = ReadRecordId(FindBushou(holder)->behaviorId, CBushouBehavior::kCount);
    if (action < 0) return false;
    const CBushouBehavior& record = GetGameData().bushouBehaviors[static_cast<std::size_t>(action)];
    for (int n = 0; n < kSlots; ++n) {
        const int participant = record.GetBushouId(n);
        // The participants are read from the front, and the first empty slot ends the search.
        if (participant < 0) break;
        if (participant == player) return true;
    }
    return false;
}

void CheckNaiseiNinmujou(SNinmujouContext& context) {
    const CNinmujou* letter = context.letter;
    // An achieved letter is left alone, even though the city may now stand at its ceiling because
    // of it.
    if (letter == nullptr || IsNinmujouAchievedById(letter->id)) return;
    const int kind = letter->letterKind;
    const int city = ReadRecordId(letter->targetWord[1], CCity::kCount);
    if (city < 0) return;
    const int ceiling = kind == 0   ? GetCityShougyouLimitById(city)
                        : kind == 1 ? GetCityNougyouLimitById(city)
                                    : GetCityBunkaLimitById(city);
    // The letter ends when no room is left: with a ceiling of 500 it goes on at 499 and ends at
    // 500 or above.
    if (ceiling - GetCityNaiseiValueById(city, kind) > 0) return;
    EndCityLetter(*letter, city, kNaiseiTexts, GetNinmuName(kind));
}

void CheckKunrenNinmujou(SNinmujouContext& context) {
    const CNinmujou* letter = context.letter;
    if (letter == nullptr || IsNinmujouAchievedById(letter->id)) return;
    const int troop = letter->targetWord[0];
    const int city = ReadRecordId(letter->targetWord[1], CCity::kCount);
    // Only troop kinds 0 to 2 are accepted. The number also selects the name below, where troop 2
    // gives text 716.
    if (city < 0 || troop < 0 || troop > 2) return;
    if (GetCityJukurenById(city, troop) < GetCityJukurenLimitById(city, troop)) return;
    EndCityLetter(*letter, city, kKunrenTexts, GetLimitedSystemText(kTroopKindTexts + troop));
}

void CheckJunsatsuNinmujou(SNinmujouContext& context) {
    const CNinmujou* letter = context.letter;
    if (letter == nullptr || IsNinmujouAchievedById(letter->id)) return;
    const int city = ReadRecordId(letter->targetWord[1], CCity::kCount);
    if (city < 0 || GetCityMinshinById(city) < GetCityMinshinLimitById(city)) return;
    // This letter's texts get the officer and the city only, hence the null name.
    EndCityLetter(*letter, city, kJunsatsuTexts, nullptr);
}

void CheckTargetBushouNinmujou(SNinmujouContext& context) {
    const CNinmujou* letter = context.letter;
    CBushou* holder = letter == nullptr ? nullptr : Holder(*letter);
    if (holder == nullptr) return;
    const int kind = letter->letterKind;
    const int targetId = ReadBushouId(letter->targetWord[0]);
    const int issuer = ReadBushouId(letter->letterWordB);
    const bool achieved = IsNinmujouAchievedById(letter->id);
    const int result = MissionResult(*holder);
    // Whether the target is still in the issuer's reach, asked of the reach itself: every letter
    // of these kinds asks it every day.
    bool goesOn = false;
    // Kind 23 asks for the reach with the last argument true and adds two conditions: the target
    // must not be with an army or on an action of kind 30. Kinds 21 and 22 ask for the reach
    // alone.
    if (kind == 23) {
        // An achieved letter is spared only with certain results, 2 or 3 here and 1 for the other
        // two kinds. With any other result the check goes on.
        if (achieved && (result == 2 || result == 3)) return;
        const CBushou* target = FindBushou(targetId);
        goesOn = target != nullptr && IsTouyouTarget(issuer, false, targetId, true) && target->locationKind != kWithArmy;
        if (goesOn) {
            const int action = ReadRecordId(target->behaviorId, CBushouBehavior::kCount);
            // A target without an action stays available.
            goesOn = action < 0 || GetGameData().bushouBehaviors[static_cast<std::size_t>(action)].kind != kJourneyAction;
        }
    } else {
        if (achieved && result == 1) return;
        goesOn = IsTouyouTarget(issuer, false, targetId, false);
    }
    if (goesOn) return;
    if (IsNinmujouPlayerConcerned(*letter)) {
        const CBushou* target = FindBushou(targetId);
        // Both conditions are needed to say that the target joined the holder's force: a position
        // index of 12 or less, and the same force. A target that cannot be found counts as gone.
        const bool ours = target != nullptr && GetBushouPositionIndex(target) <= kOwnForcePosition &&
                          GetBushouForceId(target) == GetBushouForceId(holder);
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetBushouArg(HolderId(*letter), 0);
        m.SetBushouArg(targetId, 1);
        ShowAndClose(ours ? kMsgTargetJoinedUs : kMsgTargetGone);
    }
    Withdraw(holder, true);
    // If the holder still has location kind 2 after the withdrawal, it is set back to 0 here.
    if (holder->locationKind == kTwoOfficerAction) holder->locationKind = 0;
}

void CheckKaijuuNinmujou(SNinmujouContext& context) {
    const CNinmujou* letter = context.letter;
    CBushou* holder = letter == nullptr ? nullptr : Holder(*letter);
    if (holder == nullptr || IsNinmujouAchievedById(letter->id)) return;
    const int townId = ReadRecordId(letter->targetWord[0], CTown::kCount);
    std::vector<CCity*> cities;
    // The letter gives the cities, and these give the towns that can still be chosen. The letter
    // goes on only while its town is among them, so an unreadable town id ends it.
    ListNinmujouCities(cities, letter->id);
    std::vector<CTown*> towns;
    ListKaijuuTargets(towns, cities, true);
    const bool listed =
        townId >= 0 && std::any_of(towns.begin(), towns.end(), [townId](const CTown* t) { return t->id == townId; });
    if (listed) return;
    if (IsNinmujouPlayerConcerned(*letter)) {
        const CTown* town = townId < 0 ? nullptr : &GetGameData().towns[static_cast<std::size_t>(townId)];
        // The town's force decides only which message is shown; the letter is withdrawn either
        // way.
        const bool ours = town != nullptr && GetTownForceIdById(townId) == GetBushouForceId(holder);
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetBushouArg(HolderId(*letter), 0);
        // Without a town the place argument is -1.
        m.SetPlaceArgAt(town != nullptr ? GetTownPlace(town) : -1, 0);
        ShowAndClose(ours ? kMsgTownOurs : kMsgTownGone);
    }
    Withdraw(holder, true);
}

// The table calls each handler with the context alone, so these six wrappers supply the kind,
// which selects the target list and the message.
void CheckGaikouNinmujou30(SNinmujouContext& context) { CheckGaikou(context, 30); }
void CheckGaikouNinmujou31(SNinmujouContext& context) { CheckGaikou(context, 31); }
void CheckGaikouNinmujou32(SNinmujouContext& context) { CheckGaikou(context, 32); }
void CheckGaikouNinmujou33(SNinmujouContext& context) { CheckGaikou(context, 33); }
void CheckGaikouNinmujou34(SNinmujouContext& context) { CheckGaikou(context, 34); }
void CheckGaikouNinmujou35(SNinmujouContext& context) { CheckGaikou(context, 35); }
