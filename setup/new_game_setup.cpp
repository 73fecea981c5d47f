// The new game's set-up steps and what each writes into the game records (see new_game_setup.h).
#include "setup/new_game_setup.h"

#include <algorithm>
#include <cstddef>

#include "app/app_main.h"
#include "app/background_jobs.h"
#include "app/run_frame.h"
#include "app/shared_services.h"
#include "command/initial_gauge.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/entry_bushou.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/menshiki.h"
#include "data/play_record.h"
#include "data/save_slot.h"
#include "data/scenario_load.h"
#include "data/system_data.h"
#include "engine/system/system.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_relations.h"
#include "rules/city_lists.h"
#include "rules/force_members.h"
#include "rules/game_start.h"
#include "rules/gundan_rules.h"
#include "rules/new_game.h"
#include "rules/player_record.h"
#include "screens/strategy_screen.h"
#include "setup/confirm_sel_dlg.h"
#include "setup/hero_story.h"
#include "setup/player_sel_dlg.h"
#include "setup/scenario_officer_tables.h"
#include "setup/scenario_select.h"
#include "setup/setup_flow.h"
#include "setup/setup_frame.h"
#include "sound/sound_entry.h"
#include "ui/system/config_dlg.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/ongoing_notification.h"

// The lists point into the game's officer records and own nothing. A raised officer stands both in
// PlayerCandidates and in one of the two raised lists, and EmptyLists drops them all when the
// set-up starts and ends.
std::vector<CBushou*> EntryList;
std::vector<CBushou*> PlayerCandidates;
std::vector<CBushou*> RaisedHiddenOfficers;
std::vector<CBushou*> RaisedAbsentOfficers;
int ChosenOfficer = -1;

