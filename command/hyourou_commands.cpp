/*
 * Carries out the sale and the purchase of a city's food through shared functions driven by a
 * table of what differs. Refresh derives the superior, the amounts and the mode from the
 * candidate's actor and cities. RunTrade then follows the mode: dialog, history entry or the
 * superior's ruling, and last ApplyTrade, which changes the stocks. A cancelled dialog or a
 * refusal ends the run before that step.
 */
#include "command/hyourou_commands.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "command/command_frame.h"
#include "command/personnel_scenes.h"
#include "data/game.h"
#include "dialogs/hyourou_dlg.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_relations.h"
#include "rules/candidate_lists.h"
#include "rules/city_values.h"
#include "rules/diplomacy_targets.h"
#include "rules/history.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"

namespace {

constexpr int kNone = -1;
constexpr std::int64_t kStockMax = 1000000;
constexpr int kVoiceProposes = 120;
constexpr int kHyourouVoiceApproves = 128;
constexpr int kVoiceRefuses = 129;
constexpr int kIntimacyRefused = 5;
constexpr int kPost12 = 12;

// What the two trades differ in.
struct STradeKind {
    bool selling;
    int lock;
    int facility;
    int msgNoFacility;
    int msgNoCity;
    int msgPost;
    int msgHistory;
    int msgProposal;
    int msgApproved;
    int msgApprovedByEnvoy;
    int msgApprovedHistory;
    int msgRefused;
    int msgRefusedByEnvoy;
};

// Filled by position, so a field added to or moved within STradeKind has to be changed in both
// tables.
constexpr STradeKind kSelling = {true, command_lock::kSellProvisions, 2, 11533, 11534, 11535,
                                 11541, 11542, 11543, 11544, 11545, 11546, 11547};
constexpr STradeKind kBuying = {false, command_lock::kBuyProvisions, 9, 11518, 11519, 11520,
                                11526, 11527, 11528, 11529, 11530, 11531, 11532};

bool IsOfficerId(int id) { return id >= 0 && id < CBushou::kCount; }
std::int64_t Gold(const CCity& c) { return std::clamp<std::int64_t>(c.kin, 0, kStockMax); }
std::int64_t Food(const CCity& c) { return std::clamp<std::int64_t>(c.hyourou, 0, kStockMax); }

void Slots(std::initializer_list<int> officers, int city, int number) {
    SetPersonnelArgs(officers, city);
    GetMessageManager().SetNumberArg(number, 0);
}



// The first failing test supplies the reason: the command frame, the facility in at least one city
// of the officer's scope, a city able to trade, and last the officer's post.
bool CanExecuteTrade(const STradeKind& kind, int officerId, char* reason) {
    if (!CheckCommandFrame(reason, kind.lock, officerId, kTestNone)) return false;
    std::vector<CCity*> cities;
    ListBushouScopeCities(cities, officerId, 0, false);
    if (std::none_of(cities.begin(), cities.end(), [&kind](const CCity* c) { return HasCityFacility(c, kind.facility); })) {
        SetCommandReason(reason, kind.msgNoFacility);
        return false;
    }
    std::vector<CCity*> traders;
    if (kind.selling)
        ListHyourouBaikyakuCities(traders, cities);
    else
        ListHyourouKounyuuCities(traders, cities);
    if (traders.empty()) {
        SetCommandReason(reason, kind.msgNoCity);
        return false;
    }
    const CBushou* o = FindBushou(officerId);
    const int post = o != nullptr ? o->GetPost() : kNone;
    if (post == 3 || post == 7 || post == 11 || post == kPost12) {
        SetCommandReason(reason, kind.msgPost);
        return false;
    }
    return true;
}

void LogTrade(const STradeKind& kind, const CCmdHyourouParam& p) {
    Slots({p.actorId, p.superiorId}, p.cityId, 0);
    WritePersonnelHistoryAtCity(p.actorId, kind.msgHistory, p.cityId);
}

// The superior's ruling: -1 for bad input, 0 refused, 1 approved.
int RuleOnTrade(const STradeKind& kind, const CCmdHyourouParam& p) {
    const CCity* c = FindCity(p.cityId);
    if (FindBushou(p.actorId) == nullptr || c == nullptr) return -1;
    const int q = p.ChosenAmount();
    // A sale is refused only when it would empty the food store while more than 100 gold is at
    // hand: selling all of 300 food is refused at 150 gold and approved at 100.
    if (kind.selling) return Food(*c) - q == 0 && Gold(*c) > 100 ? 0 : 1;
    int reason = -1;
    // The check receives the gold left after paying: buying 300 food with 1000 gold passes 850.
    // When it fails, its reason is returned as the ruling.
    return CheckHyourouTradeAmount(&reason, p.actorId, p.cityId, static_cast<int>(Gold(*c) - q / 2)) ? 1 : reason;
}

// Any ruling other than 1, bad input included, counts as a refusal. When the two are apart, no
// proposal is spoken and an envoy brings the answer.
bool AskTradeSuperior(const STradeKind& kind, const CCmdHyourouParam& p) {
    const int a = p.actorId;
    const int s = p.superiorId;
    const int c = p.cityId;
    const bool inPerson = !AreBushouApart(a, s);
    if (inPerson) {
        PlayPersonnelVoice(kVoiceProposes, a, s);
        SayPersonnel(a, {a, s}, c, kind.msgProposal);
        CloseCommandMessages();
    }
    const int ruling = RuleOnTrade(kind, p);
    const int envoy = inPerson ? kNone : ChooseCommandEnvoy(s, a, kNone);
    // Ids 970 to 972 can deliver the answer but gain no acquaintance with the actor.
    const bool realEnvoy = envoy >= 0 && (envoy < 970 || envoy > 972);
    if (ruling == 1) {
        PlayCommandSe(kSeApproval);
        if (inPerson) {
            PlayPersonnelVoice(kHyourouVoiceApproves, s, a);
            SayPersonnel(s, {s, a}, c, kind.msgApproved);
            AcquaintPersonnel(s, a);
        } else {
            SayPersonnel(envoy, {envoy, a, s}, c, kind.msgApprovedByEnvoy);
            if (realEnvoy) AcquaintPersonnel(envoy, a);
        }
        CloseCommandMessages();
        // The spoken lines name the speaker first; the history entry takes the actor first, so the
        // slots are filled anew.
        Slots({a, s}, c, 0);
        WritePersonnelHistoryAtCity(a, kind.msgApprovedHistory, c);
        return true;
    }
    PlayCommandSe(kSeRefusal);
    if (inPerson) {
        PlayPersonnelVoice(kVoiceRefuses, s, a);
        // The ruling goes into number slot 0 for the refusal text, so this must come before the
        // message.
        Slots({s, a}, c, ruling);
        SayCommandMessage(s, kind.msgRefused);
        AcquaintPersonnel(s, a);
    } else {
        Slots({envoy, a, s}, c, ruling);
        SayCommandMessage(envoy, kind.msgRefusedByEnvoy);
        if (realEnvoy) AcquaintPersonnel(envoy, a);
    }
    CloseCommandMessages();
    ChangeBushouIntimacy(FindBushou(a), FindBushou(s), kIntimacyRefused, false, false, 0, 0, false);
    return false;
}

// Two food trade for one gold, with the half rounded down: 301 food sold brings 150 gold. Gold or
// food above kStockMax is lost. The amount should already fit the stock, which is why Refresh caps
// the presets.
void ApplyTrade(const STradeKind& kind, const CCmdHyourouParam& p) {
    CCity* c = FindCity(p.cityId);
    if (c == nullptr) return;
    const std::int64_t q = p.ChosenAmount();
    const std::int64_t gold = Gold(*c) + (kind.selling ? q / 2 : -(q / 2));
    const std::int64_t food = Food(*c) + (kind.selling ? -q : q);
    c->kin = static_cast<std::int32_t>(std::clamp<std::int64_t>(gold, 0, kStockMax));
    c->hyourou = static_cast<std::int32_t>(std::clamp<std::int64_t>(food, 0, kStockMax));
}

template <typename Exec>
bool RunTrade(const STradeKind& kind, Exec& p) {
    CCommandRun run;
    if (p.mode <= 2) run.HideLayers();
    // With a single city the dialog starts with the city step done. A preset step, as set by Init,
    // is kept.
    if (p.presetStep == 0) p.step = p.cityCount == 1 ? 1 : 0;
    if (p.mode <= 2 && !RunHyourouTradeDialog(p, kind.selling)) {
        run.Finish(false);
        return false;
    }
    if (p.mode == 0) LogTrade(kind, p);
    // Mode 2 skips both the log and the question, because the player is the superior and accepting
    // the dialog is his ruling. Mode 3 arrives without a dialog.
    if (p.mode == 1 && !AskTradeSuperior(kind, p)) {
        run.Finish(false);
        return false;
    }
    ApplyTrade(kind, p);
    // The cities' gold and food changed: the command bar is laid out and refreshed again.
    run.Finish();
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The candidate.

void CCmdHyourouParam::Reset() {
    actorId = kNone;
    cityId = kNone;
    choice = 4;
    amounts.fill(0);
    cityList.clear();
    step = 0;
    presetStep = 0;
    cityCount = 0;
    maximum = 0;
    superiorId = kNone;
    mode = 3;
}

void CCmdHyourouParam::RefreshBaikyaku() { Refresh(true); }
void CCmdHyourouParam::RefreshKounyuu() { Refresh(false); }

// Run this again after the actor, the chosen city or the city list changes. An invalid actor
// clears the whole candidate, list included.
void CCmdHyourouParam::Refresh(bool selling) {
    if (!IsOfficerId(actorId)) {
        Reset();
        return;
    }
    superiorId = GetBushouSuperiorId(actorId, false);
    cityCount = static_cast<int>(std::count_if(cityList.begin(), cityList.end(), [](const CCity* c) { return c != nullptr; }));
    // Nulls are dropped first because caps is matched to cities by index. A chosen city that is
    // not listed leaves the maximum, and so the three presets, at 0.
    std::vector<CCity*> cities;
    for (CCity* c : cityList)
        if (c != nullptr) cities.push_back(c);
    std::vector<int> caps;
    if (selling)
        ListHyourouBaikyakuAmounts(caps, cities);
    else
        ListHyourouKounyuuAmounts(caps, cities);
    maximum = 0;
    for (std::size_t i = 0; i < cities.size() && i < caps.size(); ++i)
        if (cities[i]->GetId() == cityId) maximum = caps[i];
    const CCity* city = FindCity(cityId);
    const std::int64_t stock = city == nullptr ? 0 : selling ? Food(*city) : Gold(*city);
    const int percents[] = {5, 10, 15};
    for (int k = 0; k < 3; ++k) {
        // Each preset is twice the percentage of the stock, at least 2, then cut to the maximum. A
        // stock of 1000 gives 100, 200 and 300; a maximum of 250 lowers the last to 250.
        std::int64_t h = stock * percents[k] / 100;
        if (h < 2) h = 1;
        amounts[static_cast<std::size_t>(k)] = city == nullptr ? 0 : static_cast<int>(std::min<std::int64_t>(maximum, 2 * h));
    }
    const int player = GetPlayerBushouId();
    const CBushou* actor = FindBushou(actorId);
    const int post = actor != nullptr ? actor->GetPost() : kNone;
    // Posts 0, 4 and 8 decide alone, while the player's other posts up to 12 must propose. Without
    // a post in that range he falls through to mode 3.
    if (actorId == player && (post == 0 || post == 4 || post == 8))
        mode = 0;
    else if (actorId == player && post >= 0 && post < 13)
        mode = 1;
    else if (actorId != player && IsOfficerId(player) && superiorId == player)
        mode = 2;
    else
        mode = 3;
}

// The player's own command leaves the starting step to RunTrade. For another actor the proposal
// counts as complete, so a dialog in mode 2 starts at step 2.
void CCmdHyourouParam::Init() {
    if (IsOfficerId(actorId) && actorId == GetPlayerBushouId()) return;
    step = 2;
    presetStep = 1;
}

void CCmdHyourouParam::CopyFrom(const CCmdHyourouParam& other) {
    actorId = other.actorId;
    cityId = other.cityId;
    choice = other.choice;
    amounts = other.amounts;
    cityList.CopyFrom(other.cityList);
    step = other.step;
    presetStep = other.presetStep;
    cityCount = other.cityCount;
    maximum = other.maximum;
    superiorId = other.superiorId;
    mode = other.mode;
}

// Choice 4, or any other value outside 0 to 3, trades nothing; a negative amount also counts as 0.
int CCmdHyourouParam::ChosenAmount() const {
    return choice >= 0 && choice < 4 ? std::max(0, amounts[static_cast<std::size_t>(choice)]) : 0;
}

// ---------------------------------------------------------------------------------------------
// The two drivers.

bool CCmdHyourouBaikyakuExec::CanExecute(int officerId, char* reason) { return CanExecuteTrade(kSelling, officerId, reason); }
bool CCmdHyourouBaikyakuExec::Run() { return RunTrade(kSelling, *this); }
// These three run single steps of RunTrade without its dialog or mode tests. The caller keeps the
// order, ruling before Apply, and applies once, since each call moves the stocks again.
void CCmdHyourouBaikyakuExec::LogDecision() const { LogTrade(kSelling, *this); }
bool CCmdHyourouBaikyakuExec::AskSuperior() const { return AskTradeSuperior(kSelling, *this); }
void CCmdHyourouBaikyakuExec::Apply() const { ApplyTrade(kSelling, *this); }

bool CCmdHyourouKounyuuExec::CanExecute(int officerId, char* reason) { return CanExecuteTrade(kBuying, officerId, reason); }
bool CCmdHyourouKounyuuExec::Run() { return RunTrade(kBuying, *this); }
void CCmdHyourouKounyuuExec::LogDecision() const { LogTrade(kBuying, *this); }
bool CCmdHyourouKounyuuExec::AskSuperior() const { return AskTradeSuperior(kBuying, *this); }
void CCmdHyourouKounyuuExec::Apply() const { ApplyTrade(kBuying, *this); }
