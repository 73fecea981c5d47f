// The search of a city (see city_search.h).
#include "turn/city_search.h"

#include <algorithm>
#include <array>
#include <vector>

#include "command/main_screen_layers.h"
#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/city.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "data/town.h"
#include "rules/bonds.h"
#include "rules/bushou_actions.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_values.h"
#include "rules/bushou_work.h"
#include "rules/city_economy.h"
#include "rules/city_lists.h"
#include "rules/history.h"
#include "rules/ninmujou_goal.h"
#include "rules/ninmujou_posts.h"
#include "rules/ninmujou_rules.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "rules/town.h"
#include "sound/sound_entry.h"
#include "stage/core/stage.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "turn/bushou_behavior.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/message_win.h"

int g_TansakuMeetChance = 0;

namespace {

constexpr int kSearchWork = 10;
constexpr int kSearchLetter = 20;
// Added to a town id to get its place index on the map: town 5 is place 65. RevealTownBuildings
// and ShowMessageAtPlace both expect the shifted number.
constexpr int kTownPlaceBase = 60;
constexpr int kTownAmount = 150;
constexpr int kTownUndiscovered = 0;
constexpr int kTownDiscovered = 1;
constexpr int kStateFree = 2;
constexpr int kPostBound = 20;
constexpr int kReasonNotReceived = 4;
constexpr int kTextSize = 64;
constexpr std::array<int, 4> kMeetingStills = {11, 13, 17, 19};

// Grades for the mission, lower is better.
constexpr int kGradeOfficer = 0;
constexpr int kGradeTown = 1;
constexpr int kGradeCityMoney = 2;
constexpr int kGradeOther = 3;

int Today() { return GetGameData().GetDayCount(); }

// A town just found stands on the map again: every building of its place is back in use (the
// object load leaves the buildings of towns not yet found out of use).
void RevealTownBuildings(int place) {
    CBuildingObjectManager& buildings = GetStage().buildingObjects;
    for (CBuildingObject& building : buildings.pool) {
        if (building.placeIndex == place) {
            // Only the in-use bit is added, so the building's other flags survive.
            building.flags = static_cast<std::uint8_t>(building.flags | CArtificialObject::kInUse);
        }
    }
}

// Gives null for a null officer, for an id outside the letter table and for a slot whose kind is
// 0xFF, so callers need only one null test.
CNinmujou* LetterOf(const CBushou* o) {
    if (o == nullptr || o->ninmujouId < 0 || o->ninmujouId >= CNinmujou::kCount) return nullptr;
    CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(o->ninmujouId)];
    return letter.letterKind == 0xFF ? nullptr : &letter;
}

// The leader's search letter when it names the city searched.
CNinmujou* SearchLetterFor(const CBushou* o, int city) {
    // A leader without a present city has a negative city id. The test for that keeps such an id
    // from matching a letter whose target word is negative too.
    CNinmujou* letter = LetterOf(o);
    return letter != nullptr && letter->letterKind == kSearchLetter && city >= 0 && letter->GetTargetWord(0) == city
               ? letter
               : nullptr;
}

int Ability2(const CBushou* o) { return GetBushouEffectiveAbility(o, 2, true); }

// A preset of 0 or more replaces the random roll. With a preset of 40, the officer, town and money
// tests all compare the same 40 with their own chance. Without one, the key (2, 3 or 5) gives each
// test its own seed.
int Draw(int preset, int n, int city, int leader, int key) {
    return preset >= 0 ? preset : SeededRandom(n, 10, city, leader, key, 0, 0);
}

// The result is used as an index, from 0 to count - 1, so a caller passes the size of a list that
// holds something.
int Pick(int count) { return SeededRandom(count, 1, 0, 0, 0, 0, 0); }

