/*
 * Picks the one-line hint for the player and shows it in a window at the bottom left of the
 * strategy screen. ChooseMainLineNavi tests its rules from top to bottom and the first that
 * applies wins, so their order is their priority. A rule leaves its names in the shared message
 * manager and returns a message id; UpdateMainLineNavi then fetches the text, so the arguments
 * must be set before that. The window works the hint out again when it opens or comes back into
 * view, and Draw paints the stored text. Some hints also start a short pulse, which Update counts
 * down.
 */
#include "screens/mapinfo/main_line_navi.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <span>

#include "data/butai.h"
#include "data/city.h"
#include "data/environment.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/gunzei.h"
#include "data/ninmujou.h"
#include "data/story_fields.h"
#include "rules/army_command.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_recruit.h"
#include "rules/candidate_lists.h"
#include "rules/city_values.h"
#include "rules/diplomacy_checks.h"
#include "rules/diplomacy_missions.h"
#include "rules/force_members.h"
#include "rules/gundan_rules.h"
#include "rules/gunzei_rules.h"
#include "rules/naisei_gain.h"
#include "rules/ninmujou_goal.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/player_record.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "march/gunzei_func.h"
#include "screens/strategy_screen.h"
#include "setup/hero_story.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kNaviLayer = 7;
constexpr int kNaviPlaceHeight = 64;
constexpr int kNaviPlaceRise = 32;
constexpr float kNaviGlyph = 20.0f;
constexpr int kNaviTextColour = 7;
constexpr int kNaviTextOutline = 18;
constexpr int kNaviTextWidth = 580;
constexpr int kNaviTextHeight = 20;
// Letter ids below this index the letter table; anything from here up, or below 0, means no
// letter.
constexpr int kNaviLetterLimit = 3160;
constexpr int kNaviCorpsLimit = 120;

// The rules' messages.
enum : int {
    kNaviRequestOfficer = 13385,
    kNaviRequest = 13386,
    kNaviFreeA = 13387,
    kNaviFreeB = 13388,
    kNaviReportLetter = 13389,
    kNaviCityLetter = 13390,
    kNaviPromote = 13391,
    kNaviLeaderLetter = 13392,
    kNaviWorkDone = 13393,
    kNaviWorkGo = 13394,
    kNaviVisitTarget = 13395,
    kNaviApproachVia = 13396,
    kNaviApproach = 13397,
    kNaviLetterGo = 13398,
    kNaviLetterDone = 13399,
    kNaviObjectives = 13400,
    kNaviQuiet = 13401,
    kNaviMoney = 13402,
    kNaviFinal = 13404,
    kNaviEnvoyFailed = 13405,
    kNaviEnvoyCities = 13406,
    kNaviEnvoyGo = 13407,
    kNaviEnvoyNear = 13408,
    kNaviEnvoyDone = 13409,
    kNaviGovernor = 13410,
    kNaviTown = 13411,
    kNaviBusy = 13412,
    kNaviThreat = 13413,
    kNaviWaiting = 13414,
    kNaviArmyReady = 13415,
};

// The draw of the day for the key.
int NaviDraw(int player, int k) { return SeededRandomOfDay(100, player, k, 0, 0, 0); }

// Ids outside the table give null, so callers may pass -1 straight from a reader. NaviCity and
// NaviForce keep the same rule.
CBushou* NaviOfficer(int id) {
    return id >= 0 && id < static_cast<int>(CBushou::kCount) ? &GetGameData().bushous[static_cast<std::size_t>(id)]
                                                              : nullptr;
}
CCity* NaviCity(int id) {
    return id >= 0 && id < static_cast<int>(CCity::kCount) ? &GetGameData().cities[static_cast<std::size_t>(id)]
                                                           : nullptr;
}
CForce* NaviForce(int id) {
    return id >= 0 && id < static_cast<int>(CForce::kCount) ? &GetGameData().forces[static_cast<std::size_t>(id)]
                                                            : nullptr;
}
// Gives -1 for a force that does not exist, which NaviHomeCity accepts in turn, so the two can be
// chained without a check between them.
int NaviForceRuler(int forceId) {
    const CForce* force = NaviForce(forceId);
    return force != nullptr ? force->GetRulerId() : -1;
}
int NaviHomeCity(int officerId) {
    const CBushou* officer = NaviOfficer(officerId);
    return officer != nullptr ? ReadCityId(officer->cityId) : -1;
}

