/*
 * Raises rulers in court rank by at most one promotion per step. ProcessRulerRanks first surveys
 * all forces into an SRun, then goes through them again, letting ChooseRank pick a rank from that
 * survey and Promote carry it out. Promote runs the scenes, stores the rank, hands out the state
 * title and renown, and writes the history entry and the announcement. Whether a sovereign reigned
 * is fixed before the first promotion, so one that sets him aside does not change how later ones
 * in the same step are judged. The list of held ranks does grow as the step goes on.
 */
#include "turn/ruler_ranks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "command/main_screen_layers.h"
#include "data/game.h"
#include "data/kao_set_change.h"
#include "events/story/event_manager.h"
#include "lists/kingdom_list.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/force_members.h"
#include "rules/history.h"
#include "rules/list_sort.h"
#include "rules/month_history.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "setup/hero_story.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "turn/history_figures.h"
#include "ui/system/message_win.h"
#include "ui/system/still_bg_win_mgr.h"

namespace {

constexpr int kRanks = CRank::kCount;
constexpr int kSupreme = 0;
constexpr int kRank1 = 1;
constexpr int kRank2 = 2;
constexpr int kRankStrong = 56;
constexpr int kRankFlagged = 69;
constexpr int kLevelBeforeTwo = 9;
constexpr int kStrongTroops = 100000;
constexpr int kTitleSovereign = 36;
constexpr int kLastFreeTitle = 34;
constexpr int kRankFieldBattle = 2;
constexpr int kValueCap = 20000;
constexpr int kBonusCap = 10;
constexpr int kSupremeCountMax = 2;
constexpr int kSupremeRenown = 1000;
constexpr int kGaugeFloor = 100;
constexpr int kFaceSetLimit = 1200;
constexpr int kFallbackSpeaker = 970;
constexpr int kFallbackSecond = 975;
constexpr std::uint32_t kFlagBit0 = 1;

constexpr int kSceneSupreme = 62;
constexpr int kSceneSupremeGentle = 164;
constexpr int kSceneSupremeHarsh = 165;
constexpr int kSceneRivalLine = 166;
constexpr int kSceneNewLine = 167;
constexpr int kSceneNearSovereign = 61;
constexpr int kScenePromoted = 161;
constexpr int kSceneRank1 = 162;
constexpr int kSceneRisen = 163;

constexpr std::uint32_t kEntryUnderSovereign = 10387;
constexpr std::uint32_t kEntryRisen = 10388;
constexpr std::uint32_t kMsgChooseTitle = 10389;
constexpr std::uint32_t kEntrySupremeFree = 10390;
constexpr std::uint32_t kEntrySupremeOverSovereign = 10391;

// Kinds of a promotion: 0 a ruler sets the sovereign aside, 1 a rank under the sovereign, 2 no
// sovereign reigns.
constexpr int kKindOverthrow = 0;
constexpr int kKindUnder = 1;
constexpr int kKindFree = 2;

const CRank& RankAt(int r) { return GetGameData().ranks[static_cast<std::size_t>(r)]; }
// Levels are capped at kLevelMax, so the comparisons in ChooseRank never see a higher one.
int Level(int r) { return std::min(RankAt(r).GetLevel2(), static_cast<int>(CRank::kLevelMax)); }
int Threshold(int r) { return RankAt(r).valueB; }
int ReadRank(int stored) { return stored >= 0 && stored < kRanks ? stored : -1; }
// A code above 4 reads as -1, which also passes the "at most 1" test in SupremeScene.
int RankFirstValuation(const CBushou& o) { return o.reputeCode[0] <= 4 ? o.reputeCode[0] : -1; }

// The announcement of the kind and rank (0 none).
std::uint32_t AnnouncementOf(int kind, int n) {
    const int category = RankAt(n).rankKind;
    // Setting the sovereign aside comes only with the supreme rank, so any other rank of this kind
    // has no message.
    if (kind == kKindOverthrow) return n == kSupreme ? 10393 : 0;
    if (n == kSupreme) return kind == kKindFree ? 10392 : 0;
    const bool under = kind == kKindUnder;
    if (n == kRank1 || n == kRank2) return under ? 10394 : 10397;
    switch (category) {
        case 1: return under ? 10395 : 10398;
        case 2: return under ? 10396 : 10399;
        case 3: return under ? 10400 : 10401;
        default: return 0;
    }
}

// The officers serving in the force's cities, the ruler left out.
std::vector<CBushou*> SpeakersOf(const CForce& force, const CBushou* ruler) {
    // The list follows the order of the cities and their officer lists; FirstBy puts it in order,
    // so callers need not sort it.
    std::vector<CCity*> cities;
    (void)ListForceCities(&force, &cities);
    std::vector<CBushou*> out;
    for (const CCity* city : cities)
        for (const std::uint16_t id : city->officerLists[CCity::kServingOfficers])
            if (CBushou* o = FindBushou(ReadBushouId(id)); o != nullptr && o != ruler) out.push_back(o);
    return out;
}

// The first of the list by the key (lower first), then by the lower id; the fallback when empty.
template <typename Key>
int FirstBy(std::vector<CBushou*> list, Key key, int fallback) {
    if (list.empty()) return fallback;
    // The list is a copy, so sorting leaves the caller's vector as it was. Ties on the key go to
    // the lower id, which makes the choice the same whatever order the officers came in.
    SortRecordList(list, [&key](const CBushou* a, const CBushou* b) {
        const auto ka = key(*a);
        const auto kb = key(*b);
        if (ka != kb) return ka < kb;
        return a->id < b->id;
    });
    return ReadOwnBushouId(list.front());
}

// Gives the position of the officer's post in the list, or the list's length when it is not there.
// With {1, 2}, post 1 gives 0, post 2 gives 1 and any other post 2, so officers without a listed
// post sort last.
int PostOrder(const CBushou& o, std::initializer_list<int> posts) {
    int n = 0;
    for (const int p : posts) {
        if (ReadBushouPost(&o) == p) return n;
        ++n;
    }
    return n;
}

// An earlier start of service sorts first; years outside -400 to 300 count as the nearer bound.
int Standing(const CBushou& o) { return std::clamp<int>(o.serviceStartYear, -400, 300); }

// The seal counts for the ruler when it lies in a city of his force or when he owns it himself. A
// seal index outside the item table means nobody has it.
bool HasSeal(const CForce& force, const CBushou& ruler) {
    const int seal = GetHistoryFigures().sealItem;
    if (seal < 0 || seal >= CItem::kCount) return false;
    const CItem& item = GetGameData().items[static_cast<std::size_t>(seal)];
    const int city = ReadCityId(item.holderPlace);
    if (city >= 0 && GetCityForceIdById(city) == force.id) return true;
    return item.GetOwnerId() >= 0 && item.GetOwnerId() == ReadOwnBushouId(&ruler);
}

// What the survey found, shared by the promotions of one step. Only held changes after the survey.
// changed is indexed by force id, so ids from CForce::kCount up must be turned away before it is
// read or written.
struct SRun {
    std::vector<bool> changed = std::vector<bool>(CForce::kCount, false);
    int supremeCount = 0;
    std::vector<int> held;
    bool sovereign = false;  // a sovereign reigned when the step began
};

// The rank the rules give the ruler now; -1 for none.
int ChooseRank(const CForce& f, const CBushou& r, const std::vector<CCity*>& cities, const SRun& run) {
    const int rank = ReadRank(r.rankId);
    const int influence = r.intimacyTotal;
    const bool flagged = std::any_of(cities.begin(), cities.end(), [](const CCity* c) { return c->specialFlag != 0; });
    // The one way in for a ruler without a rank: a city of his with specialFlag set gives rank 69.
    // It also lifts a ruler whose level is below that of rank 69.
    if ((rank < 0 || Level(rank) < Level(kRankFlagged)) && flagged) return kRankFlagged;
    if (rank < 0) return -1;
    // This step depends on troops alone, not influence: rank 69 becomes 56 once the force's cities
    // hold 100000.
    if (rank == kRankFlagged && Level(kRankFlagged) < Level(kRankStrong) && SumCityListTotalTroops(cities, false) >= kStrongTroops)
        return kRankStrong;
    if (rank == kRank2 && influence >= Threshold(kRank1)) return kRank1;
    // Ranks 1 and 2 are reached only by these two lines; the table search below leaves them out. A
    // level 9 ruler first becomes rank 2, and a later step can make him rank 1.
    if (Level(rank) == kLevelBeforeTwo && rank != kRank1 && rank != kRank2 && influence >= Threshold(kRank2)) return kRank2;
    // Below the level of rank 56 influence alone brings nothing; only the rules above can raise
    // such a ruler.
    if (Level(rank) < Level(kRankStrong)) return -1;
    const SHistoryFigures& h = GetHistoryFigures();
    int first = -1;
    for (int c = 0; c < kRanks; ++c) {
        // Candidates lie exactly one level up and within his influence, so no level is skipped
        // however large the influence.
        if (c == kRank1 || c == kRank2 || Level(c) != Level(rank) + 1 || Threshold(c) > influence) continue;
        if (c == kSupreme) {
            // While a sovereign reigns, the supreme rank needs the seal and a ruler not listed as
            // loyal to him. In either case it is closed once the survey has counted three supreme
            // rulers.
            if (run.sovereign && !HasSeal(f, r)) continue;
            if (run.supremeCount > kSupremeCountMax) continue;
            if (run.sovereign && IsHistoryFigure(h.loyalToSovereign, ReadOwnBushouId(&r))) continue;
        }
        // A rank nobody holds is preferred, and the first fitting one is kept as a fallback. If
        // ranks 20 and 21 both fit and 20 is held, 21 is returned; if both are held, 20 is, so
        // ranks can be shared.
        if (first < 0) first = c;
        if (std::find(run.held.begin(), run.held.end(), c) == run.held.end()) return c;
    }
    return first;
}

// Fills the event slots from 0 up in the order given, so the order of the list decides which
// officer a scene finds in each slot.
void SetSlots(std::initializer_list<int> officers) {
    int n = 0;
    for (const int o : officers) SetEventContextSlot(n++, o);
}

// Must run before Promote clears specialOfficerId, because the reigning sovereign goes into slot
// 3. Slot 0 takes the ruler, 1 and 2 the two speakers.
void SupremeScene(const CForce& f, const CBushou& r, int kind) {
    const SHistoryFigures& h = GetHistoryFigures();
    const std::vector<CBushou*> speakers = SpeakersOf(f, &r);
    struct Key1 {
        int post, kaikyuu, ability;
        bool operator!=(const Key1& o) const { return post != o.post || kaikyuu != o.kaikyuu || ability != o.ability; }
        bool operator<(const Key1& o) const {
            if (post != o.post) return post < o.post;
            if (kaikyuu != o.kaikyuu) return kaikyuu < o.kaikyuu;
            return ability < o.ability;
        }
    };
    // The ability is negated so that the stronger officer comes first when post and kaikyuu are
    // equal.
    const int s1 = FirstBy(speakers, [](const CBushou& o) {
        return Key1{PostOrder(o, {1, 2}), GetBushouKaikyuu(&o), -GetBushouEffectiveAbility(&o, 3, true)};
    }, kFallbackSpeaker);
    // The first speaker is taken out before the second is chosen, so one officer never fills both
    // slots.
    std::vector<CBushou*> others;
    for (CBushou* o : speakers)
        if (ReadOwnBushouId(o) != s1) others.push_back(o);
    const int s2 = FirstBy(others, [](const CBushou& o) {
        return Key1{PostOrder(o, {3}), GetBushouKaikyuu(&o), -GetBushouEffectiveAbility(&o, 0, false)};
    }, kFallbackSecond);
    const int sovereign = ReadBushouId(GetGameData().state.specialOfficerId);
    SetSlots({ReadOwnBushouId(&r), s1, s2, sovereign});
    if (kind == kKindOverthrow) {
        const bool gentle = ReadOwnBushouId(&r) == h.gentleSupremeRuler || IsHistoryFigure(h.gentleSupremeForces, f.id) ||
                            RankFirstValuation(r) <= 1;
        RunRankScenes({kSceneSupreme, gentle ? kSceneSupremeGentle : kSceneSupremeHarsh});
        return;
    }
    if (kind != kKindFree) return;
    bool rival = false;
    for (const CForce& g : GetGameData().forces) {
        // Rulers of the old line, by force or by house, are no rivals; only another supreme ruler
        // outside it counts.
        if (g.id == f.id || IsHistoryFigure(h.oldLineForces, g.id)) continue;
        const CBushou* gr = FindBushou(g.GetRulerId());
        if (gr != nullptr && ReadRank(gr->rankId) == kSupreme && !IsHistoryFigure(h.oldLineHouses, gr->familyHeadId)) rival = true;
    }
    const bool oldLine = IsHistoryFigure(h.oldLineHouses, r.familyHeadId) || IsHistoryFigure(h.oldLineForces, f.id);
    // The rival scene needs both a rival and a ruler of the old line himself; every other case
    // gets the new-line scene.
    RunRankScenes({rival && oldLine ? kSceneRivalLine : kSceneNewLine});
}

// Promote calls this only for ranks other than the supreme one, so the kind is always under a
// sovereign or free.
void PlayerScene(const CForce& f, const CBushou& r, int kind, int n) {
    struct Key {
        int post, standing, kaikyuu, ability;
        bool operator!=(const Key& o) const {
            return post != o.post || standing != o.standing || kaikyuu != o.kaikyuu || ability != o.ability;
        }
        bool operator<(const Key& o) const {
            if (post != o.post) return post < o.post;
            if (standing != o.standing) return standing < o.standing;
            if (kaikyuu != o.kaikyuu) return kaikyuu < o.kaikyuu;
            return ability < o.ability;
        }
    };
    const int speaker = FirstBy(SpeakersOf(f, &r), [](const CBushou& o) {
        return Key{PostOrder(o, {1, 2, 3}), Standing(o), GetBushouKaikyuu(&o), -GetBushouEffectiveAbility(&o, 3, true)};
    }, kFallbackSpeaker);
    SetSlots({ReadOwnBushouId(&r), speaker});
    if (kind == kKindUnder) {
        const CBushou* sovereign = FindBushou(ReadBushouId(GetGameData().state.specialOfficerId));
        // The nearer scene needs a new rank of level 9 and the sovereign's city in the hands of
        // the ruler's own force.
        const bool near = sovereign != nullptr && Level(n) == kLevelBeforeTwo && GetCityForceIdById(sovereign->GetCityId()) == f.id;
        RunRankScenes({near ? kSceneNearSovereign : kScenePromoted});
    } else if (kind == kKindFree) {
        RunRankScenes({n == kRank1 ? kSceneRank1 : kSceneRisen});
    }
}

// The state title of a force whose ruler took the supreme rank.
void TakeStateTitle(CForce& f, const CBushou& r) {
    std::vector<int> free;
    for (int t = 0; t <= kLastFreeTitle; ++t) {
        // The force's own present title counts as carried too, so it is not among the free ones.
        const bool carried = std::any_of(GetGameData().forces.begin(), GetGameData().forces.end(),
                                         [t](const CForce& g) { return g.HasRuler() && g.titleCode == t; });
        if (!carried) free.push_back(t);
    }
    int chosen = -1;
    // Only a player who is himself the ruler chooses from the list; an officer serving under this
    // ruler does not. Other rulers take their scenario title if it is free, otherwise a free one
    // drawn with the force id in the seed.
    if (f.id == GetPlayerForceId() && ReadOwnBushouId(&r) == GetPlayerBushouId()) {
        CMessageWin& win = GetMessageWin();
        GetMessageManager().ClearArgs();
        win.ShowMessage(GetMessage(kMsgChooseTitle));
        win.CloseMessage(true);
        chosen = RunKingdomList(free);
    } else if (std::find(free.begin(), free.end(), f.scenarioTitleCode) != free.end()) {
        chosen = f.scenarioTitleCode;
    } else if (!free.empty()) {
        // With no title left free the force keeps the one it has.
        const int i = SeededRandom(static_cast<int>(free.size()), 1, f.id, 0, 0, 0, 0);
        chosen = free[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(free.size()) - 1))];
    }
    // A negative result, from the list or with nothing free, leaves titleCode untouched.
    if (chosen >= 0) f.titleCode = static_cast<std::uint8_t>(chosen);
}

