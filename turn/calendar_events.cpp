// The calendar and scenario steps of the month (see calendar_events.h).
#include "turn/calendar_events.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/app_main.h"
#include "app/run_frame.h"
#include "battle/war_mode.h"
#include "command/main_screen_layers.h"
#include "data/calendar_event_table.h"
#include "data/game.h"
#include "march/battle_mode_helpers.h"
#include "rules/bushou_getters.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/force_names.h"
#include "rules/history_course.h"
#include "rules/item.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "setup/hero_story.h"
#include "sound/jingle.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "turn/city_notices.h"
#include "ui/system/help_once.h"
#include "rules/seichou_scene.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/message_win.h"

namespace {

// The playable years: the game ends in a January outside them (a year below -100 is left alone).
constexpr int kLastEarlyYear = 150;
// Together with the early limit this leaves 151 to 349 as the years in which play goes on.
constexpr int kYearLimit = 350;
constexpr int kFirstEndingYear = -100;
constexpr int kMusicFadeMs = 1000;
constexpr std::uint32_t kStreamBusyBits = 0x0B;  // playing, fading or a start pending
constexpr int kEndJingle = 17;
constexpr int kTracks = 200;

constexpr int kNoDateRulesMode = 1;

// The seal: its states, the chance in a hundred of its find and the people of its scene.
constexpr std::uint8_t kSealFindable = 0;
// From this state CheckSealDiscovery can move the item to findable, once history has diverged.
constexpr std::uint8_t kSealNotInPlay = 2;
constexpr int kSealChance = 5;
constexpr int kMessenger = 971;
constexpr int kStandInFinder = 975;
constexpr int kSecondVoice = 981;
constexpr int kStandInReporter = 987;
constexpr int kSceneStill = 32;
constexpr int kRulerWithArmyStill = 20;
constexpr int kRulerInOfficeStill = 19;
constexpr int kRulerElsewhereStill = 21;
constexpr int kFindStill = 30;
constexpr int kGoodNewsSe = 8;
constexpr int kWithArmy = 4;
constexpr int kInOffice = 3;
constexpr int kMeritCap = 60000;
constexpr int kArmyUnits = 10;
// Bounds for the service start year when Reporter compares two officers.
constexpr int kStandingLow = -400;
constexpr int kStandingHigh = 300;

// The voices of the scene.
constexpr int kFinderWonderVoice = 97;
constexpr int kFinderReplyVoice = 92;
constexpr int kMessengerVoice = 113;
constexpr int kReporterVoice = 92;

enum : int {
    kYearEndMessage = 10456,
    kSealMessengerMessage = 10457,
    kSealFinderMessage = 10458,
    kSealSecondMessage = 10459,
    kSealFinderReplyMessage = 10460,
    kSealRulerToldMessage = 10461,
    kSealReportMessage = 10462,
    kSealReportMoreMessage = 10463,
    kSealRulerMessage = 10464,
    kSealHistoryMessage = 10465,
    kSealNewsMessage = 10466,
};

// Easing the standing: the draw must pass this (out of 100) and the standing it clears.
constexpr int kEaseThreshold = 25;
constexpr int kRefusedStanding = 4;

// The help pages of the first months and of later play.
constexpr int kFirstHelp = 4;
constexpr int kSecondHelp = 5;
constexpr int kLaterHelp = 8;
constexpr int kServingHelp = 12;
// Upper ends of the first two bands, not included in them. Between 180 and 269 days no page is
// shown.
constexpr int kFirstHelpDays = 90;
constexpr int kSecondHelpDays = 180;
constexpr int kLaterHelpDays = 270;
constexpr int kServingState = 3;
constexpr int kFirstTutorialScenario = 50;
constexpr int kLastTutorialScenario = 55;

// ---------------------------------------------------------------------------------------------
// The end of the game

void WaitForMusicFade() {
    // Keeps drawing frames while the stream is busy. The frame limit ends the wait even if the
    // busy bits stay set, and a quit request or a frame that does not report running ends it
    // early.
    for (int frame = 0; frame < kMusicFadeWaitFrames && (GetBgmStreamState() & kStreamBusyBits) != 0; ++frame) {
        if (RunFrame() != kFrameRunning || IsQuitRequested()) return;
    }
}

// ---------------------------------------------------------------------------------------------
// The seal

CBushou* Officer(int id) { return FindBushou(id); }

int OfficerIdOf(const CBushou* officer) { return ReadOwnBushouId(officer); }

// His army has a unit on either side of the running battle.
bool FightsInRunningBattle(const CBushou& officer) {
    // The shared id field is read as an army just after this test, since the location decides how
    // it is to be taken.
    if (officer.GetLocationKind() != kWithArmy) return false;
    const int army = ReadGunzeiId(officer.gunzeiOrButaiId);
    if (army < 0) return false;
    std::vector<CButai*> units;
    for (int side = 0; side < 2; ++side) {
        if (!ListBattleSideButai(&units, side)) continue;
        for (const CButai* unit : units)
            if (unit != nullptr && unit->gunzeiId == army) return true;
    }
    return false;
}

// Who finds it: of the city's officers present in it, the governor, then the highest merit, then
// the lowest id; the stand-in finder when nobody is there.
int Finder(const CCity& city) {
    const int cityId = city.id;
    int best = -1;
    int bestMerit = -1;
    bool bestGovernor = false;
    for (const std::uint16_t id : city.officerLists[CCity::kServingOfficers]) {
        const CBushou* officer = Officer(id);
        // Serving the city is not enough: an officer who is away from it cannot be the finder.
        if (officer == nullptr || officer->GetPresentCityId() != cityId) continue;
        const bool governor = ReadBushouId(city.taishuId) == static_cast<int>(id);
        // Merits above the cap count as equal, so 65000 and 61000 are both 60000 and the lower id
        // wins.
        const int merit = std::min(officer->GetMerit(), kMeritCap);
        // The governor's place is compared before merit: a governor with merit 100 beats another
        // officer with 60000. Among the rest merit decides, then the id.
        const bool better = best < 0 || (governor && !bestGovernor) ||
                            (governor == bestGovernor && (merit > bestMerit || (merit == bestMerit && id < best)));
        if (better) {
            best = id;
            bestMerit = merit;
            bestGovernor = governor;
        }
    }
    return best >= 0 ? best : kStandInFinder;
}

// Who reports the find to the ruler: the officers by his side, the lowest post first, then the
// lower standing value, then the higher rank class; the stand-in reporter when nobody is there.
int Reporter(const CBushou& ruler, int forceId, int cityId, int finder) {
    std::vector<const CBushou*> list;
    // Leaves out the ruler, who hears the report, and the finder, who has already spoken, and
    // keeps an officer from being listed twice.
    auto consider = [&](const CBushou* officer) {
        if (officer == nullptr || officer->id == ruler.id || static_cast<int>(officer->id) == finder) return;
        if (std::find(list.begin(), list.end(), officer) == list.end()) list.push_back(officer);
    };
    if (ruler.GetLocationKind() == kWithArmy) {
        if (const CGunzei* army = FindGunzei(ReadGunzeiId(ruler.gunzeiOrButaiId))) {
            for (int n = 0; n < kArmyUnits; ++n) {
                const CButai* unit = FindButai(ReadRecordId(static_cast<std::int16_t>(army->butaiId[static_cast<std::size_t>(n)]), CButai::kCount));
                if (unit == nullptr) continue;
                for (const std::int16_t id : unit->bushouId) {
                    const CBushou* officer = Officer(ReadBushouId(id));
                    // Riding with the ruler does not suffice; the officer must also belong to the
                    // city of the find.
                    if (officer != nullptr && officer->GetCityId() == cityId) consider(officer);
                }
            }
        }
    } else if (ruler.GetLocationKind() != kInOffice) {
        if (const CCity* here = FindCity(ruler.GetPresentCityId())) {
            for (const std::uint16_t id : here->officerLists[CCity::kServingOfficers]) {
                const CBushou* officer = Officer(id);
                if (officer != nullptr && GetBushouForceId(officer) == forceId &&
                    officer->GetPresentCityId() == ruler.GetPresentCityId())
                    consider(officer);
            }
        }
    }
    if (list.empty()) return kStandInReporter;
    // No rank class reads as the lowest.
    auto rankOrder = [](const CBushou* officer) {
        // Lower numbers come first, and 9 stands for no rank class, which puts such an officer
        // behind those with classes 0 to 8.
        const int rank = GetBushouKaikyuu(officer);
        return rank < 0 ? 9 : rank;
    };
    std::stable_sort(list.begin(), list.end(), [&](const CBushou* a, const CBushou* b) {
        if (a->GetPost() != b->GetPost()) return a->GetPost() < b->GetPost();
        // Between equal posts the earlier service start year goes first. Years beyond the bounds
        // tie: 310 and 320 both count as 300, and the rank class decides.
        const int sa = std::clamp(a->GetServiceStartYear(), kStandingLow, kStandingHigh);
        const int sb = std::clamp(b->GetServiceStartYear(), kStandingLow, kStandingHigh);
        if (sa != sb) return sa < sb;
        if (rankOrder(a) != rankOrder(b)) return rankOrder(a) < rankOrder(b);
        // The id settles the last ties, so the choice does not depend on the order in which the
        // officers were gathered.
        return a->id < b->id;
    });
    return list.front()->id;
}

// The text is fetched at the call, so the arguments meant for it have to be set beforehand.
void Say(int speaker, int message) {
    GetMessageWin().ShowSpeakerMessage(speaker, GetMessage(static_cast<std::uint32_t>(message)));
}

// Clears all earlier message arguments first; a place argument therefore has to be set after this
// call.
void Officers(int a, int b, int c) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArgs(a, b, c, -1, -1);
}

