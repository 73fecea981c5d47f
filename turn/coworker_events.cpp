/*
 * Gathers the officers whose works are near their end into one list for each kind of work, then
 * looks for pairs in the same city and rolls for a joint effort or a friendship. The lists stay
 * sorted by home city, because the partner search and the skipping treat neighbours with equal
 * cityId as one group. Joint work runs first; an event writes a mark into both works, and
 * DropCoworkerCitiesWithEvent then removes that city from the list, so the friendship step passes
 * it by. As the mark lives in the game's action records, it also holds on later days.
 */
#include "turn/coworker_events.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/city.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "app/call_log.h"
#include "app/frame_services.h"
#include "command/main_screen_layers.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_lookups.h"
#include "rules/city_values.h"
#include "rules/history.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/columns/city_columns.h"
#include "text/message_manager.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kKinds = 5;
constexpr int kCoworkerBarracks = 4;
constexpr int kLastDays = 15;
constexpr int kMaxBonus = 10;
constexpr int kJointIntimacy = 50;
constexpr int kPlayerRelations = 1000;
constexpr int kHistoryTextBytes = 63;
constexpr int kStill = 13;
constexpr int kVoiceCoworker = 125;
constexpr int kFaceSlotOther = 2;
// What matters to this code is that a mark is not 0, since 0 stands for a work without an event.
constexpr int kMarkOurs = 1;
constexpr int kMarkFriends = 2;
constexpr int kMarkOther = 3;

// The texts of one kind of event: the player's words, the co-worker's, the plain summary, the
// history entry and the sound.
struct SEventTexts {
    int playerSays;
    int otherSays;
    int summary;
    int history;
    int sound;
};
constexpr SEventTexts kJointTexts{12551, 12552, 12553, 12555, 8};
constexpr SEventTexts kFriendTexts{12556, 12557, 12558, 12560, 7};

// Null for a null officer as well as for one without a valid action, so a result that is not null
// also proves that the officer exists.
CBushouBehavior* ActionOf(const CBushou* officer) {
    if (officer == nullptr) return nullptr;
    const int id = ReadRecordId(officer->behaviorId, CBushouBehavior::kCount);
    return id < 0 ? nullptr : &GetGameData().bushouBehaviors[static_cast<std::size_t>(id)];
}

int IdOf(const CBushou* officer) { return ReadOwnBushouId(officer); }

// The troop kind a barracks letter trains: its target when 0-2, else spear.
int TroopKindOf(const CBushou& officer) {
    const int letter = ReadRecordId(officer.ninmujouId, CNinmujou::kCount);
    if (letter < 0) return 0;
    const int t = GetGameData().ninmujous[static_cast<std::size_t>(letter)].GetTargetWord(1);
    return t >= 0 && t <= 2 ? t : 0;
}

// The room below the work's ceiling in the officer's home city, as a bonus of at most 10.
int Bonus(const CBushou& a, int kind) {
    const int city = a.cityId;
    int room = 0;
    switch (kind) {
    case 0: room = GetCityShougyouLimitById(city) - GetCityShougyouById(city); break;
    case 1: room = GetCityNougyouLimitById(city) - GetCityNougyouById(city); break;
    case 2: room = GetCityBunkaLimitById(city) - GetCityBunkaById(city); break;
    case 3: room = GetCityMinshinLimitById(city) - GetCityMinshinById(city); break;
    default: {
        const int t = TroopKindOf(a);
        room = GetCityJukurenLimitById(city, t) - GetCityJukurenById(city, t);
        break;
    }
    }
    // With a limit of 500 and a value of 494 the bonus is 6, which lands exactly on the limit;
    // with a value of 450 it is 10. A value at its limit gives 0, which the caller takes as
    // nothing to do.
    return room >= 0 && room <= 9 ? room : kMaxBonus;
}

void AddBonus(CCity& city, int kind, int troopKind, int bonus) {
    switch (kind) {
    case 0: (void)city.AddShougyou(bonus); break;
    case 1: (void)city.AddNougyou(bonus); break;
    case 2: (void)city.AddBunka(bonus); break;
    case 3: (void)city.AddMinshin(bonus); break;
    default:
        if (troopKind == 0) (void)city.AddYariJukuren(bonus);
        else if (troopKind == 1) (void)city.AddKibaJukuren(bonus);
        else (void)city.AddYumiJukuren(bonus);
        break;
    }
}