namespace {

constexpr int kYearMax = 350;
constexpr int kMonthMax = 11;
constexpr int kScenarioLimit = 100;
constexpr int kAdultAge = 15;
constexpr int kRelationLimit = 1000;
constexpr int kKindRegistered = 4;
constexpr int kKindContent = 5;
constexpr int kKindServingOnly = 6;
constexpr int kLastSetKind = 8;
constexpr int kFirstContentId = 850;
constexpr int kLastContentId = 899;
constexpr int kMeritMax = 60000;
constexpr int kGaugeMax = 255;
constexpr int kLastChosenId = 1299;
constexpr int kNewGameCaption = 102;
constexpr int kOfficerCaption = 106;
constexpr int kOptionsCaption = 108;
constexpr int kConfirmVoice = 96;
constexpr int kVoiceFadeMs = 100;
constexpr int kStartedSe = 129;

enum Step : int { kStepScenario, kStepEntries, kStepOfficer, kStepOptions, kStepConfirm, kStepEnd };

// Null means that the dialogs run. A script may also leave out single steps, since each step tests
// its own function and falls back to its dialog.
const NewGameSetupScript* g_script = nullptr;
// Hands the scenario number to LoadScenarioJob, because a background job takes no arguments.
int g_scenario = -1;
// The chosen scenario's tables did not read.
bool g_loadFailed = false;

// What placing the entries changed of an entry officer, put back when the player steps back.
struct SEntryPlacement {
    CBushou* officer;
    std::uint8_t post;
    std::uint8_t cityId;
    std::uint8_t presentCityId;
    std::uint8_t locationKind;
    std::int16_t serviceStartYear;
    std::uint8_t gauge;
    std::uint16_t merit;
};
// Filled by PlaceEntryOfficers with one row per officer in EntryList, and emptied by
// BuildEntryList. ResetEntryOfficers copes with an officer who has no row.
std::vector<SEntryPlacement> g_placements;
int g_setupScenario = 0;
// -1 means that no key is set and ChooseNewGameKey draws one from the clock; 0 is a key like the
// rest.
int g_newGameKey = -1;

// The content officers that come only once the play record has them.
bool IsLockedContentOfficer(int id) {
    return id == 850 || id == 851 || (id >= 853 && id <= 859) || id == 865 || id == 866 || (id >= 896 && id <= 898);
}

// Limits the header's year to -400 through 350, so a header year of 400 is played as 350. The
// month below counts from 0, with 11 as the last.
int StartYear(const CScenario& scenario) { return std::clamp(scenario.GetStartYear(), kEntryYearMin, kYearMax); }
int StartMonth(const CScenario& scenario) { return std::clamp(scenario.GetStartMonth(), 0, kMonthMax); }

// Dead before the scenario starts: the death years count, he is of age (unless every officer
// is) and his death year lies before the start year.
bool IsDeadAtStart(const CBushou& officer) {
    const CScenario& scenario = GetGameData().scenario;
    if (IgnoresDeathYears(scenario)) return false;
    if (!IsAllAdultScenario(scenario) && GetBushouAge(&officer) < kAdultAge) return false;
    // The comparison is strict: with a start in 200, a death year of 199 counts as dead and 200
    // does not. Both sides stop at 350, so a later death year never falls before the start.
    return std::min<int>(officer.thirdYear, kYearMax) < StartYear(scenario);
}

// Empties forces 50-53 and corps 116-119. Each old ruler's city is reached through his record, so
// that city is let go before the ruler's id is wiped from the force.
void ClearNewForceSlots(CGame& game) {
    for (int k = 0; k < kNewForceSlots; ++k) {
        CForce& force = game.forces[static_cast<std::size_t>(kFirstNewForce + k)];
        if (force.rulerId < CBushou::kCount) {
            const CBushou& ruler = game.bushous[force.rulerId];
            if (ruler.cityId < kSetupCities) {
                CCity& city = game.cities[ruler.cityId];
                city.gundanId = kNoId8;
                city.taishuId = -1;
            }
        }
        force.rulerId = kNoId16;
        CGundan& corps = game.gundans[static_cast<std::size_t>(kFirstNewForceCorps + k)];
        corps.forceId = kNoId8;
        corps.leaderId = kNoId16;
    }
}

void EmptyLists() {
    g_placements.clear();
    EntryList.clear();
    PlayerCandidates.clear();
    RaisedHiddenOfficers.clear();
    RaisedAbsentOfficers.clear();
    ChosenOfficer = -1;
}

// Runs a set-up job under the loading notice: on this thread when scripted so (or when the
// table has no room), else on "BackRead" with frames until it has left the table. A frame that
// ends the wait cancels the job and waits for it.
void RunSetupJob(BackgroundJob job) {
    // With inline jobs the table is not touched at all. When registering fails, the job still
    // runs, here and without frames, so the caller can count on the same outcome.
    if ((g_script != nullptr && g_script->inlineJobs) || !RegisterBackgroundJob(job, nullptr)) {
        job();
        return;
    }
    // The records are marked as the job's before the first frame runs, and the mark comes off only
    // after the job has been removed from the table.
    SetGameRecordsOwnedByJob(true);
    ShowLoadingNotification();
    while (true) {
        const int state = GetBackgroundJobState(job);
        // A free slot counts as finished too, since the job may already have left the table by the
        // time its state is read.
        if (state == kJobDone || state == kJobFree) break;
        if (RunFrame() != 0) break;
    }
    // After a normal end this just clears the slot. After a broken-off wait it first cancels and
    // polls until nothing runs, so that the set-up does not go on while the job still writes.
    if (IsBackgroundJobRegistered(job)) {
        if (GetBackgroundJobState(job) != kJobDone) {
            CancelBackgroundJobs();
            while (IsBackgroundJobRunning()) PollBackgroundJobs();
        }
        RemoveBackgroundJob(job);
    }
    SetGameRecordsOwnedByJob(false);
    if (COngoingNotification* notice = GetLoadingNotification()) notice->Close();
}

// Moves an officer between two of his city's lists.
void MoveBetweenCityLists(const CBushou& officer, std::size_t from, std::size_t to, bool add) {
    // An officer without one of the 60 cities stands in no city list, so there is nothing to move.
    if (officer.cityId >= kSetupCities) return;
    CCity& city = GetGameData().cities[officer.cityId];
    (void)city.officerLists[from].Remove(officer.id);
    if (add) (void)city.officerLists[to].AddInIdOrder(officer.id);
}

// Undoes the raising done by BuildPlayerCandidateLists. With keepChosen the chosen officer stays
// free and in play; without it he goes back like the others. The raised lists are left filled, so
// a later cancel can still find him.
void RestoreRaised(bool keepChosen) {
    for (CBushou* officer : RaisedHiddenOfficers) {
        if (keepChosen && officer->id == ChosenOfficer) continue;
        officer->state = kBushouWaiting;
        officer->post = kPostWaiting;
        MoveBetweenCityLists(*officer, CCity::kFreeOfficers, CCity::kWaitingOfficers, true);
    }
    for (CBushou* officer : RaisedAbsentOfficers) {
        if (keepChosen && officer->id == ChosenOfficer) continue;
        officer->state = kBushouNotAppeared;
        officer->post = kPostNotAppeared;
        // An absent officer belongs in no city list, so he is taken out of the free list and added
        // nowhere; with add false the second list is ignored.
        MoveBetweenCityLists(*officer, CCity::kFreeOfficers, CCity::kFreeOfficers, false);
    }
}

bool InScenarioTables(int id) {
    for (int t = 0; t < kScenarioOfficerTables; ++t)
        for (int i = 0; i < kScenarioOfficerTableSize; ++i)
            if (ScenarioTableOfficer(t, i) == id) return true;
    return false;
}

void MarkMutual(CBushou* a, CBushou* b) {
    if (a == nullptr || b == nullptr || a == b) return;
    // The marks exist for ids below 1000, so a pair can end up marked on one side: with a as 1200
    // and b as 30, a knows b while b gets no mark for a.
    if (b->id < kRelationLimit) a->SetKnowsBushou(b->id, true);
    if (a->id < kRelationLimit) b->SetKnowsBushou(a->id, true);
}

// Takes an int so that a signed -1 and an unsigned "none" id both fail the same test.
bool Valid(int id) { return id >= 0 && id < CBushou::kCount; }

// The family, marriage and sworn ties of one officer with the rest of the set.
void AcquaintKin(CGame& game, CBushou& a, const std::vector<CBushou*>& all) {
    for (CBushou* b : all) {
        if (b == &a) continue;
        const int bid = b->id;
        // Looks from child to parent only. The parent's side is covered when the child takes his
        // turn as a, because MarkMutual writes both directions.
        bool tie = (Valid(a.fatherId) && a.fatherId == bid) || (Valid(a.motherId) && a.motherId == bid);
        for (const std::int16_t spouse : a.spouseId) tie = tie || (Valid(spouse) && spouse == bid);
        // The spouse lists are read from both sides, so a marriage entered on one record alone
        // still counts.
        for (const std::int16_t spouse : b->spouseId) tie = tie || (Valid(spouse) && spouse == a.id);
        tie = tie || (Valid(a.swornGroupId) && a.swornGroupId == b->swornGroupId);
        // Brothers and sisters: the same family head is not enough, they must also share a valid
        // father or mother. Two officers under one head with father 12 are tied; two cousins under
        // that head are not.
        if (!tie && Valid(a.familyHeadId) && a.familyHeadId == b->familyHeadId) {
            tie = (Valid(a.fatherId) && a.fatherId == b->fatherId) || (Valid(a.motherId) && a.motherId == b->motherId);
        }
        if (tie) MarkMutual(&a, b);
    }
    (void)game;
}

int SetupJobForce(const CGame& game, const CBushou& officer) {
    // An officer without a corps, or whose corps has no force, gives -1. Callers that compare
    // forces must rule out -1 first, or all the unattached would look like one force.
    if (officer.gundanId >= CGundan::kCount) return -1;
    const int force = game.gundans[officer.gundanId].forceId;
    return force < CForce::kCount ? force : -1;
}

}  // namespace