// The scene of the find, for the players of the finding force.
void PlaySealScene(int cityId, int forceId) {
    // Tells the find in two halves, first at the city and then before the ruler. The find itself
    // is recorded by CheckSealDiscovery, so leaving here early changes nothing but what is shown.
    const CCity* city = FindCity(cityId);
    const CForce* force = FindForce(forceId);
    if (city == nullptr || force == nullptr) return;
    const int finder = Finder(*city);
    const CBushou* ruler = Officer(force->GetRulerId());
    const int rulerId = OfficerIdOf(ruler);

    // Paired with the call at the end of the scene, which shows the layers again.
    ShowMainScreenLayers(false, true);
    // The picture manager may be null; the spoken part then runs without backgrounds.
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kSceneStill, 0);
    Officers(kMessenger, finder, -1);
    GetMessageManager().SetPlaceArgAt(cityId, 0);
    Say(kMessenger, kSealMessengerMessage);
    (void)PlayOfficerVoice(kFinderWonderVoice, finder, -1, nullptr);
    Say(finder, kSealFinderMessage);
    Officers(kSecondVoice, finder, -1);
    Say(kSecondVoice, kSealSecondMessage);
    (void)PlayOfficerVoice(kFinderReplyVoice, finder, -1, nullptr);
    Officers(finder, kSecondVoice, rulerId);
    Say(finder, kSealFinderReplyMessage);

    // With no ruler the second half is left out, and the first background stays up until the
    // PopBackground at the end.
    if (ruler != nullptr) {
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
        // The order of the tests matters: an army or the office decides the picture before the
        // city is looked at, so a ruler in his office gets the office picture even if he is in the
        // city of the find.
        if (ruler->GetLocationKind() == kWithArmy) {
            if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kRulerWithArmyStill, 0);
        } else if (ruler->GetLocationKind() == kInOffice) {
            if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kRulerInOfficeStill, 0);
        } else if (ruler->GetPresentCityId() == cityId) {
            ShowSeichouBackground(cityId);
        } else {
            if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kRulerElsewhereStill, 0);
        }
        (void)PlayOfficerVoice(kMessengerVoice, kMessenger, -1, nullptr);
        Officers(kMessenger, rulerId, finder);
        Say(kMessenger, kSealRulerToldMessage);
        const int reporter = Reporter(*ruler, forceId, cityId, finder);
        (void)PlayOfficerVoice(kReporterVoice, reporter, -1, nullptr);
        // Set once for three messages: both parts of the report and the ruler's answer.
        Officers(reporter, rulerId, -1);
        Say(reporter, kSealReportMessage);
        Say(reporter, kSealReportMoreMessage);
        Say(rulerId, kSealRulerMessage);
    }
    GetMessageWin().CloseMessage(true);
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
    ShowMainScreenLayers(true, true);
}

}  // namespace