// The provisions days of the army's first unit in use; 0 without one.
int NaviArmyDaysLeft(const CGunzei& army) {
    const CGame& game = GetGameData();
    // Unit slots may be empty, so the first id within the table is taken and the later units are
    // not looked at.
    for (const std::uint16_t unit : army.butaiId) {
        if (unit < CButai::kCount) return game.butais[unit].counter;
    }
    return 0;
}

// An army of the force, in use, not an officer's journey, under the player's orders, whose first
// unit has no day of provisions left.
bool NaviHasArmyOutOfDays(int forceId) {
    const CGame& game = GetGameData();
    for (int i = 0; i < static_cast<int>(CGunzei::kCount); ++i) {
        const CGunzei& army = game.gunzeis[static_cast<std::size_t>(i)];
        // The cheap tests on the record come first; control by the player is asked only for armies
        // of this force.
        if (IsGunzeiUnused(&army) || army.mode != 0 || GetGunzeiForceId(&army) != forceId) continue;
        if (!IsGunzeiPlayerControlled(i, false, false)) continue;
        // An army without a unit in use also reads 0 days and counts here.
        if (NaviArmyDaysLeft(army) == 0) return true;
    }
    return false;
}

// Scratch lists shared by the rules below. Their contents belong to the rule that filled them
// last, so a rule has to fill a list before reading it.
struct NaviLists {
    std::vector<CBushou*> subordinates;
    std::vector<CCity*> cities;
    std::vector<CCity*> single;
    std::vector<CBushou*> candidates;
    std::vector<CCity*> targets;
};
// Kept between calls, so that working the hint out again takes no memory once they have grown.
NaviLists& GetNaviLists() {
    static NaviLists lists;
    return lists;
}

// The walk over the corps' cities for a governorship to fill: a city without a governor, or
// governed by the player's officer outside his home city, whose candidates hold a city post.
bool NaviHasGovernorToName(int player, const CBushou& officer) {
    // Reads the cities its caller has already listed and overwrites the candidates for each city
    // it examines.
    NaviLists& lists = GetNaviLists();
    for (CCity* city : lists.cities) {
        const int governor = city->GetTaishuId();
        // With the player at home in city 12, his own governorship of 12 is passed over, while one
        // he holds in city 15 counts as open to somebody else.
        if (!(governor < 0 || (governor == player && city->id != officer.cityId))) continue;
        ListTaishuCandidates(lists.candidates, lists.cities, city->id);
        if (!lists.candidates.empty() && ListHasCityPostOfficer(lists.candidates)) return true;
    }
    return false;
}

// What the rules need to know of the player, gathered once by ChooseMainLineNavi. record is set
// exactly when letter is 0 or more, so a rule that reads it must be called only with a letter. pos
// stays at -1 until the earlier rules have been passed.
struct NaviState {
    int player = -1;
    const CBushou* officer = nullptr;
    int letter = -1;  // below 3160, else -1
    int kind = -1;    // the letter's kind 0-59, else -1
    const CNinmujou* record = nullptr;
    int force = -1;   // the force of his corps
    int pos = -1;
};

void NaviSetChoice(SMainLineNaviChoice* c, int id, bool pulse) {
    c->messageId = id;
    c->pulse = pulse;
}