// The scenario row's set-up bytes.
bool IsAllAdultScenario(const CScenario& scenario) { return scenario.codeC != 0 && scenario.codeC != kNoId8; }
// Both 0 and the "none" byte mean off; other values switch the rule on, as for the all-adult byte
// above.
bool IgnoresDeathYears(const CScenario& scenario) { return scenario.codeD != 0 && scenario.codeD != kNoId8; }

bool IsEntryOfficerOfAge(const CBushou& officer) {
    return IsAllAdultScenario(GetGameData().scenario) || GetBushouAge(&officer) > kAdultAge - 1;
}

bool IsEnteredForNewGame(const CBushou& officer, const CPlayRecord& record) {
    const int id = officer.id;
    if (officer.kind == kKindRegistered) return true;
    if (officer.kind != kKindContent || id < kFirstContentId || id > kLastContentId) return false;
    // The play record's flags count from id 850, so officer 850 reads flag 0 and officer 896 reads
    // flag 46. An officer who is not locked enters without a look at the record.
    return !IsLockedContentOfficer(id) || record.GetExtraBushouFlag(static_cast<unsigned>(id - kFirstContentId)) != 0;
}

// Starts the entries afresh: those who may enter lose their city, corps and service year, and
// their post becomes an assignment code. Earlier choices are lost, so this must not be used for a
// plain step back; ResetEntryOfficers does that.
void BuildEntryList() {
    CGame& game = GetGameData();
    EntryList.clear();
    g_placements.clear();
    // Must come before the loop. It finds the new forces' cities through their rulers, and the
    // loop wipes the city of a ruler who is an entry officer.
    ClearNewForceSlots(game);
    const CPlayRecord& record = GetPlayRecord();
    for (CBushou& officer : game.bushous) {
        if (!officer.IsValid()) continue;
        if (!IsEnteredForNewGame(officer, record)) continue;
        EntryList.push_back(&officer);
        officer.cityId = kNoId8;
        officer.locationKind = 0;
        officer.presentCityId = kNoId8;
        // The state stays at dead while the assignment is open, and the post tells what is to
        // become of him until PlaceEntryOfficers turns it into a real state.
        officer.state = kBushouDead;
        officer.gundanId = kNoId8;
        officer.serviceStartYear = 0;
        officer.post = static_cast<std::uint8_t>(IsDeadAtStart(officer) ? kEntryDeadAtStart : kEntryNotTakingPart);
    }
}