// The stat label of the work: the city list's column header.
const char* StatLabel(int kind, int troopKind) {
    static constexpr int kHeaders[] = {30, 32, 34, 28};
    // The table covers kinds 0 to 3 only, so the barracks must take the other branch: columns 36
    // to 38 for troop kinds 0 to 2.
    return GetCityColumnHeader(kind < kCoworkerBarracks ? kHeaders[kind] : 36 + troopKind);
}

bool CanVisitBothWays(int a, int b) {
    // Required as an output by the check but not used: only the yes or no counts here.
    int reason = -1;
    return CanVisitBushou(&reason, a, b) && CanVisitBushou(&reason, b, a);
}

// The first later officer of A's city group who may be his partner by the test.
template <class Test>
CBushou* FindPartner(const std::vector<CBushou*>& list, std::size_t at, Test test) {
    const CBushou* a = list[at];
    // Looks only forward, because earlier officers of the group have already had their own turn as
    // A. The scan ends at the first other city, which is why the list must be sorted.
    for (std::size_t j = at + 1; j < list.size() && list[j]->cityId == a->cityId; ++j) {
        CBushou* b = list[j];
        const int idB = IdOf(b);
        // The id must lie within 0 to 999 before KnowsBushou is asked. Acquaintance is tested from
        // A's side only, while the visit must be possible both ways.
        if (idB < 0 || idB >= kPlayerRelations || !a->KnowsBushou(idB)) continue;
        if (!CanVisitBothWays(IdOf(a), idB)) continue;
        if (test(*b)) return b;
    }
    return nullptr;
}

// Past the rest of the city group that begins at position at.
std::size_t SkipGroup(const std::vector<CBushou*>& list, std::size_t at) {
    std::size_t next = at + 1;
    while (next < list.size() && list[next]->cityId == list[at]->cityId) ++next;
    return next;
}

bool PlayerIssuedOrOversees(const CBushou* officer, int player) {
    const int letter = ReadRecordId(officer->ninmujouId, CNinmujou::kCount);
    if (letter < 0) return false;
    const int issuer = ReadBushouId(GetGameData().ninmujous[static_cast<std::size_t>(letter)].letterWordB);
    // True when the player gave the order himself or is the direct superior of the officer who
    // did.
    return issuer >= 0 && (issuer == player || GetBushouSuperiorId(issuer, false) == player);
}

// Wider than PlayerPair: a history entry is also written for two other officers when the player
// stands behind one of their works, though no scene is shown for them.
bool HistoryConcernsPlayer(const CBushou* a, const CBushou* b) {
    const int player = GetPlayerBushouId();
    if (player < 0) return false;
    if (IdOf(a) == player || IdOf(b) == player) return true;
    return PlayerIssuedOrOversees(a, player) || PlayerIssuedOrOversees(b, player);
}

int MarkFor(const CBushou* a, int ours) {
    return GetBushouForceIdById(static_cast<std::uint32_t>(IdOf(a))) != GetPlayerForceId() ? kMarkOther : ours;
}

// The scene when the player's officer P is one of the two, Q the other; the summary's arguments
// are set by the caller's hook.
template <class SummaryArgs>
void ShowPlayerEvent(int p, int q, const SEventTexts& texts, SummaryArgs summaryArgs) {
    ShowMainScreenLayers(false, true);
    SwitchStillBackground(kStill, nullptr);
    CMessageManager& m = GetMessageManager();
    CMessageWin& win = GetMessageWin();
    m.ClearArgs();
    m.SetBushouArg(p, 0);
    win.ShowSpeakerMessage(p, GetMessage(texts.playerSays));
    (void)PlayOfficerVoice(kVoiceCoworker, q, p, nullptr);
    m.ClearArgs();
    m.SetBushouArg(q, 0);
    m.SetBushouArg(p, 1);
    win.ShowSpeakerMessage(q, GetMessage(texts.otherSays), kFaceSlotOther);
    win.CloseMessage(true);
    // Once the player has asked to quit the sound is skipped, but the rest still runs so that the
    // screen is restored.
    if (!frame_services::IsQuitRequested()) (void)PlaySe(texts.sound, 1.0f);
    m.ClearArgs();
    m.SetBushouArg(q, 0);
    m.SetBushouArg(p, 1);
    // Runs after the clearing and before the summary is fetched, so the caller's values add to the
    // two officers in slots 0 and 1.
    summaryArgs(m);
    win.ShowMessage(GetMessage(texts.summary));
    win.CloseMessage(true);
    ShowMainScreenLayers(true, true);
    SwitchStillBackground(-1, nullptr);
}