void EndGameAtYearLimit() {
    const int year = GetGameData().GetYear();
    // Year 150 ends the game and 151 does not; 349 goes on and 350 ends it. Year -101 is below the
    // first ending year and returns here.
    if ((year > kLastEarlyYear && year < kYearLimit) || year < kFirstEndingYear) return;
    if (IsBgmPlaying()) {
        StopBgm(kMusicFadeMs);
        // The fade gets its time before the jingle starts; without this wait the jingle would
        // follow the stop request at once.
        WaitForMusicFade();
    }
    PlayJingle(kEndJingle);
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetNumberArg(year, 0);
    ShowStepMessage(kYearEndMessage);
    StopJingle();
    // Has to be read before it is cleared below. Tracks 0 to 199 are accepted, and music still
    // playing with such a track saved is stopped without a fade.
    const int track = GetJingleSavedTrack();
    if (track >= 0 && track < kTracks && IsBgmPlaying()) StopBgm(0);
    ClearJingleSavedTrack();
    // Comes last, after the message has been shown and the sound state put in order.
    LeaveRunningGame();
}

void ApplyScenarioDateRules() {
    CGame& game = GetGameData();
    if (game.scenario.codeA == kNoDateRulesMode) return;
    const int year = game.GetYear();
    const int month = game.GetMonth();
    const int player = GetPlayerBushouId();
    // Applied rules are not marked here, so one that still matches is applied again at the next
    // call. That does no more than write the same values again.
    for (const SDateRule& rule : GetCalendarEventTable().dateRules) {
        if (IsGameRuleFlagSet(rule.skipFlag)) continue;
        // Year and month must both match. A rule that names the player's officer applies on any
        // date, unless its skip flag is set.
        const bool onDate = year == rule.year && month == rule.month;
        const bool byPlayer = rule.playerOfficer >= 0 && player == rule.playerOfficer;
        if (!onDate && !byPlayer) continue;
        for (const std::int16_t id : rule.released)
            if (CBushou* officer = Officer(id)) officer->scenarioFlag = 0;
        // Empties the whole member list, while the loop above resets a single flag. Ids without an
        // officer are passed over in both.
        for (const std::int16_t id : rule.unbound)
            if (CBushou* officer = Officer(id)) officer->memberId.fill(-1);
    }
}