// Turns the assignment codes into states, cities, posts and starting values. It reads the code
// from post and then overwrites it, so a second run needs ResetEntryOfficers in between.
void PlaceEntryOfficers() {
    CGame& game = GetGameData();
    const int startYear = StartYear(game.scenario);
    g_placements.clear();
    for (CBushou* officer : EntryList) {
        // Taken before the first write to the officer, since both his post and his possibly empty
        // city are replaced below.
        g_placements.push_back({officer, officer->post, officer->cityId, officer->presentCityId, officer->locationKind,
                                officer->serviceStartYear, officer->gauge, officer->merit});
        // An officer with no city is given a random one. This also goes for those not taking part,
        // who use up a random number though they stay dead.
        const int city = officer->cityId < kSetupCities ? officer->cityId : NextRandom(kSetupCities);
        // Codes other than ruler, serving and free, such as 16 and 17, keep this state and so stay
        // out of the game.
        int state = kBushouDead;
        if (officer->post == kEntryRuler || officer->post == kEntryServing) {
            state = kBushouServing;
        } else if (officer->post == kEntryFree) {
            state = IsEntryOfficerOfAge(*officer) ? kBushouFree : kBushouNotAppeared;
        }
        officer->cityId = static_cast<std::uint8_t>(city);
        officer->presentCityId = static_cast<std::uint8_t>(city);
        officer->locationKind = 0;
        officer->state = static_cast<std::uint8_t>(state);
        // Asked after the state and cities are written, so the position is that of the placed
        // officer. From here on post holds a position and no longer an entry code.
        const int position = GetBushouPositionIndex(officer);
        officer->post = position >= 0 ? static_cast<std::uint8_t>(position) : kNoId8;
        // Those not serving get year 0, which passes the range test below. A serving officer in a
        // scenario starting in 320 fails it, as 300 is the last service year, and keeps the year
        // he had.
        const int serviceYear = state == kBushouServing ? startYear : 0;
        if (serviceYear >= kEntryYearMin && serviceYear <= kEntryServiceYearMax) officer->serviceStartYear = static_cast<std::int16_t>(serviceYear);
        // Without a corps there is nothing to work the gauge and merit out from, so both are 0 and
        // the rest is skipped.
        if (officer->gundanId >= CGundan::kCount) {
            officer->gauge = 0;
            officer->merit = 0;
            continue;
        }
        const int gauge = GetInitialBushouGauge(officer->id, officer->gundanId);
        if (gauge >= 0 && gauge <= kGaugeMax) officer->gauge = static_cast<std::uint8_t>(gauge);
        // A ruler starts with no merit. The test uses the post just written, and a result outside
        // 0-60000 leaves the old merit in place rather than being cut to 16 bits.
        const int merit = officer->post == kPostRuler ? 0 : GetBushouStartKouseki(officer, SetupJobForce(game, *officer), false);
        if (merit >= 0 && merit <= kMeritMax) officer->merit = static_cast<std::uint16_t>(merit);
    }
}