void Announce(const CForce& f, const CBushou& r, int kind, int n) {
    const std::uint32_t message = AnnouncementOf(kind, n);
    if (message == 0) return;
    const CRank& rank = RankAt(n);
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(ReadOwnBushouId(&r), 0);
    m.SetForceArg(f.id, 0);
    // The figures shown are capped at 20000 and 10; the rank's own values stay as they are.
    m.SetNumberArgs(std::min<int>(rank.valueA, kValueCap), std::min(rank.GetLevel(), kBonusCap), 0, 0, 0);
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(message));
    win.CloseMessage(true);
}

// The order matters: the supreme scene comes while the old rank and the sovereign are still
// stored, the face set is worked out after the new rank is written, and the player's scene
// follows.
void Promote(CForce& f, CBushou& r, int n, const SRun& run) {
    CGame& game = GetGameData();
    const bool battle = game.state.sceneMode == kRankFieldBattle;
    // The kind rests on the survey: with no sovereign every rank is free, otherwise only the
    // supreme rank overthrows. Rank 2 under a sovereign is therefore kind 1, rank 0 kind 0.
    const int kind = !run.sovereign ? kKindFree : n != kSupreme ? kKindUnder : kKindOverthrow;
    if (n == kSupreme && !battle) SupremeScene(f, r, kind);
    r.rankId = static_cast<std::uint8_t>(n);
    const int face = EvaluateFaceSetChange(GetFaceSetChangeTable(), r.id);
    if (face >= 0 && face < kFaceSetLimit) r.faceSetId = static_cast<std::int16_t>(face);
    const int playerForce = GetPlayerForceId();
    // No battle test is needed here, since ProcessRulerRanks passes over the player's force during
    // a field battle.
    if (n != kSupreme && f.id == playerForce) PlayerScene(f, r, kind, n);
    if (EventContext* c = GetEventContext()) c->flags &= ~kFlagBit0;
    if (n == kSupreme) {
        TakeStateTitle(f, r);
        // From here on no sovereign is stored, so anything that needs his id has to come earlier.
        game.state.specialOfficerId = kNoId16;
        for (const int index : {0, 2, 1}) (void)r.AddRepute(index, kSupremeRenown);
    }
    // Officers of the force below 100 on the gauge are brought up to it; higher values are kept.
    if (n == kSupreme || n == kRank1 || n == kRank2) {
        for (CBushou& o : game.bushous)
            if (ReadOwnBushouId(&o) >= 0 && GetBushouForceId(&o) == f.id) o.SetGauge(std::max(o.GetGauge(), kGaugeFloor));
    }
    // The arguments are set afresh because the title question in TakeStateTitle clears them.
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(ReadOwnBushouId(&r), 0);
    m.SetForceArg(f.id, 0);
    const std::uint32_t entry = kind == kKindUnder           ? kEntryUnderSovereign
                                : kind == kKindOverthrow     ? kEntrySupremeOverSovereign
                                : n == kSupreme              ? kEntrySupremeFree
                                                             : kEntryRisen;
    int x = 0;
    int z = 0;
    GetBushouCityMapPosition(&r, &x, &z);
    const std::string text = GetMessage(entry);
    (void)AddForceMonthEntry(f.id, text.c_str(), x, z);
    // A supreme rank is announced for any force, other ranks only for the player's.
    if (n == kSupreme || f.id == playerForce) Announce(f, r, kind, n);
}

}  // namespace