// Rule 11: the letter's own rules; true when one applied.
bool ChooseByLetter(const NaviState& s, SMainLineNaviChoice* c) {
    // Works through the letter kinds in groups: envoy letters, work letters, letters about an
    // officer, then the rest. A false return hands the choice back to the caller, which goes on to
    // its general rule for an achieved letter. Arguments may have been set by then even so.
    CMessageManager& m = GetMessageManager();
    const int k = s.kind;
    const int p = s.player;
    const bool achieved = IsNinmujouAchievedById(s.letter);
    if (k >= 30 && k <= 35) {
        const int target = s.record->GetTargetWord(0);
        const int progress = s.officer->missionValue[0];
        m.SetBushouArg(NaviForceRuler(target), 0);
        // A negative mission value means the failed message for every envoy kind from 30 to 35.
        if (progress < 0) {
            NaviSetChoice(c, kNaviEnvoyFailed, true);
            return true;
        }
        // Kinds 30 and 35, and a mission value above 0, have no hint of their own and leave this
        // group with false.
        if (k >= 31 && k <= 34 && progress == 0) {
            NaviLists& lists = GetNaviLists();
            std::array<int, 60> reasons{};
            ListYouseiTargetCitiesForBushou(lists.targets, reasons, p, target, 1);
            // The draw keeps this hint from showing every time it could: it needs a draw under 60,
            // otherwise the progress below decides.
            if (!lists.targets.empty() && NaviDraw(p, 7) < 60) {
                NaviSetChoice(c, kNaviEnvoyCities, false);
                return true;
            }
            // The progress is read as a signed 0-100: none counts as none, never as done.
            const int v = GetBushouGaikouMissionValue(p);
            // A progress of 85 gives the near message if the draw is under 30, and the go message
            // otherwise. From 100 on it is done without a draw; below 70, negative values
            // included, it is go.
            if (v >= 70 && v < 100 && NaviDraw(p, 8) < 30) {
                NaviSetChoice(c, kNaviEnvoyNear, true);
            } else if (v >= 100) {
                NaviSetChoice(c, kNaviEnvoyDone, true);
            } else {
                NaviSetChoice(c, kNaviEnvoyGo, false);
            }
            return true;
        }
        return false;
    }
    // Kinds 3 to 10 have no work kind and so pass on to the tests below, like the kinds above 12.
    const int workKind = k >= 0 && k <= 12 ? GetNinmuWorkKind(k) : -1;
    if (workKind >= 0) {
        const int gain = GetNaiseiWorkGain(0, workKind, s.officer->cityId, p, -1);
        // All three must hold for the work message. With a stored value of 40, a gain of 55 and
        // the letter achieved, it shows; with a gain of 30 this group returns false and the caller
        // shows the letter as done.
        if (gain != -1 && s.officer->missionValue[1] <= gain && achieved) {
            NaviSetChoice(c, kNaviWorkDone, false);
            return true;
        }
        if (!achieved) {
            // The city stands in the first target word for kind 11 and in the second for the other
            // work kinds.
            m.SetCityArg(s.record->GetTargetWord(k == 11 ? 0 : 1), 0);
            NaviSetChoice(c, kNaviWorkGo, false);
            return true;
        }
        return false;
    }
    const int target = s.record->GetTargetWord(0);
    // The visit is suggested only for a target the player does not know yet and who is in his
    // slots. If the visit is refused, kinds 21 and 22 go on to the approach messages and kind 23
    // to the general draw.
    if (k >= 21 && k <= 23 && !achieved && NaviOfficer(target) != nullptr && !s.officer->KnowsBushou(target) &&
        IsPlayerSlotOfficer(target)) {
        int reason = -1;
        if (CanVisitBushou(&reason, p, target)) {
            m.SetBushouArg(target, 0);
            NaviSetChoice(c, kNaviVisitTarget, true);
            return true;
        }
    }
    if ((k == 21 || k == 22) && !achieved) {
        m.SetBushouArg(target, 0);
        m.SetStringArg(GetNinmuName(k), 0);
        const CBushou* aimed = NaviOfficer(target);
        int reason = -1;
        // The chance is asked for only when the target belongs to a corps. Failing any of the
        // three conditions leads to the plain approach, which pulses.
        if (aimed != nullptr && ReadGundanId(aimed->gundanId) >= 0 && GetBushouPersuasionChance(&reason, p, target) > 0 &&
            NaviDraw(p, 7) < 30) {
            NaviSetChoice(c, kNaviApproachVia, false);
        } else {
            NaviSetChoice(c, kNaviApproach, true);
        }
        return true;
    }
    // Reached by the kinds without a rule of their own, and by kind 23 without a visit. An
    // unachieved letter is mentioned on a draw under 60; otherwise the later rules get their turn.
    if (!achieved && NaviDraw(p, 3) < 60) {
        NaviSetChoice(c, kNaviLetterGo, false);
        return true;
    }
    return false;
}