// Makes the entries editable again after the officer choice. The saved values are needed because
// both the placing and CompleteNewGameOfficersJob overwrite the posts and places. The corps is not
// among them, since the placing does not change it.
void ResetEntryOfficers() {
    for (CBushou* officer : EntryList) {
        officer->state = kBushouDead;
        const auto placed = std::find_if(g_placements.begin(), g_placements.end(),
                                         [officer](const SEntryPlacement& p) { return p.officer == officer; });
        if (placed != g_placements.end()) {
            // The assignment the player gave him, and the place he had, as before the placing:
            // a free officer too young to serve was placed as not yet in the game.
            officer->post = placed->post;
            officer->cityId = placed->cityId;
            officer->presentCityId = placed->presentCityId;
            officer->locationKind = placed->locationKind;
            officer->serviceStartYear = placed->serviceStartYear;
            officer->gauge = placed->gauge;
            officer->merit = placed->merit;
        } else if (officer->post == kEntryDeadAtStart) {
            officer->post = static_cast<std::uint8_t>(IsDeadAtStart(*officer) ? kEntryDeadAtStart : kEntryNotTakingPart);
        }
    }
}

void LoadScenarioJob() {
    // RunNewGameSetup reads the flag once RunSetupJob has returned, as the job itself has no way
    // to give back a result.
    g_loadFailed = !StartNewGame(g_scenario);
    if (g_loadFailed) {
        // Nothing to enter: the set-up goes back to the scenarios.
        EntryList.clear();
        return;
    }
    CGame& game = GetGameData();
    // The scenario's date and options come first, then the registered officers, and the entry list
    // last, because it is gathered from the finished officer records.
    game.BeginScenario(g_scenario, StartYear(game.scenario), StartMonth(game.scenario));
    (void)ApplyEntryBushouToGame();
    BuildEntryList();
}

void LoadChosenScenario(int scenario) {
    g_scenario = scenario;
    RunSetupJob(&LoadScenarioJob);
}