void AddHistory(const CBushou* a, int messageId) {
    // One byte more than the copy limit leaves room for the terminator. The caller must have set
    // the message arguments, since the text is fetched here.
    char text[kHistoryTextBytes + 1] = {};
    (void)CopyBig5Text(text, sizeof text, GetMessage(messageId), kHistoryTextBytes);
    int x = 0;
    int z = 0;
    GetCityMapPosition(a->GetPresentCityId(), &x, &z);
    (void)AddBushouJishouEntry(GetGameData().GetDayCount(), IdOf(a), text, x, z);
}

// Both works get the mark, so either officer alone is enough to rule out his city for this kind of
// work.
void Mark(CBushou* a, CBushou* b, int mark) {
    for (CBushou* o : {a, b})
        if (CBushouBehavior* action = ActionOf(o); action != nullptr) action->paramWord[0] = static_cast<std::int16_t>(mark);
}

// The player's officer among the two: P his, Q the other's id; -1 when neither.
struct SPair {
    int p = -1;
    int q = -1;
};
// Callers test p for 0 or more. A missing player is caught first, so that -1 can't match an
// officer without a valid id.
SPair PlayerPair(const CBushou* a, const CBushou* b) {
    const int player = GetPlayerBushouId();
    if (player < 0) return {};
    if (IdOf(a) == player) return {player, IdOf(b)};
    if (IdOf(b) == player) return {player, IdOf(a)};
    return {};
}

}  // namespace

void RunCoworkerEvents() {
    RecordCall("RunCoworkerEvents");
    SCoworkerLists lists;
    CollectCoworkers(lists);
    // All joint work comes before any friendship, and each call shortens the same lists that the
    // second loop reads.
    for (int k = 0; k < kKinds; ++k) RunCoworkerJointWork(lists.lists[static_cast<std::size_t>(k)], k);
    for (auto& list : lists.lists) RunCoworkerFriendship(list, 15);
}

void CollectCoworkers(SCoworkerLists& lists) {
    for (auto& list : lists.lists) list.clear();
    CGame& game = GetGameData();
    const int today = game.GetDayCount();
    for (int id = 0; id < static_cast<int>(game.bushous.size()); ++id) {
        CBushou* officer = FindBushou(id);
        const CBushouBehavior* action = ActionOf(officer);
        // Only the officer named first in the action counts as its leader, so other participants
        // of the same work are not listed again.
        if (action == nullptr || action->GetBushouId(0) != id || action->kind >= kKinds) continue;
        if (ReadRecordId(officer->ninmujouId, CNinmujou::kCount) < 0) continue;
        // Home and present city must agree, so a shared cityId later also means that the two are
        // in the same place.
        if (officer->cityId != officer->presentCityId) continue;
        const int left = action->dueDay - today;
        // A work due today has 0 days left and still counts; one with 16 days left does not yet.
        if (left < 0 || left > kLastDays) continue;
        lists.lists[action->kind].push_back(officer);
    }
    for (auto& list : lists.lists) {
        // Officers were added by rising id, and the stable sort keeps that order within a city. It
        // decides who is tried first as A.
        std::stable_sort(list.begin(), list.end(),
                         [](const CBushou* x, const CBushou* y) { return x->cityId < y->cityId; });
        DropCoworkerCitiesWithEvent(list);
    }
}

void DropCoworkerCitiesWithEvent(std::vector<CBushou*>& list) {
    // Must come first, because the test for marks below reads the action without checking for
    // null.
    std::erase_if(list, [](const CBushou* o) { return ActionOf(o) == nullptr; });
    std::vector<CBushou*> kept;
    for (std::size_t i = 0; i < list.size();) {
        const std::size_t end = SkipGroup(list, i);
        const bool marked = std::any_of(list.begin() + static_cast<std::ptrdiff_t>(i),
                                        list.begin() + static_cast<std::ptrdiff_t>(end),
                                        [](const CBushou* o) { return ActionOf(o)->paramWord[0] != 0; });
        // A city group is kept or dropped whole: with three officers and one mark, all three go.
        if (!marked) kept.insert(kept.end(), list.begin() + static_cast<std::ptrdiff_t>(i),
                                 list.begin() + static_cast<std::ptrdiff_t>(end));
        i = end;
    }
    list.swap(kept);
}