// Rules 9 a-e for a leader; true when one applied.
bool ChooseForLeader(const NaviState& s, SMainLineNaviChoice* c) {
    const int p = s.player;
    NaviLists& lists = GetNaviLists();
    (void)ListPostSubordinates(lists.subordinates, s.pos);
    // The tests for governorships, neighbours and waiting officers all read this list, so it has
    // to be filled before the first of them.
    ListGundanCitiesOfBushou(lists.cities, p);
    // A governor is left out here, since only a ruler or a corps leader gets the hint to name one;
    // the remaining rules apply to all three posts.
    if ((s.pos == kPostRuler || s.pos == kPostGundanLeader) && NaviHasGovernorToName(p, *s.officer)) {
        NaviSetChoice(c, kNaviGovernor, true);
        return true;
    }
    // Both halves are needed: a free retainer slot for this post, and a subordinate fit to fill
    // it.
    if (HasVacantJuushinSlot(s.pos) && HasPromotableOfficer(lists.subordinates)) {
        NaviSetChoice(c, kNaviPromote, false);
        return true;
    }
    if (FindBushouNinmujou(p) != -1 && NaviDraw(p, 5) < 30) {
        NaviSetChoice(c, kNaviLeaderLetter, false);
        return true;
    }
    if (HasStrongerHostileNeighbour(lists.cities) && NaviDraw(p, 9) < 40) {
        NaviSetChoice(c, kNaviThreat, false);
        return true;
    }
    // Waiting officers replace only the first draw. With them one draw under 20 is enough; without
    // them both draws must be under 20.
    if ((HasCityWithStateOneOfficers(lists.cities) || NaviDraw(p, 10) < 20) && NaviDraw(p, 11) < 20) {
        NaviSetChoice(c, kNaviWaiting, false);
        return true;
    }
    return false;
}

// Rule 14: a leader whose letter record has no kind, under council objectives; true when one
// applied.
bool ChooseByObjectives(const NaviState& s, SMainLineNaviChoice* c) {
    // A force of 0 or more has already been checked against the table by ChooseMainLineNavi, so
    // the force can be read below without a null test.
    if (s.force < 0 || (s.kind >= 0 && s.kind < 60)) return false;
    if (s.pos != kPostRuler && s.pos != kPostGundanLeader && s.pos != kPostTaishu) return false;
    const CGame& game = GetGameData();
    const int p = s.player;
    const int corps = ReadGundanId(s.officer->gundanId);
    const CCity* home = NaviCity(ReadCityId(s.officer->cityId));
    // An objective set at any of the three levels counts: the force, the player's corps or his
    // home city.
    const bool objectives = NaviForce(s.force)->policyKind != 0 ||
                            (corps >= 0 && game.gundans[static_cast<std::size_t>(corps)].policyKind != 0) ||
                            (home != nullptr && home->policyKind != 0);
    if (objectives && NaviDraw(p, 4) < 20) {
        NaviSetChoice(c, kNaviObjectives, false);
        return true;
    }
    // This is the same key as the test above, so one number serves both. With objectives, 10 shows
    // them and stops; 35 goes on to the hints below; 70 leaves without a hint.
    if (NaviDraw(p, 4) >= 50) return false;
    NaviLists& lists = GetNaviLists();
    // Only the player's own city is examined, not all cities of the corps as in ChooseForLeader.
    // Without a city the list stays empty and neither list test can succeed.
    lists.single.clear();
    if (CCity* own = GetPlayerCity(); own != nullptr) lists.single.push_back(own);
    if (HasStrongerHostileNeighbour(lists.single) && NaviDraw(p, 9) < 70) {
        NaviSetChoice(c, kNaviThreat, false);
    } else if ((HasCityWithStateOneOfficers(lists.single) || NaviDraw(p, 10) < 20) && NaviDraw(p, 11) < 40) {
        NaviSetChoice(c, kNaviWaiting, false);
    } else {
        // The last resort of this rule: once past the draw under 50, some hint is chosen in every
        // case.
        NaviSetChoice(c, kNaviQuiet, false);
    }
    return true;
}

}  // namespace