// Brings the derived data in line with the placed officers: relations, posts, lists, then who
// knows whom. It runs again on every return to the officer step, since the entries may have
// changed in between.
void CompleteNewGameOfficersJob() {
    CGame& game = GetGameData();
    RebuildRuntimeLists();
    std::vector<CBushou*> set;
    set.reserve(CBushou::kCount);
    for (CBushou& officer : game.bushous) {
        // Entry officers who do not take part are still in the dead state, so this also keeps them
        // out of the relations.
        if (!officer.IsValid() || officer.state == kBushouDead) continue;
        if (officer.kind > kLastSetKind || officer.kind == kKindServingOnly) continue;
        set.push_back(&officer);
    }
    // Every ordered pair's intimacy mark, worked out once per officer.
    UpdateRelationMarksAmong(set);
    RecalcBushouIntimacySumsOf(set);
    // Goes over all the records, not just the set, and a negative position leaves the post as it
    // is.
    for (CBushou& officer : game.bushous) {
        const int position = GetBushouPositionIndex(&officer);
        if (position >= 0) officer.post = static_cast<std::uint8_t>(position);
    }
    for (CCity& city : game.cities) RebuildCityLists(&city);
    for (CGundan& corps : game.gundans) RebuildGundanCityList(&corps);
    RebuildCityNodeLists();
    for (CForce& force : game.forces) RebuildForceGundanList(&force);

    const int startYear = StartYear(game.scenario);
    const int startMonth = StartMonth(game.scenario);
    for (const CMenshiki& record : game.menshikis) {
        if (!Valid(record.officerA) || !Valid(record.officerB)) continue;
        // A pair whose record is not yet dated at the scenario's start stays unmarked. The ids
        // were tested above because the records may hold empty pairs.
        if (record.IsDatedBy(startYear, startMonth)) MarkBushouPairAcquainted(record.officerA, record.officerB);
    }
    for (CBushou* a : set) {
        // An officer outside the 60 cities is present nowhere and gets location kind 5; the others
        // start out at home.
        a->presentCityId = a->cityId < kSetupCities ? a->cityId : kNoId8;
        a->locationKind = a->cityId < kSetupCities ? 0 : 5;
        if (a->state == kBushouServing) {
            const int force = SetupJobForce(game, *a);
            // Without this test all officers with no force would match each other on -1 and be
            // made acquainted. The inner loop covers all records, so force members left out of the
            // set are marked too.
            if (force >= 0) {
                for (CBushou& b : game.bushous)
                    if (&b != a && SetupJobForce(game, b) == force) MarkMutual(a, &b);
            }
        }
        AcquaintKin(game, *a, set);
    }
}

void PrepareOfficersForSelection() { RunSetupJob(&CompleteNewGameOfficersJob); }

// Gathers the candidates in record order and lifts hidden and absent officers to free, so that
// they show as such in the choice. Each lift must be undone by CommitPlayerCandidate or
// RestorePlayerCandidates before this runs again, as the raised lists are emptied here.
void BuildPlayerCandidateLists() {
    PlayerCandidates.clear();
    RaisedHiddenOfficers.clear();
    RaisedAbsentOfficers.clear();
    ChosenOfficer = -1;
    CGame& game = GetGameData();
    for (CBushou& officer : game.bushous) {
        if (!officer.IsValid()) continue;
        switch (officer.state) {
            case kBushouWaiting:
                PlayerCandidates.push_back(&officer);
                RaisedHiddenOfficers.push_back(&officer);
                officer.state = kBushouFree;
                officer.post = kPostFree;
                MoveBetweenCityLists(officer, CCity::kWaitingOfficers, CCity::kFreeOfficers, true);
                break;
            case kBushouNotAppeared:
                // An absent officer is offered only if one of the scenario officer tables names
                // him; the others stay absent and are not listed.
                if (!InScenarioTables(officer.id)) break;
                PlayerCandidates.push_back(&officer);
                RaisedAbsentOfficers.push_back(&officer);
                officer.state = kBushouFree;
                officer.post = kPostFree;
                // He was in none of the city's lists before, so he is simply added, where a hidden
                // officer has to be moved.
                if (officer.cityId < kSetupCities) (void)game.cities[officer.cityId].officerLists[CCity::kFreeOfficers].AddInIdOrder(officer.id);
                break;
            case kBushouFree:
            case kBushouServing: PlayerCandidates.push_back(&officer); break;
            default: break;
        }
    }
}

// Everyone raised but the chosen officer goes back to hidden or absent, so the game does not start
// with them free.
void CommitPlayerCandidate(int officer) {
    ChosenOfficer = officer;
    RestoreRaised(true);
}

void RestorePlayerCandidates() { RestoreRaised(false); }

int FirstCandidateInPlay() {
    for (const CBushou* officer : PlayerCandidates) {
        // A raised officer has the same free state as one who was free before, so only the raised
        // lists can tell them apart.
        const auto raised = [officer](const std::vector<CBushou*>& list) {
            return std::find(list.begin(), list.end(), officer) != list.end();
        };
        if (!raised(RaisedHiddenOfficers) && !raised(RaisedAbsentOfficers)) return officer->id;
    }
    return -1;
}