// Collects the officers present in the city whom the player's officer could meet for the first
// time.
std::vector<int> MeetingCandidates(const CBushou& leader, int city) {
    std::vector<int> out;
    for (const CBushou& o : GetGameData().bushous) {
        // The negative city test matters because officers without a present city would otherwise
        // match a leader who has none either.
        if (!o.IsValid() || o.id == leader.id || o.GetPresentCityId() != city || city < 0) continue;
        // The acquaintance table covers ids below kRelationCount only. For a leader beyond it the
        // question is skipped and nobody is left out as known.
        if (leader.id < CBushou::kRelationCount && o.KnowsBushou(leader.id)) continue;
        const int position = GetBushouPositionIndex(&o);
        if (position == 13 || (position >= 15 && position <= 19)) continue;
        int reason = -1;
        // An officer whom the leader may not visit still counts when the refusal is
        // kReasonNotReceived; other refusals drop him.
        if (CanVisitBushou(&reason, leader.id, o.id) || reason == kReasonNotReceived) out.push_back(o.id);
    }
    return out;
}

std::vector<int> UndiscoveredTowns(int city) {
    std::vector<int> out;
    for (const CTown& t : GetGameData().towns)
        if (city >= 0 && ReadCityId(t.cityId) == city && t.townCode == kTownUndiscovered && t.id < CTown::kCount)
            out.push_back(t.id);
    return out;
}

// True when the player issued the letter or is the superior of the officer who did. Without a
// letter, a player officer or a readable issuer it is false.
bool PlayerIsIssuerOrAbove(const CNinmujou* letter) {
    const int player = GetPlayerBushouId();
    if (letter == nullptr || player < 0) return false;
    const int issuer = ReadBushouId(letter->letterWordB);
    return issuer >= 0 && (issuer == player || GetBushouSuperiorId(issuer, false) == player);
}

int Worth(const CBushou* o) {
    const std::array<int, 4> a = GetBushouEffectiveAbilities(o, true);
    return *std::max_element(a.begin(), a.end());
}

void SayAsLeader(int leader, int message, int slot = 1) {
    GetMessageWin().ShowSpeakerMessage(leader, GetMessage(static_cast<std::uint32_t>(message)), slot);
}

// Cuts the message to 63 bytes. The buffer starts out zeroed and the loop stops one short of its
// end, so the text stays terminated.
void History(int leader, int message, int x, int z) {
    char text[kTextSize] = {};
    const char* from = GetMessage(static_cast<std::uint32_t>(message));
    std::size_t n = 0;
    while (from[n] != '\0' && n + 1 < sizeof text) {
        text[n] = from[n];
        ++n;
    }
    (void)AddBushouJishouEntry(Today(), leader, text, x, z);
}

// The history entry of a found town, at the town's place on the map.
void HistoryAtTown(int leader, int town) {
    // The coordinates are those of the city the town belongs to. A town id out of range leaves
    // them at 0, 0.
    int x = 0;
    int z = 0;
    const CTown* t = town >= 0 && town < CTown::kCount ? &GetGameData().towns[static_cast<std::size_t>(town)] : nullptr;
    if (t != nullptr) GetCityPositionById(ReadCityId(t->cityId), &x, &z);
    History(leader, 11724, x, z);
}

void AddCityGold(int city, int sum) {
    if (CCity* c = FindCity(city)) (void)c->AddGold(sum);
}

}  // namespace