// Returns false only when the player's id names no officer; otherwise it ends in a hint, at the
// latest the final one. Moving a rule changes which hint wins, and some depend on what an earlier
// one has ruled out.
bool ChooseMainLineNavi(SMainLineNaviChoice* c) {
    *c = SMainLineNaviChoice{};
    CGame& game = GetGameData();
    NaviState s;
    s.player = ReadBushouId(game.player.bushouId);
    s.officer = NaviOfficer(s.player);
    if (s.officer == nullptr) return false;
    const int p = s.player;
    const CBushou& b = *s.officer;
    if (b.ninmujouId >= 0 && b.ninmujouId < kNaviLetterLimit) {
        s.letter = b.ninmujouId;
        s.record = &game.ninmujous[static_cast<std::size_t>(s.letter)];
        // A kind of 60 or more is kept as -1, yet the letter still counts as held. That
        // combination is what lets ChooseByObjectives act.
        s.kind = s.record->letterKind < 60 ? s.record->letterKind : -1;
    }
    s.force = b.gundanId < kNaviCorpsLimit ? GetGundanForceIdById(b.gundanId) : -1;
    // Drops an id outside the force table, so from here on a force of 0 or more has a record.
    if (NaviForce(s.force) == nullptr) s.force = -1;
    CMessageManager& m = GetMessageManager();

    // Comes before everything else, the hero scenario included: an army without provisions is
    // reported first.
    if (s.force >= 0 && NaviHasArmyOutOfDays(s.force)) {
        NaviSetChoice(c, kNaviArmyReady, true);
        return true;
    }
    // No message id is chosen; the flag tells UpdateMainLineNavi to copy the story's task text
    // instead.
    if (IsHeroScenarioRunning()) {
        c->taskText = true;
        return true;
    }
    if (b.locationKind == 3 && IsBushouIdle(p)) {
        NaviSetChoice(c, kNaviTown, false);
        return true;
    }
    if (GetPlayerQuestId() >= 0) {
        // In state 4 the message names an officer, so his id goes to the message manager first;
        // other states use the message without a name.
        if (GetPlayerQuestState() == 4) {
            m.SetBushouArg(ReadBushouId(game.player.bushouRefD), 0);
            NaviSetChoice(c, kNaviRequestOfficer, true);
        } else {
            NaviSetChoice(c, kNaviRequest, true);
        }
        return true;
    }
    // Seven draws in ten give a player without a force one of two hints, split evenly by a second
    // draw. Otherwise he goes on through the rules below like anyone else.
    if (GetBushouForceIdById(static_cast<std::uint32_t>(p)) == -1 && NaviDraw(p, 1) < 70) {
        NaviSetChoice(c, NaviDraw(p, 2) < 50 ? kNaviFreeA : kNaviFreeB, false);
        return true;
    }
    // Read only now because no rule above needs the post; the ones below do.
    s.pos = GetBushouPositionIndex(&b);
    const CForce* force = NaviForce(s.force);
    if (force != nullptr && s.pos == -1 && force->policyKind == 0 && force->policyAmount == 0 && s.letter >= 0 &&
        FindBushouNinmujou(p) != -1) {
        m.SetCityArg(ReadCityId(b.cityId), 0);
        NaviSetChoice(c, kNaviReportLetter, false);
        return true;
    }
    if (s.letter >= 0 && s.kind >= 40 && s.kind <= 42) {
        // Each kind finds its city differently: 40 takes the home city of the ruler of the force
        // in this word, 41 the capital of the player's force without using the word, and 42 the
        // home city of the corps leader over the city in this word.
        const int second = s.record->GetTargetWord(1);
        int city = -1;
        if (s.kind == 40) city = NaviHomeCity(NaviForceRuler(second));
        if (s.kind == 41) city = GetForceCapitalIdById(GetPlayerForceId());
        if (s.kind == 42) city = NaviHomeCity(GetCityGundanLeaderIdById(second));
        m.SetCityArg(city, 0);
        NaviSetChoice(c, kNaviCityLetter, true);
        return true;
    }
    // A ruler goes through the leader rules only while he has a letter; corps leaders and
    // governors do so either way.
    const bool leader = (s.pos == kPostRuler && FindBushouNinmujou(p) != -1) || s.pos == kPostGundanLeader ||
                        s.pos == kPostTaishu;
    if (leader && ChooseForLeader(s, c)) return true;
    // The rules below suggest something to do, so a player who is not idle is told he is busy and
    // goes no further.
    if (!IsBushouIdle(p)) {
        NaviSetChoice(c, kNaviBusy, false);
        return true;
    }
    if (s.letter >= 0 && ChooseByLetter(s, c)) return true;
    // Catches the achieved letters for which ChooseByLetter had no message of its own.
    if (s.letter >= 0 && IsNinmujouAchievedById(s.letter)) {
        NaviSetChoice(c, kNaviLetterDone, true);
        return true;
    }
    // The two branches exclude each other: the money hint is for a player without a letter, the
    // objectives for one with a letter.
    if (s.letter < 0) {
        if (game.player.GetMoney() < 1500 && NaviDraw(p, 6) < 30) {
            NaviSetChoice(c, kNaviMoney, false);
            return true;
        }
    } else if (ChooseByObjectives(s, c)) {
        return true;
    }
    int outside = -1;
    // Only whether such an officer exists matters; his id is not used. The money message serves
    // here for a second reason.
    if ((s.pos == kPostRuler || s.pos == kPostFree) && FindOfficerOutsidePlayerSlots(&outside) && NaviDraw(p, 8) < 20) {
        NaviSetChoice(c, kNaviMoney, false);
    } else {
        NaviSetChoice(c, kNaviFinal, false);
    }
    return true;
}