int RunPlayerSelection() {
    if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->Caption().captionImage = kOfficerCaption;
    int officer = -1;
    if (g_script != nullptr && g_script->player) {
        officer = g_script->player();
    } else {
        CPlayerSelDlg dialog;
        officer = dialog.Run();
    }
    CGame& game = GetGameData();
    // Cleared before the answer is looked at, so backing out leaves no earlier choice in the
    // records.
    game.player.Clear();
    if (officer >= 0 && officer <= kLastChosenId) {
        game.player.bushouId = static_cast<std::uint16_t>(officer);
        // Must follow the write of the player's id, which the refresh works from.
        RefreshPlayerRegardBytes();
        return officer;
    }
    return -1;
}

bool RunNewGameOptions(int officer) {
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = kOptionsCaption;
        manager->Caption().SetVisible(true);
    }
    const bool confirmed =
        g_script != nullptr && g_script->options ? g_script->options(officer) : RunGameConfigSettingDlg(officer);
    if (confirmed) return true;
    CGame& game = GetGameData();
    // An id of 100 or more is passed on as -1, meaning no scenario. Beginning the scenario again
    // is what takes back the options changed before the cancel.
    const int scenario = game.scenario.id < kScenarioLimit ? game.scenario.id : -1;
    game.BeginScenario(scenario, StartYear(game.scenario), StartMonth(game.scenario));
    return false;
}

bool RunNewGameConfirm(int scenario, int officer) {
    if (g_script != nullptr && g_script->confirm) return g_script->confirm(scenario, officer);
    CConfirmSelDlg dialog(scenario, officer);
    return dialog.Run();
}

void ShowNewGameCaption() {
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager == nullptr) return;
    manager->Caption().SetVisible(true);
    manager->Caption().captionImage = kNewGameCaption;
    manager->SystemButtons().ShowButtons(false);
    manager->StartPanelsShow();
}

void HideNewGameCaption() {
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager == nullptr) return;
    manager->StartPanelsHide();
    manager->Caption().captionImage = -1;
}

// Walks the steps as a small state machine in which each answer names the next step. Stepping back
// undoes what the step wrote, so a later step can rely on clean records. It returns true when a
// game is to start, including at once when a load is already waiting.
bool RunNewGameSetup() {
    if (PendingLoadBuffer != nullptr) return true;
    ShowNewGameCaption();
    EmptyLists();
    int scenario = -1;
    int officer = -1;
    bool confirmed = false;
    int step = kStepScenario;
    while (step != kStepEnd && !IsQuitRequested()) {
        switch (step) {
            case kStepScenario: {
                scenario = g_script != nullptr && g_script->scenario ? g_script->scenario() : RunScenarioSelect();
                // The cast turns a negative answer into a huge number, so one comparison catches
                // both -1 for backing out and numbers from 100 up.
                if (static_cast<unsigned>(scenario) >= kScenarioLimit) {
                    step = kStepEnd;
                    break;
                }
                LoadChosenScenario(scenario);
                // Set before the failure test, because even a failed load has written over the
                // records.
                GameDataDirty = true;
                if (g_loadFailed) {
                    // The scenario's tables do not read: no game can start from their remains,
                    // and the start menu comes back.
                    step = kStepEnd;
                    break;
                }
                step = EntryList.empty() ? kStepOfficer : kStepEntries;
                break;
            }
            case kStepEntries: {
                const bool done = g_script != nullptr && g_script->entries ? g_script->entries() : RunEntrySelect() != 0;
                // The entry dialog places the officers itself on confirming; a scripted answer
                // does not, so it is done here. Placing twice would read positions as entry codes.
                if (done && g_script != nullptr && g_script->entries) PlaceEntryOfficers();
                step = done ? kStepOfficer : kStepScenario;
                break;
            }
            case kStepOfficer: {
                PrepareOfficersForSelection();
                BuildPlayerCandidateLists();
                officer = RunPlayerSelection();
                if (officer >= 0 && officer <= kLastChosenId) {
                    CommitPlayerCandidate(officer);
                    step = kStepOptions;
                    break;
                }
                // The raised officers go back before the entries are reset. In the other order, a
                // raised entry officer would have his restored post and state overwritten.
                RestorePlayerCandidates();
                if (EntryList.empty()) {
                    step = kStepScenario;
                } else {
                    ResetEntryOfficers();
                    step = kStepEntries;
                }
                break;
            }
            case kStepOptions:
                if (RunNewGameOptions(officer)) {
                    step = kStepConfirm;
                } else {
                    // Returns the chosen officer too, so that the officer step can raise him
                    // afresh along with the others.
                    RestorePlayerCandidates();
                    step = kStepOfficer;
                }
                break;
            case kStepConfirm: {
                int message = 0;
                if (officer >= 0 && officer <= kLastChosenId) (void)PlayOfficerVoiceKind(kConfirmVoice, officer, -1, &message);
                if (RunNewGameConfirm(scenario, officer)) {
                    confirmed = true;
                    step = kStepEnd;
                } else {
                    // Nothing is undone here: the officer stays committed, and the options are
                    // simply shown again.
                    step = kStepOptions;
                }
                StopVoice(1u, kVoiceFadeMs);
                break;
            }
            default: step = kStepEnd; break;
        }
    }
    HideNewGameCaption();
    bool result = confirmed;
    if (confirmed) {
        // The final preparation runs after the last step has been confirmed, so no step needs to
        // undo it.
        PrepareNewGame(officer);
        SelectHeroScenario(scenario);
        // A new game starts with the map's display switches as they come.
        GetStrategyWinMgr().m_SystemButtonWin.ResetSwitches();
    }
    // A quit request wins over a confirmed set-up, so the caller is not told to start a game.
    if (IsQuitRequested()) {
        result = false;
    } else if (confirmed) {
        (void)PlaySe(kStartedSe, 1.0f);
    }
    EmptyLists();
    return result;
}