// Draws the outcome in a fixed order: hidden officer, meeting for the player only, then town, then
// money. Finding an officer or a town changes the game data here; messages, gold and the booking
// for the letter are left to ApplyTansakuOutcome.
void FinishTansakuWork(SBushouBehaviorContext& context) {
    CBushouBehavior* record = context.record;
    CBushou* leader = record == nullptr ? nullptr : FindBushou(record->bushouId[0]);
    if (leader == nullptr) {
        EndCurrentBushouBehavior(context);
        return;
    }
    const int L = leader->id;
    const int C = leader->GetPresentCityId();
    const CNinmujou* letter = SearchLetterFor(leader, C);
    // The letter's own byte serves as the roll while the leader has no outcome booked
    // (missionValue[0] below 0). Later searches under the same letter get -1 here and roll at
    // random.
    const int preset = letter != nullptr && leader->missionValue[0] < 0 && letter->letterByte >= 0 ? letter->letterByte : -1;

    int outcome = kTansakuNothing;
    const int officerChance = GetChousaBushouValue(L, C);
    // The comparison is strict: with a chance of 30, rolls 0 to 29 find the officer and 30 does
    // not.
    if (officerChance > 0 && Draw(preset, 100, C, L, 2) < officerChance) outcome = kTansakuOfficer;
    std::vector<int> candidates;
    if (L == GetPlayerBushouId()) {
        candidates = MeetingCandidates(*leader, C);
        // A passing roll replaces an officer found just above. Since the list must hold someone
        // first, the meeting case below can index it without another check.
        if (!candidates.empty() && SeededRandom(100, 10, C, L, 6, 0, 0) < g_TansakuMeetChance) outcome = kTansakuMeeting;
    }
    if (outcome == kTansakuNothing) {
        const int townChance = GetChousaTownValue(L, C);
        if (townChance > 0 && Draw(preset, 100, C, L, 3) < townChance) {
            outcome = kTansakuTown;
        } else {
            // With an ability of 90 the chance lies between 30 and 89, as the random part runs
            // from 0 to 59 and a third of the ability is added.
            const int moneyChance = std::min(Pick(60) + Ability2(leader) / 3, 100);
            if (moneyChance > 0 && Draw(preset, 100, C, L, 5) < moneyChance) outcome = kTansakuMoney;
        }
    }

    int subject = -1;
    int amount = 0;
    bool announce = false;
    switch (outcome) {
    case kTansakuMoney:
        // The sum is 100 to 499, and a tenth of it is the amount: 250 gold gives 25.
        subject = 100 + Pick(400);
        amount = subject * 10 / 100;
        break;
    case kTansakuOfficer: {
        CCity* city = FindCity(C);
        std::vector<int> hidden;
        if (city != nullptr)
            for (const std::uint16_t id : city->officerLists[CCity::kWaitingOfficers]) hidden.push_back(ReadBushouId(id));
        // An empty list or an id that leads to no officer turns the search into one that found
        // nothing. Town and money are not tried afterwards.
        CBushou* found = hidden.empty() ? nullptr : FindBushou(hidden[static_cast<std::size_t>(Pick(static_cast<int>(hidden.size())))]);
        if (found == nullptr) {
            outcome = kTansakuNothing;
            break;
        }
        // The state changes before the position is asked for, so the post stored below belongs to
        // the free officer. Positions outside 0 to 19 are stored as 0xFF.
        found->state = kStateFree;
        const int position = GetBushouPositionIndex(found);
        found->post = static_cast<std::uint8_t>(position >= 0 && position < kPostBound ? position : 0xFF);
        RebuildCityLists(city);
        subject = found->id;
        const int worth = Worth(found);
        // The best ability counts squared: 80 gives 6400 * 60 / 2000 = 192.
        amount = worth * worth * 60 / 2000;
        break;
    }
    case kTansakuTown: {
        const std::vector<int> towns = UndiscoveredTowns(C);
        const int town = towns[static_cast<std::size_t>(Pick(static_cast<int>(towns.size())))];
        // From here on UndiscoveredTowns leaves this town out, so it cannot be found twice.
        GetGameData().towns[static_cast<std::size_t>(town)].townCode = kTownDiscovered;
        announce = L == GetPlayerBushouId() || PlayerIsIssuerOrAbove(letter);
        RevealTownBuildings(town + kTownPlaceBase);
        subject = town;
        amount = kTownAmount;
        break;
    }
    case kTansakuMeeting:
        subject = candidates[static_cast<std::size_t>(Pick(static_cast<int>(candidates.size())))];
        break;
    default: break;
    }
    // The leader is looked up through context.record again in there, so this has to come before
    // the record is ended.
    ApplyTansakuOutcome(context, outcome, subject, amount, announce);
    EndCurrentBushouBehavior(context);
    if (L != GetPlayerBushouId()) (void)CompleteNinmujouIfAchieved(leader);
}