// Writes the hint into the window. On a false return the earlier text stays as it was, which is
// the case for an invisible window too.
bool UpdateMainLineNavi(CMainLineNaviWinBase& window) {
    if (!window.IsVisible()) return false;
    SMainLineNaviChoice choice;
    if (!ChooseMainLineNavi(&choice)) return false;
    if (choice.taskText) {
        // The task line the story events write last (the one whose writer refreshes this line).
        const std::span<const std::uint8_t> story = StoryText(GetGameData().state, 1);
        // Zeroed and one byte longer than the most that is copied, so the text ends in a zero even
        // when the story field is full.
        char task[kStoryTextBytes + 1] = {};
        std::memcpy(task, story.data(), std::min<std::size_t>(story.size(), kStoryTextBytes));
        RemoveFirstLineBreak(task);
        (void)CopyBig5Text(window.text, sizeof(window.text), task, sizeof(window.text) - 1);
        // An empty task line leaves retry set, and Draw then asks again each time it paints until
        // the story has written one.
        if (window.text[0] != '\0') window.retry = false;
        return true;
    }
    const char* message = GetMessageManager().GetText(static_cast<std::uint32_t>(choice.messageId));
    std::snprintf(window.text, sizeof(window.text), "%s", message != nullptr ? message : "");
    // Only ever switched on here. A new hint without a pulse does not cut short one that is
    // running.
    if (choice.pulse) window.pulse = true;
    return true;
}

void UpdateMainLineNavi() {
    if (g_StrategyScreen != nullptr) (void)UpdateMainLineNavi(g_StrategyScreen->m_LineNaviWin);
}

CMainLineNaviWinBase::CMainLineNaviWinBase() { layer = kNaviLayer; }

void CMainLineNaviWinBase::Place() {
    const SAnchor anchor = GetBottomLeftWinAnchor(kNaviPlaceHeight);
    x = anchor.x;
    y = anchor.y - kNaviPlaceRise;
}

bool CMainLineNaviWinBase::Init() {
    Place();
    // A pulse an earlier game's screen was in the middle of does not run on into this one.
    pulse = false;
    pulseCount = 0;
    pulsePhase = 0;
    // In a hero scenario the task text may not be written yet when the screen is set up, so Draw
    // is told to keep looking for it.
    retry = IsHeroScenarioRunning();
    // The base class is named on purpose: this class's own Open would show the window and work out
    // a hint at once.
    CCmnWindow::Open();
    SetActive(false);
    SetVisible(false);
    (void)UpdateMainLineNavi(*this);
    return true;
}

void CMainLineNaviWinBase::Open() {
    // The text is worked out right here, so Draw need not do it again on the next frame.
    dirty = false;
    SetVisible(true);
    (void)UpdateMainLineNavi(*this);
}

void CMainLineNaviWinBase::Update() {
    // With no pulse running the phase is held at 0, so the next pulse starts from the beginning.
    if (pulsePhase < 0 || !pulse) {
        pulsePhase = 0;
        return;
    }
    // The phase runs 0, 2, 4 up to 58 and back to 0, thirty updates a round. The end phase must be
    // one of these even numbers, or the pulse would not stop.
    pulsePhase = (pulsePhase + 2) % 60;
    if (pulsePhase != kMainLineNaviPhaseEnd) return;
    // Counts how often the end phase is met. With a limit of 3 the count goes 0, 1, 2 and the
    // third meeting switches the pulse off.
    if (pulseCount >= kMainLineNaviPulses - 1) {
        pulse = false;
        pulseCount = 0;
    } else {
        ++pulseCount;
    }
}