void RunCoworkerJointWork(std::vector<CBushou*>& list, int kind) {
    for (std::size_t i = 0; i < list.size();) {
        CBushou* a = list[i];
        const int bonus = Bonus(*a, kind);
        // For kinds 0 to 3 the value belongs to the city, so no one else in the group could raise
        // it either and the group is skipped. In the barracks the troop kind depends on each
        // officer's own letter, so the next one may still have room.
        if (bonus == 0) {
            i = kind < kCoworkerBarracks ? SkipGroup(list, i) : i + 1;
            continue;
        }
        const int idA = IdOf(a);
        CBushou* b = FindPartner(list, i, [a](const CBushou& o) { return a->GetIntimacy(IdOf(&o)) >= kJointIntimacy; });
        // The partner needs an intimacy of at least 50, so the chance starts at 40 in 1000; an
        // intimacy of 60 gives 60 * 80 / 100 = 48. No roll is made without a partner.
        if (b == nullptr || SeededRandom(1000, 1, idA, 0, 0, 0, 0) >= a->GetIntimacy(IdOf(b)) * 80 / 100) {
            ++i;
            continue;
        }
        const int troopKind = TroopKindOf(*a);
        const char* label = StatLabel(kind, troopKind);
        int mark = MarkFor(a, kMarkOurs);
        if (const SPair pair = PlayerPair(a, b); pair.p >= 0) {
            const int city = a->cityId;
            ShowPlayerEvent(pair.p, pair.q, kJointTexts, [city, label, bonus](CMessageManager& m) {
                m.SetPlaceArg(city);
                m.SetStringArg(label, 0);
                m.SetNumberArg(bonus, 0);
            });
            // An event already shown to the player gets the same mark as one of another force.
            mark = kMarkOther;
        }
        if (HistoryConcernsPlayer(a, b)) {
            CMessageManager& m = GetMessageManager();
            m.ClearArgs();
            m.SetBushouArg(idA, 0);
            m.SetBushouArg(IdOf(b), 1);
            m.SetStringArg(label, 0);
            AddHistory(a, kJointTexts.history);
        }
        if (CCity* city = FindCity(a->cityId); city != nullptr) AddBonus(*city, kind, troopKind, bonus);
        Mark(a, b, mark);
        // One event uses up the city for this kind of work, so the remaining officers of the group
        // are not tried.
        i = SkipGroup(list, i);
    }
    DropCoworkerCitiesWithEvent(list);
}

void RunCoworkerFriendship(std::vector<CBushou*>& list, int divisor) {
    // The divisor of 15 gives 500 / 15 = 33, a chance of 33 in 1000. A divisor below 1 is raised
    // to 1, which avoids dividing by zero.
    const int chance = 500 / std::max(divisor, 1);
    for (std::size_t i = 0; i < list.size();) {
        CBushou* a = list[i];
        const int idA = IdOf(a);
        CBushou* b = FindPartner(list, i, [a, idA](const CBushou& o) {
            // Each must hold the other below his own relation factor. If one side has already
            // reached it, the pair is passed over and the search goes on.
            return a->GetIntimacy(IdOf(&o)) < GetRelationFactor(a, &o) && o.GetIntimacy(idA) < GetRelationFactor(&o, a);
        });
        // The 1 after the officer's id sets this roll apart from the one for joint work, which
        // passes 0 there.
        if (b == nullptr || SeededRandom(1000, 1, idA, 1, 0, 0, 0) >= chance) {
            ++i;
            continue;
        }
        int mark = MarkFor(a, kMarkFriends);
        if (const SPair pair = PlayerPair(a, b); pair.p >= 0) {
            ShowPlayerEvent(pair.p, pair.q, kFriendTexts, [](CMessageManager&) {});
            mark = kMarkOther;
        }
        if (HistoryConcernsPlayer(a, b)) {
            CMessageManager& m = GetMessageManager();
            m.ClearArgs();
            m.SetBushouArg(idA, 0);
            m.SetBushouArg(IdOf(b), 1);
            m.SetPlaceArg(a->GetPresentCityId());
            AddHistory(a, kFriendTexts.history);
        }
        ChangeBushouIntimacy(a, b, 1, true, true, 1, 0, true);
        Mark(a, b, mark);
        i = SkipGroup(list, i);
    }
    DropCoworkerCitiesWithEvent(list);
}