// Runs in two halves. The first depends on who searched (the player, an officer of his force, or
// anyone else) and sets the grade while showing and paying out the result. The second books that
// grade for the letter, renown and experience in the same way for all.
void ApplyTansakuOutcome(SBushouBehaviorContext& context, int outcome, int subject, int amount, bool announce) {
    CBushou* leader = context.record == nullptr ? nullptr : FindBushou(context.record->bushouId[0]);
    if (leader == nullptr) return;
    const int L = leader->id;
    const int C = leader->GetPresentCityId();
    CNinmujou* letter = SearchLetterFor(leader, C);
    const int player = GetPlayerBushouId();
    const int playerForce = GetPlayerForceId();
    CMessageManager& m = GetMessageManager();
    CMessageWin& win = GetMessageWin();
    int grade = kGradeOther;
    int cx = 0;
    int cz = 0;
    GetCityPositionById(C, &cx, &cz);
    m.ClearArgs();
    // The subject is an officer id for these two outcomes only; for the others it is a sum or a
    // town and must not fill an officer argument.
    m.SetBushouArgs(L, outcome == kTansakuOfficer || outcome == kTansakuMeeting ? subject : -1, -1, -1, -1);
    if (C >= 0) m.SetCityArg(C, 0);
    if (outcome == kTansakuTown) m.SetStringArg(GetTownName(subject), 0);

    if (L == player) {
        switch (outcome) {
        case kTansakuNothing:
            (void)PlaySe(9);
            SayAsLeader(L, 11917);
            break;
        case kTansakuMoney: {
            bool toCity = false;
            (void)PlaySe(7);
            m.SetNumberArg(subject, 0);
            // The question comes only when the player serves a force and holds a search letter for
            // this city. Answering no gives the sum to the city; in the other cases he keeps it.
            if (playerForce >= 0 && letter != nullptr && !win.AskYesNoSpeaker(L, GetMessage(11913), 1)) toCity = C >= 0;
            if (toCity) {
                SayAsLeader(L, 11915);
                win.ClearNamePlates();
                win.ShowMessage(GetMessage(11916));
                AddCityGold(C, subject);
                grade = kGradeCityMoney;
            } else {
                // The player keeps the sum: for the mission it counts as nothing found.
                win.ClearNamePlates();
                win.ShowMessage(GetMessage(11914));
                (void)GetGameData().player.AddMoney(subject);
                outcome = kTansakuNothing;
                amount = 0;
            }
            break;
        }
        case kTansakuOfficer: {
            const CBushou* found = FindBushou(subject);
            History(L, 11725, cx, cz);
            // 1 when the two share a kizuna or the leader already knows the officer, else 0. It
            // goes into message 11907 as its number.
            const int known = GetBushouKizunaIdById(static_cast<std::uint32_t>(L), static_cast<std::uint32_t>(subject)) >= 0
                                  ? 1
                                  : (found != nullptr && subject < CBushou::kRelationCount && leader->KnowsBushou(subject) ? 1 : 0);
            (void)PlaySe(8);
            m.SetNumberArg(known, 0);
            SayAsLeader(L, 11907);
            grade = kGradeOfficer;
            break;
        }
        case kTansakuTown:
            HistoryAtTown(L, subject);
            (void)PlaySe(8);
            SayAsLeader(L, 11911);
            grade = kGradeTown;
            break;
        case kTansakuMeeting: {
            const int still = kMeetingStills[static_cast<std::size_t>(Pick(static_cast<int>(kMeetingStills.size())))];
            SwitchStillBackground(still, HideMainScreenLayersCallback);
            SayAsLeader(L, 11918, 0);
            (void)PlayOfficerVoice(125, L, subject, nullptr);
            SayAsLeader(L, 11919, 0);
            (void)PlayOfficerVoice(126, subject, L, nullptr);
            // The met officer speaks next, so the two officers swap argument places.
            m.SetBushouArgs(subject, L, -1, -1, -1);
            win.ShowSpeakerMessage(subject, GetMessage(11920), 2);
            (void)PlaySe(8);
            win.ShowMessage(GetMessage(11921));
            win.CloseMessage(true);
            ShowMainScreenLayers(true, false);
            if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
            // Both sides are marked as acquainted, which keeps this officer out of
            // MeetingCandidates from now on. Ids beyond the relation table are left unmarked.
            if (CBushou* met = FindBushou(subject); met != nullptr && L < CBushou::kRelationCount && subject < CBushou::kRelationCount) {
                leader->SetKnowsBushou(subject, true);
                met->SetKnowsBushou(L, true);
            }
            // This grade reaches only the experience gain at the end, because a meeting skips the
            // booking for the letter.
            grade = kGradeCityMoney;
            break;
        }
        default: break;
        }
        win.CloseMessage(true);
    } else if (playerForce >= 0 && GetBushouForceId(leader) == playerForce) {
        switch (outcome) {
        case kTansakuMoney: {
            const CCity* city = FindCity(C);
            // Only a player who governs the city is told; the gold is added below either way.
            if (city != nullptr && player >= 0 && city->taishuId == player) {
                (void)PlaySe(7);
                m.SetNumberArg(subject, 0);
                win.ShowMessage(GetMessage(11916));
            }
            AddCityGold(C, subject);
            grade = kGradeCityMoney;
            break;
        }
        case kTansakuOfficer:
            if (PlayerIsIssuerOrAbove(LetterOf(leader))) {
                History(L, 11725, cx, cz);
                (void)PlaySe(8);
                win.ShowMessage(GetMessage(11910));
                win.CloseMessage(true);
            }
            grade = kGradeOfficer;
            break;
        case kTansakuTown: {
            HistoryAtTown(L, subject);
            if (announce) {
                (void)PlaySe(8);
                ShowMessageAtPlace(subject + kTownPlaceBase, GetMessage(11912));
                win.CloseMessage(true);
            }
            grade = kGradeTown;
            break;
        }
        default: break;
        }
    } else {
        if (outcome == kTansakuMoney) AddCityGold(C, subject);
        if (outcome == kTansakuOfficer) grade = kGradeOfficer;
        if (outcome == kTansakuTown) grade = kGradeTown;
    }

    if (letter != nullptr && outcome != kTansakuMeeting) {
        // Translates the booked outcome into its grade: money 2, officer 0, town 1. Nothing or no
        // booking counts as 4, worse than every grade given above.
        static constexpr int kBookedGrade[4] = {4, 2, 0, 1};
        const int booked = leader->missionValue[0];
        const int bookedGrade = booked >= 1 && booked <= 3 ? kBookedGrade[booked] : 4;
        // A result replaces the booked one when it is as good or better. A town (1) replaces money
        // (2), while money leaves a booked officer (0) in place.
        if (bookedGrade >= grade) SetBushouMissionCounters(leader, outcome, subject, amount);
        // Asked after the counters are set, so that this search counts towards the goal. The day
        // of the deadline itself is still in time.
        if (Today() <= std::clamp(letter->letterValue, 0, 65535) && IsNinmujouAchievedById(letter->id))
            SetBushouAchievedFlag(*leader, 1);
        if (outcome != kTansakuNothing) {
            int points = 100;
            // Scaled so that 500 would be worth 100 points: a find of 250 gives 50.
            if (outcome == kTansakuMoney) points = subject * 100 / 500;
            if (outcome == kTansakuOfficer) {
                const std::array<int, 4> a = GetBushouEffectiveAbilities(FindBushou(subject), true);
                const int best = *std::max_element(a.begin(), a.end());
                // The higher of the average and the squared best ability counts, which favours a
                // specialist: 90, 30, 30, 30 averages 45 but gives 8100 / 100 = 81.
                points = std::max((a[0] + a[1] + a[2] + a[3]) / 4, best * best / 100);
            }
            ChangeBushouRenownById(static_cast<std::uint32_t>(L), kSearchWork, points, 0, grade, kNoWorkRenown, -1);
        }
    }
    // Given for every outcome, with or without a letter, even when nothing was found.
    GainBushouWorkExperienceById(static_cast<std::uint32_t>(L), kSearchWork, false, 0, grade, -1);
}