void CMainLineNaviWinBase::Draw() {
    // While the line is hidden its text may fall behind the game, so it is marked for one fresh
    // choice when it shows again.
    if (!IsVisible() || GetEnvironment().playConfig[CEnvironment::kGuidanceShown] == 0) {
        dirty = true;
        return;
    }
    if (dirty) {
        (void)UpdateMainLineNavi(*this);
        dirty = false;
    }
    // Tested after the refresh, so a line hidden by the zoom alone still has its new text ready
    // when the camera comes closer.
    if (GetStage().cameraCtrl.ZoomLevel() >= kMainLineNaviHiddenZoom) return;
    if (retry && IsHeroScenarioRunning()) (void)UpdateMainLineNavi(*this);
    const SViewPoint at = GetAbsolutePosition(*this);
    const auto fx = static_cast<float>(at.x);
    const auto fy = static_cast<float>(at.y);
    // A phase of -1 stands for no pulse, which keeps it apart from phase 0, the start of one.
    DrawMainLineNavi(&prims_, {fx, fy - 6.0f}, {fx + 11.0f, fy + 4.0f}, pulse ? pulsePhase : -1);
    QueueControlPrims(&prims_);
    label_.text = text;
    label_.glyphSize = kNaviGlyph;
    label_.colourSlot = kNaviTextColour;
    label_.effectColourSlot = kNaviTextOutline;
    label_.anchor = 0;
    label_.Draw(0, -1, at.x + 34, at.y + 4, kNaviTextWidth, kNaviTextHeight);
}

// ---------------------------------------------------------------------------------------------
// The rules of the choice

void RemoveFirstLineBreak(char* text) {
    // Moves the rest of the text, closing zero included, one byte to the left; memmove is needed
    // because the two ranges overlap. A text of three lines becomes two: the first break goes, the
    // second stays. Without a break nothing changes.
    char* feed = std::strchr(text, '\n');
    if (feed != nullptr) std::memmove(feed, feed + 1, std::strlen(feed + 1) + 1);
}

bool HasPromotableOfficer(const std::vector<CBushou*>& officers) {
    for (const CBushou* o : officers) {
        // Only officers with the plain serving post can be promoted; those with a higher post are
        // passed over.
        if (ReadBushouPost(o) != kPostServing) continue;
        const int corps = ReadGundanId(o->gundanId);
        // An officer without a corps or force, or one who is a ruler, counts at once without a
        // look at his rank.
        if (corps < 0 || GetGundanForceIdById(corps) < 0 || IsBushouRuler(o)) return true;
        // Merit is capped before the lookup, so 70000 is ranked like 60000. A rank number of 6 or
        // lower qualifies.
        if (GetKaikyuuByKouseki(o->merit > 60000 ? 60000 : o->merit) <= 6) return true;
    }
    return false;
}

bool HasVacantJuushinSlot(int pos) {
    const CGame& game = GetGameData();
    const CBushou* officer = NaviOfficer(ReadBushouId(game.player.bushouId));
    if (officer == nullptr) return false;
    // Filled from the force, the corps or the city, depending on the post, so that one loop can
    // look for the gap. A negative id is an empty slot; any other post has no slots and returns
    // false earlier.
    std::array<int, 3> slots{};
    if (pos == kPostRuler) {
        const CForce* force = NaviForce(GetBushouForceIdById(officer->id));
        if (force == nullptr) return false;
        for (std::size_t i = 0; i < 3; ++i) slots[i] = ReadBushouId(force->juushinId[i]);
    } else if (pos == kPostGundanLeader) {
        const int corps = ReadGundanId(officer->gundanId);
        if (corps < 0) return false;
        for (std::size_t i = 0; i < 3; ++i)
            slots[i] = ReadBushouId(game.gundans[static_cast<std::size_t>(corps)].juushinId[i]);
    } else if (pos == kPostTaishu) {
        const CCity* city = NaviCity(ReadCityId(officer->cityId));
        if (city == nullptr) return false;
        for (unsigned i = 0; i < 3; ++i) slots[i] = city->GetJuushinId(i);
    } else {
        return false;
    }
    for (const int id : slots)
        if (id < 0) return true;
    return false;
}