void RunRankScenes(const std::vector<int>& scenes) {
    StopAllSe(0);
    ShowMainScreenLayers(false, false);
    CStillBgWinMgr* stills = GetStillBgWinMgr();
    std::vector<SStillBgEntry> saved;
    if (stills != nullptr) {
        // The stack is copied before the scenes run and put back afterwards, so whatever they do
        // to it does not last. Without a still manager the scenes run all the same.
        saved = stills->stack;
        stills->frontWindow.SetVisible(true);
    }
    for (const int scene : scenes) (void)StartCommandScript(scene);
    if (stills != nullptr) {
        stills->frontWindow.SetVisible(false);
        stills->SetBackgroundList(saved);
    }
    ShowMainScreenLayers(true, false);
}

void ProcessRulerRanks() {
    CGame& game = GetGameData();
    // Leaves before anything is touched, so hero scenarios keep lastRankId as well.
    if (IsHeroScenario(game.state.scenarioNo)) return;
    SRun run;
    for (const CForce& f : game.forces) {
        const CBushou* r = FindBushou(f.GetRulerId());
        if (f.id >= CForce::kCount || r == nullptr) continue;
        const int rank = ReadRank(r->rankId);
        // A ruler whose rank no longer matches lastRankId has already moved and gets no promotion
        // in this step.
        if (rank != ReadRank(r->lastRankId)) run.changed[f.id] = true;
        if (rank == kSupreme) ++run.supremeCount;
        if (rank >= 0) run.held.push_back(rank);
    }
    run.sovereign = ReadBushouId(game.state.specialOfficerId) >= 0;
    const int playerForce = GetPlayerForceId();
    for (CForce& f : game.forces) {
        CBushou* r = FindBushou(f.GetRulerId());
        if (f.id >= CForce::kCount || r == nullptr || run.changed[f.id]) continue;
        if (f.id == playerForce && game.state.sceneMode == kRankFieldBattle) continue;
        std::vector<CCity*> cities;
        (void)ListForceCities(&f, &cities);
        // Comes before ChooseRank, which takes the ruler's intimacyTotal as his influence. Rulers
        // passed over by the next test get their sums renewed too.
        RecalcBushouIntimacySums(r);
        // While a sovereign reigns the force with title 36 does not climb, and above the supreme
        // rank there is nothing.
        if ((f.titleCode == kTitleSovereign && run.sovereign) || ReadRank(r->rankId) == kSupreme) continue;
        const int n = ChooseRank(f, *r, cities, run);
        if (n < 0) continue;
        Promote(f, *r, n, run);
        // Recorded at once, so rulers later in the loop prefer a rank other than the one just
        // given.
        run.held.push_back(n);
    }
    // Clears the mark for every officer, not only rulers. A ranked ruler can be promoted in a
    // later step only if lastRankId has been set to his rank again by then.
    for (CBushou& o : game.bushous) o.lastRankId = kNoId8;
}