void SetNewGameSetupScript(const NewGameSetupScript* script) { g_script = script; }
const NewGameSetupScript* GetNewGameSetupScript() { return g_script; }

NewGameSetupScript PlainNewGameScript() {
    NewGameSetupScript script;
    // Asked when the step runs, not when the script is built, so a scenario set in between still
    // counts.
    script.scenario = [] { return GetSetupScenario(); };
    script.entries = [] { return true; };
    script.player = [] { return FirstCandidateInPlay(); };
    script.options = [](int) { return true; };
    script.confirm = [](int, int) { return true; };
    return script;
}

bool RunPlainNewGame() {
    const NewGameSetupScript* saved = g_script;
    // The script lives on this stack frame, so the former pointer must be back in g_script before
    // returning.
    NewGameSetupScript script = PlainNewGameScript();
    script.inlineJobs = true;
    g_script = &script;
    const bool started = RunNewGameSetup();
    g_script = saved;
    return started;
}

// Forgets the script without freeing it, as it belongs to the caller.
void ResetNewGameSetup() {
    g_setupScenario = 0;
    g_newGameKey = -1;
    g_script = nullptr;
    g_scenario = -1;
    g_loadFailed = false;
    EmptyLists();
}

// The choices that tools running the game without a player start their new games with.
std::uint16_t DrawNewGameKey() { return static_cast<std::uint16_t>(vhgl::GetSystemTicks() & 0xFFFFu); }

std::uint16_t ChooseNewGameKey() { return g_newGameKey >= 0 ? static_cast<std::uint16_t>(g_newGameKey) : DrawNewGameKey(); }

bool SetSetupScenario(int scenario) {
    // A refused number leaves the earlier choice standing: 99 is taken, 100 is not.
    if (scenario < 0 || scenario >= kScenarioLimit) return false;
    g_setupScenario = scenario;
    return true;
}

bool SetNewGameKey(int key) {
    constexpr int kLastKey = 0xFFFF;
    // Takes the 16-bit keys 0-65535, and -1 to go back to a drawn key.
    if (key < -1 || key > kLastKey) return false;
    g_newGameKey = key;
    return true;
}

int GetSetupScenario() { return g_setupScenario; }
int GetNewGameKey() { return g_newGameKey; }