bool ListPostSubordinates(std::vector<CBushou*>& out, int pos) {
    out.clear();
    CGame& game = GetGameData();
    const CBushou* player = NaviOfficer(ReadBushouId(game.player.bushouId));
    if (player == nullptr || (pos != kPostRuler && pos != kPostGundanLeader && pos != kPostTaishu)) return false;
    // Without this test the comparison of corps ids below would match every officer who shares the
    // player's empty corps id.
    if (pos == kPostGundanLeader && ReadGundanId(player->gundanId) < 0) return false;
    const int force = GetBushouForceIdById(player->id);
    for (const std::uint16_t id : game.officerList) {
        CBushou* o = NaviOfficer(id);
        // Officers in any other state are left out, whatever their force, corps or city.
        if (o == nullptr || o->state != 3) continue;
        const bool match = (pos == kPostRuler && GetBushouForceIdById(o->id) == force) ||
                           (pos == kPostGundanLeader && o->gundanId == player->gundanId) ||
                           (pos == kPostTaishu && o->cityId == player->cityId);
        if (match) out.push_back(o);
    }
    return !out.empty();
}

// The last two are not in order: letter kind 11 is work 4 and kind 12 is work 3. Every other kind
// gives -1, which ChooseByLetter takes as not being a work letter.
int GetNinmuWorkKind(int kind) {
    switch (kind) {
        case 0: return 0;
        case 1: return 1;
        case 2: return 2;
        case 11: return 4;
        case 12: return 3;
        default: return -1;
    }
}

bool IsPlayerSlotOfficer(int id) {
    if (id < 0 || id >= static_cast<int>(CBushou::kCount)) return false;
    for (const std::uint16_t first : GetGameData().player.bushouRefA)
        if (ReadBushouId(first) == id) return true;
    return false;
}

// Takes the first match in the order of the officer list. When it returns false, out is left
// untouched, so the caller sets it beforehand.
bool FindOfficerOutsidePlayerSlots(int* out) {
    for (const std::uint16_t id : GetGameData().officerList) {
        if (id < CBushou::kCount && !IsPlayerSlotOfficer(id)) {
            *out = id;
            return true;
        }
    }
    return false;
}

bool HasStrongerHostileNeighbour(const std::vector<CCity*>& cities) {
    for (const CCity* city : cities) {
        const int fx = GetGundanForceIdById(ReadGundanId(city->gundanId));
        for (const std::uint8_t n : city->neighbourCityId) {
            const CCity* other = NaviCity(ReadCityId(n));
            if (other == nullptr) continue;
            const int fy = GetGundanForceIdById(ReadGundanId(other->gundanId));
            const CForce* a = NaviForce(fx);
            const CForce* b = NaviForce(fy);
            // Diplomacy is weighed only when both cities belong to a force. The neighbour is then
            // skipped if the force is the same, either has no ruler, or either diplomatic value
            // towards it is not 0. If one side has no force, the troops alone decide.
            if (a != nullptr && b != nullptr) {
                if (a->GetRulerId() < 0 || b->GetRulerId() < 0 || fx == fy) continue;
                if (a->GetDiploValue1(static_cast<unsigned>(fy)) != 0 || a->GetDiploValue2(static_cast<unsigned>(fy)) != 0)
                    continue;
            }
            // The neighbour must have strictly more: 3001 against 3000 counts, 3000 against 3000
            // does not.
            if (GetCityTotalTroops(other, true) > GetCityTotalTroops(city, true)) return true;
        }
    }
    return false;
}

// One waiting officer in any of the cities is enough; an empty list of cities gives false.
bool HasCityWithStateOneOfficers(const std::vector<CCity*>& cities) {
    for (const CCity* city : cities)
        if (!city->officerLists[CCity::kWaitingOfficers].Empty()) return true;
    return false;
}

bool ListHasCityPostOfficer(const std::vector<CBushou*>& officers) {
    for (const CBushou* o : officers) {
        const int post = ReadBushouPost(o);
        // Relies on the numeric order of the posts: everything from the first city retainer up to
        // plain serving counts, both ends included.
        if (post >= kPostCityJuushin0 && post <= kPostServing) return true;
    }
    return false;
}
