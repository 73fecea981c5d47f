/*
 * Founds a new corps or moves a force's cities between its corps, each through a candidate object
 * that carries the choices from menu to records. A static CanExecute judges an officer without any
 * candidate, Init lists what the player may pick, Refresh derives the rest, and Run drives dialog,
 * Apply and scenes. The founding applies first and narrates afterwards, while the re-organisation
 * writes its history entry before the cities move. Both Apply methods hand cities over through
 * MoveCityIntoGundan, so the traced order of moves is the order in which the records change.
 */
#include "command/corps_commands.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "app/call_log.h"
#include "command/command_frame.h"
#include "command/main_screen_layers.h"
#include "command/personnel_scenes.h"
#include "data/game.h"
#include "dialogs/gundan_hensei_dlg.h"
#include "dialogs/gundan_shinsetsu_dlg.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_values.h"
#include "rules/candidate_lists.h"
#include "rules/city_owner.h"
#include "rules/council_lists.h"
#include "rules/gundan_rules.h"
#include "rules/history.h"
#include "rules/list_sort.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/bgm_manager.h"
#include "sound/jingle.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/still_bg_win_mgr.h"

namespace {

// Tested with >=, so a force with 3 corps may found its fourth and one with 4 is turned away.
constexpr int kMaxGundans = 4;
constexpr int kCorpsReservedSpeaker = 987;
constexpr int kFanfareStill = 19;
constexpr int kCorpsApartStill = 21;

constexpr int kVoiceFounds = 90;
constexpr int kCorpsVoiceAppoints = 97;
constexpr int kCorpsVoiceEnvoy = 113;
constexpr int kCorpsVoiceAccepts = 117;
constexpr int kVoiceApproves = 128;

constexpr int kMsgFourCorps = 11265;
constexpr int kMsgNoLeader = 11266;
constexpr int kMsgNoCity = 11267;
constexpr int kMsgFoundingSays = 11274;
constexpr int kMsgFoundingAnswers = 11275;
constexpr int kMsgFoundingApart = 11276;
constexpr int kMsgFoundingHistory = 11277;
constexpr int kMsgAppointmentSays = 11278;
constexpr int kMsgAppointmentAnswers = 11279;
constexpr int kMsgAppointmentApart = 11280;
constexpr int kMsgAppointmentHistory = 11281;
constexpr int kMsgNoForceCity = 11282;
constexpr int kMsgOneCorps = 11283;
constexpr int kMsgReorganisationHistory = 11289;
constexpr int kMsgAppointmentNames = 11304;
constexpr int kMsgAppointmentApartNames = 11307;
constexpr int kMsgFanfare = 11313;

int CityOrNone(int cityId) { return PersonnelCityOrNone(cityId); }
void CorpsVoice(int kind, int speaker, int second) { PlayPersonnelVoice(kind, speaker, second); }
void Say(int speaker, std::initializer_list<int> officers, int cityId, int messageId) {
    SayPersonnel(speaker, officers, cityId, messageId);
}
void Acquaint(int a, int b) { AcquaintPersonnel(a, b); }
// The message slots are filled before the entry is written. cityId is the city named in the slots,
// positionCity the place given to the entry; the two differ only in the re-organisation.
void WriteHistory(int officerId, std::initializer_list<int> officers, int cityId, int positionCity, int messageId) {
    SetPersonnelArgs(officers, cityId);
    WritePersonnelHistoryAtCity(officerId, messageId, positionCity);
}

bool PushCorpsStatusScene() { return PushPlayerStatusScene(); }

// Names the city with the highest heiJinkou: of 4000, 9000 and 6000 the second goes into city slot
// 0. That need not be the seat, because the leader's home takes precedence there. Integer slot 0
// gets 1 for one city or several; an empty list gives city -1 and number 0.
void PlayFanfare(const CRecordList<CCity, CCity::kCount>& cities) {
    std::vector<CCity*> order = cities.ToVector();
    SortRecordList(order, [](const CCity* a, const CCity* b) { return a->heiJinkou > b->heiJinkou; });
    CMessageManager& m = GetMessageManager();
    m.SetCityArg(order.empty() ? -1 : CityOrNone(order.front()->id), 0);
    m.SetNumberArg(order.empty() ? 0 : 1, 0);
    PlayPersonnelFanfare(kMsgFanfare, kFanfareStill, EFanfareEnd::kStop);
}

// The city joins the corps with every consequence of the change of owner (also written to the
// command trace).
void MoveCityIntoGundan(int cityId, int corpsId) {
    // Traced before the transfer, so that anything the transfer logs itself comes after this line.
    TraceLine("CityGundan " + std::to_string(cityId) + " " + std::to_string(corpsId));
    TransferCityToGundan(FindCity(cityId), corpsId, -1, 0, 0, true);
}

// An officer without a force counts as 0 corps, so he passes the limit in CanExecute and is left
// to the leader and city tests.
int ForceGundanCount(int officerId) {
    const CForce* force = FindForce(GetBushouForceIdById(static_cast<std::uint32_t>(officerId)));
    return force != nullptr ? static_cast<int>(force->gundanList.Size()) : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Founding a corps.

void CCmdGundanShinsetsuParam::Reset() {
    actorId = -1;
    leaderId = -1;
    cityList.clear();
    leaderList.clear();
    forceCityList.clear();
    step = 0;
    seatCityId = -1;
    mode = 1;
}

void CCmdGundanShinsetsuParam::ClearCities() { cityList.clear(); }

void CCmdGundanShinsetsuParam::Refresh() {
    // An unknown actor empties the whole candidate, the chosen cities and leader included.
    if (FindBushou(actorId) == nullptr) {
        Reset();
        return;
    }
    // Only 0 or 1 comes out of here. A caller that wants mode 2, records only, has to set it after
    // the last Refresh, or it is overwritten.
    mode = IsCommandPlayer(actorId) ? 0 : 1;
    seatCityId = -1;
    if (!cityList.empty()) {
        std::vector<CCity*> order = cityList.ToVector();
        // One sort per key, the least important first, so the result rests on ties keeping their
        // earlier order. Negated keys put the largest first, and widening to 64 bits beforehand
        // keeps the negation of a 32-bit field from wrapping. Take city 3 (5000 soldiers, 200
        // gold), city 7 (5000, 900) and city 9 (8000, 100): the order ends as 9, 7, 3 and the seat
        // is 9.
        const auto by = [&order](auto key) {
            SortRecordList(order, [key](const CCity* a, const CCity* b) { return key(a) < key(b); });
        };
        by([](const CCity* c) { return static_cast<std::int64_t>(c->id); });
        by([](const CCity* c) { return -static_cast<std::int64_t>(c->hyourou); });
        by([](const CCity* c) { return -static_cast<std::int64_t>(c->kin); });
        by([](const CCity* c) { return -static_cast<std::int64_t>(c->heiJinkou); });
        const CBushou* leader = FindBushou(leaderId);
        const int home = leader != nullptr ? CityOrNone(leader->GetCityId()) : -1;
        // Runs last so that it outranks every other key: with home 3 in the example above the seat
        // becomes 3. When the home is not among the chosen cities the comparison is false for
        // every pair and the order stands.
        if (home >= 0) {
            SortRecordList(order, [home](const CCity* a, const CCity* b) { return a->id == home && b->id != home; });
        }
        seatCityId = CityOrNone(order.front()->id);
    }
    SortLeaders();
}

void CCmdGundanShinsetsuParam::SortLeaders() { SortBushouByColumns(leaderList, {{6, true}, {141, false}, {66, true}}); }

// For an actor who is not the player's the lists stay as they are; actorId therefore has to be set
// before the call.
void CCmdGundanShinsetsuParam::Init() {
    if (!IsCommandPlayer(actorId)) return;
    std::vector<CBushou*> leaders;
    ListGundanShinsetsuLeaders(leaders, actorId);
    leaderList.AssignFrom(leaders);
    std::vector<CCity*> cities;
    ListGundanShinsetsuCities(cities, actorId);
    forceCityList.AssignFrom(cities);
}

void CCmdGundanShinsetsuParam::CopyFrom(const CCmdGundanShinsetsuParam& other) {
    if (this == &other) return;
    actorId = other.actorId;
    leaderId = other.leaderId;
    cityList.CopyFrom(other.cityList);
    leaderList.CopyFrom(other.leaderList);
    forceCityList.CopyFrom(other.forceCityList);
    step = other.step;
    seatCityId = other.seatCityId;
    mode = other.mode;
}

// Both lists are built afresh from officerId, since no candidate exists yet. When several reasons
// apply only the first is reported: the corps limit, then no leader, then no city.
bool CCmdGundanShinsetsuParam::CanExecute(int officerId, char* reason) {
    if (!CheckCommandFrame(reason, command_lock::kCorpsFounding, officerId, kTestNone)) return false;
    std::vector<CBushou*> leaders;
    ListGundanShinsetsuLeaders(leaders, officerId);
    std::vector<CCity*> cities;
    ListGundanShinsetsuCities(cities, officerId);
    int message = -1;
    if (ForceGundanCount(officerId) >= kMaxGundans) message = kMsgFourCorps;
    else if (leaders.empty()) message = kMsgNoLeader;
    else if (cities.empty()) message = kMsgNoCity;
    if (message < 0) return true;
    SetCommandReason(reason, message);
    return false;
}

bool CCmdGundanShinsetsuParam::Run() {
    CCommandRun run;
    // Mode 1 leaves the layers alone here, because ShowAppointment hides them itself, and only
    // when the player's officer is the new leader. Corps given to other officers thus leave the
    // main screen untouched.
    if (mode != 1) run.HideLayers();
    if (mode == 0 && !RunGundanShinsetsuDialog(*this)) {
        run.Finish();
        return false;
    }
    // The corps is founded before anything tells of it: a founding that is refused shows no
    // scene and leaves no history.
    if (Apply() < 0) {
        run.Finish();
        return false;
    }
    // Mode 2 matches neither branch and ends with the records changed and no scene.
    if (mode == 0) ShowFounding();
    else if (mode == 1) ShowAppointment();
    run.Finish();
    return true;
}

// Needs the seat that Refresh derived; with no cities chosen it is -1. The result of CreateGundan
// is looked up again, so an id without a corps behind it counts as a refusal, before any other
// city has moved.
int CCmdGundanShinsetsuParam::Apply() {
    const int corps = CreateGundan(leaderId, seatCityId);
    if (FindGundan(corps) == nullptr) return -1;
    // The seat already went to CreateGundan, so only the remaining cities are handed over.
    for (const CCity* city : cityList) {
        if (city->id != seatCityId) MoveCityIntoGundan(city->id, corps);
    }
    return corps;
}

void CCmdGundanShinsetsuParam::ShowFounding() {
    const int ruler = actorId;
    const int leader = leaderId;
    const int seat = seatCityId;
    bool pushed = false;
    // Face to face, the two speak in turn and become acquainted between the ruler's words and the
    // answer. Apart, the ruler addresses a messenger, the leader moves to the third officer slot,
    // no status scene opens and no acquaintance is made.
    if (!AreBushouApart(ruler, leader)) {
        pushed = PushCorpsStatusScene();
        CorpsVoice(kVoiceFounds, ruler, leader);
        Say(ruler, {ruler, leader}, seat, kMsgFoundingSays);
        Acquaint(ruler, leader);
        CorpsVoice(kCorpsVoiceAccepts, leader, ruler);
        Say(leader, {leader, ruler}, seat, kMsgFoundingAnswers);
    } else {
        CorpsVoice(kVoiceApproves, ruler, kMessengerBushou);
        Say(ruler, {ruler, kMessengerBushou, leader}, seat, kMsgFoundingApart);
    }
    CloseCommandMessages();
    // Popped only if this scene pushed a background; otherwise a still that belongs to someone
    // else would be taken away.
    if (CStillBgWinMgr* stills = GetStillBgWinMgr(); stills != nullptr && pushed) (void)stills->PopBackground();
    WriteHistory(ruler, {ruler, leader}, seat, seat, kMsgFoundingHistory);
}

void CCmdGundanShinsetsuParam::ShowAppointment() {
    // A corps given to anyone but the player's officer ends here, without scene, fanfare or the
    // history entry below.
    if (!IsCommandPlayer(leaderId)) return;
    const int ruler = actorId;
    const int leader = leaderId;
    const int seat = seatCityId;
    ShowMainScreenLayers(false, false);
    bool pushed = false;
    if (!AreBushouApart(ruler, leader)) {
        pushed = PushCorpsStatusScene();
        CorpsVoice(kVoiceFounds, ruler, ruler);
        Say(ruler, {ruler, leader}, seat, kMsgAppointmentSays);
        CorpsVoice(kCorpsVoiceAppoints, ruler, leader);
        Say(ruler, {ruler, leader}, seat, kMsgAppointmentNames);
        Acquaint(ruler, leader);
        CorpsVoice(kCorpsVoiceAccepts, leader, ruler);
        Say(leader, {leader, ruler}, seat, kMsgAppointmentAnswers);
    } else {
        // The ruler is not present, so the reserved speaker delivers both messages over a still of
        // its own, with leader and ruler in the second and third officer slots.
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kCorpsApartStill, 0);
        pushed = true;
        CorpsVoice(kCorpsVoiceEnvoy, kCorpsReservedSpeaker, ruler);
        Say(kCorpsReservedSpeaker, {kCorpsReservedSpeaker, leader, ruler}, seat, kMsgAppointmentApart);
        Say(kCorpsReservedSpeaker, {kCorpsReservedSpeaker, leader, ruler}, seat, kMsgAppointmentApartNames);
    }
    PlayFanfare(cityList);
    CloseCommandMessages();
    if (CStillBgWinMgr* stills = GetStillBgWinMgr(); stills != nullptr && pushed) (void)stills->PopBackground();
    ShowMainScreenLayers(true, false);
    WriteHistory(ruler, {ruler, leader}, seat, seat, kMsgAppointmentHistory);
}

// ---------------------------------------------------------------------------------------------
// Re-organising the corps.

void CCmdGundanHenseiParam::Reset() {
    actorId = -1;
    moveList.clear();
    cityList.clear();
    changed = 0;
}

// Checks the actor only; cityList and moveList are not rebuilt, so Init has to run again if the
// force's cities change.
void CCmdGundanHenseiParam::Refresh() {
    if (FindBushou(actorId) == nullptr) Reset();
}

void CCmdGundanHenseiParam::Init() {
    if (!IsCommandPlayer(actorId)) return;
    std::vector<CCity*> cities;
    ListForceCitiesOfBushou(cities, actorId);
    cityList.AssignFrom(cities);
}

void CCmdGundanHenseiParam::CopyFrom(const CCmdGundanHenseiParam& other) {
    if (this == &other) return;
    actorId = other.actorId;
    moveList = other.moveList;
    cityList.CopyFrom(other.cityList);
    changed = other.changed;
}

// Moving cities takes at least two corps: a force with one is refused even when it holds many
// cities.
bool CCmdGundanHenseiParam::CanExecute(int officerId, char* reason) {
    if (!CheckCommandFrame(reason, command_lock::kCorpsReorganisation, officerId, kTestNone)) return false;
    std::vector<CCity*> cities;
    ListForceCitiesOfBushou(cities, officerId);
    std::vector<CGundan*> corps;
    ListForceGundans(corps, officerId, false);
    int message = -1;
    if (cities.empty()) message = kMsgNoForceCity;
    else if (corps.size() <= 1) message = kMsgOneCorps;
    if (message < 0) return true;
    SetCommandReason(reason, message);
    return false;
}

bool CCmdGundanHenseiParam::Run() {
    CCommandRun run;
    if (IsCommandPlayer(actorId)) {
        run.HideLayers();
        if (!RunGundanHenseiDialog(*this)) {
            run.Finish();
            return false;
        }
        // Comes before Apply, while the cities still belong to their old corps. Other actors skip
        // both the dialog and this entry and go straight to the moves.
        LogResult();
    }
    Apply();
    run.Finish();
    return true;
}

void CCmdGundanHenseiParam::LogResult() {
    // The entry names only the first moved city, which is why an empty list has to leave before
    // front() is read.
    if (moveList.empty()) return;
    const CBushou* actor = FindBushou(actorId);
    WriteHistory(actorId, {actorId}, moveList.front().cityId, actor != nullptr ? actor->GetCityId() : -1,
                 kMsgReorganisationHistory);
}

void CCmdGundanHenseiParam::Apply() {
    std::vector<SGundanHenseiMove> seats;
    // Suppose corps 2 holds cities 4 and 5, its leader lives in 4, and both are to join corps 3.
    // City 4 is set aside, 5 moves at once and 4 follows in the second pass, so the corps keeps
    // its leader's city until the other moves are done. A move naming an unknown city or corps is
    // skipped; a city without a corps or leader moves in the first pass.
    for (const SGundanHenseiMove& move : moveList) {
        const CCity* city = FindCity(move.cityId);
        if (city == nullptr || FindGundan(move.gundanId) == nullptr) continue;
        const CGundan* present = FindGundan(city->gundanId);
        const CBushou* leader = present != nullptr ? FindBushou(present->GetLeaderId()) : nullptr;
        if (leader != nullptr && leader->GetCityId() == move.cityId) {
            seats.push_back(move);
        } else {
            MoveCityIntoGundan(move.cityId, move.gundanId);
        }
    }
    for (const SGundanHenseiMove& move : seats) MoveCityIntoGundan(move.cityId, move.gundanId);
}