// The order is fixed: find out whether the item turns up, play the scene, write the history, give
// the news and then hand the item over.
void CheckSealDiscovery() {
    CGame& game = GetGameData();
    const int sealId = GetCalendarEventTable().sealItem;
    if (sealId < 0 || sealId >= CItem::kCount) return;
    CItem& seal = game.items[static_cast<std::size_t>(sealId)];
    const bool hero = IsHeroScenario(game.scenario.GetId());
    // Outside the hero scenarios an item not in play becomes findable here, and can be found in
    // this same call.
    if (!hero && seal.holdState == kSealNotInPlay && HasHistoryDiverged(1)) seal.holdState = kSealFindable;

    const int cityId = ReadCityId(seal.codeI);
    const int forceId = GetCityForceIdById(cityId);
    // Drawn before the state is tested. The city's id is among the arguments, and a draw of 4 is a
    // find while 5 is not.
    const int draw = SeededRandom(100, 1, cityId, 0, 0, 0, 0);
    // A city without a force stops the find, since the item needs a new owner.
    if (hero || seal.holdState != kSealFindable || FindForce(forceId) == nullptr || draw >= kSealChance) return;

    const CBushou* player = GetPlayerBushou();
    const bool playersForce = player != nullptr && GetBushouForceId(player) == forceId;
    // A player whose army is in the running battle misses the scene, but still gets the news
    // below.
    if (playersForce && !FightsInRunningBattle(*player)) PlaySealScene(cityId, forceId);

    CMessageManager& m = GetMessageManager();
    // The scene leaves its own arguments behind, so they are cleared before the history entry is
    // written.
    m.ClearArgs();
    m.SetForceArg(forceId, 0);
    m.SetItemArg(sealId, 0);
    AddCityHistoryEntry(cityId, kSealHistoryMessage);

    if (playersForce) {
        (void)PlaySe(kGoodNewsSe);
        // Built anew because the news takes the place as well as the force and the item.
        m.ClearArgs();
        m.SetForceArg(forceId, 0);
        m.SetPlaceArgAt(cityId, 0);
        m.SetItemArg(sealId, 0);
        CMessageWin& win = GetMessageWin();
        win.ShowStillMessage(kFindStill, GetMessage(kSealNewsMessage));
        win.CloseMessage(true);
    }
    // Handed over last, so the scene and the news run before the owner changes.
    ChangeItemOwner(&seal, -1, forceId, -1, true, true);
}

void EasePlayerForceStanding() {
    const int player = GetPlayerBushouId();
    if (player < 0) return;
    // A draw of 25 still ends the step; 26 is the first that goes on.
    if (SeededRandom(100, 1, player, 0, 0, 0, 0) <= kEaseThreshold) return;
    std::vector<int> forces;
    for (int f = 0; f < CForce::kCount; ++f) {
        const CForce* force = FindForce(f);
        // Gathers the forces that have a ruler and whose state towards the player is the refused
        // one.
        if (force != nullptr && force->GetRulerId() >= 0 && GetPlayerForceState(f) == kRefusedStanding) forces.push_back(f);
    }
    if (forces.empty()) return;
    // The draw is used as an index into the list, and the range test below guards the access.
    const int pick = SeededRandom(static_cast<int>(forces.size()), 1, player, 0, 0, 0, 0);
    if (pick < 0 || pick >= static_cast<int>(forces.size())) return;
    // Clears the state of a single force per call; the others in the list keep theirs.
    SetPlayerForceState(forces[static_cast<std::size_t>(pick)], 0);
}

// Shows nothing in scenarios 50 to 55 or while a war is running.
void ShowMonthEndHelp() {
    const CGame& game = GetGameData();
    const int scenario = GetScenarioNumber();
    if ((scenario >= kFirstTutorialScenario && scenario <= kLastTutorialScenario) || IsWarRunning()) return;
    const int day = game.GetDayCount();
    // Day 89 still gets the first page, day 90 the second; day 180 gets none and day 270 the later
    // one.
    if (day < kFirstHelpDays) {
        ShowHelpOnce(kFirstHelp);
    } else if (day < kSecondHelpDays) {
        ShowHelpOnce(kSecondHelp);
    } else if (day >= kLaterHelpDays) {
        const CBushou* player = GetPlayerBushou();
        // With no player officer the test is false and the general later page is shown.
        ShowHelpOnce(player != nullptr && player->GetState() == kServingState ? kServingHelp : kLaterHelp);
    }
}
