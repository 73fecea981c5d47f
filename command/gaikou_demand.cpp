// The demand of the target force when an envoy brings his force's goodwill: what it asks, who
// answers and pays, and what the envoy's mission gains by it.
#include "command/gaikou_outcomes.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/frame_services.h"
#include "command/main_screen_layers.h"
#include "command/mission_talk.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "rules/address_forms.h"
#include "rules/bushou_actions.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_values.h"
#include "rules/bushou_work.h"
#include "rules/command_state.h"
#include "rules/diplomacy_demands.h"
#include "rules/force_payments.h"
#include "rules/ninmujou_targets.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "rules/seichou_scene.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/choice_box.h"
#include "ui/system/message_win.h"

namespace {

// Setup fills the one shared demand block from the envoy's id, and RunGaikouDemand then carries it
// through greeting, demand, choice, payment and reward. ClassOf settles early where the player
// stands, and that class picks the speakers and messages of nearly every later step. The choice
// says what the target force asks for, the acceptance whether the envoy's ruler pays it. Apply
// books the results even when nothing was asked or paid, and Closing undoes the screen and music
// changes made for a player envoy.
constexpr int kWorkDemand = 31;
constexpr int kReference = 991;
constexpr int kNarrator = 971;
constexpr int kGold = 0;
constexpr int kFood = 1;
constexpr int kNothing = -1;
constexpr int kPaid = 1;
constexpr int kRefused = 2;
constexpr int kFavourMax = 10;
constexpr int kCap = 32767;
constexpr int kScoreCap = 60000;
constexpr int kTracks = 200;
constexpr int kSeGreeting = 7;
constexpr int kStateServing = 3;
constexpr int kPayText = 979;

bool IsPlayer(int id) { return id >= 0 && HasPlayerBushou() && id == GetPlayerBushouId(); }
constexpr auto& Say = MissionSay;
constexpr auto& Voice = MissionVoice;
void Close() { MissionClose(); }

// Cue 44 when the listener addresses the speaker in the familiar form, else 45.
int FormCue(int listener, int speaker) {
    return GetBushouAddressFormById(static_cast<std::uint32_t>(listener), static_cast<std::uint32_t>(speaker)) != 0 ? 44 : 45;
}

// The envoy's worth in the eyes of the target's court: 10, and a point for every five of his
// second ability above 40.
int Worth(const CBushou* officer) { return 10 + std::max(0, (GetBushouEffectiveAbility(officer, 2, true) - 40) / 5); }

void Narrate(std::initializer_list<int> officers, int messageId) {
    // The arguments are set before the text is fetched, since GetMessage hands back the finished
    // text.
    MissionArgs(officers);
    GetMessageWin().ShowMessage(GetMessage(static_cast<std::uint32_t>(messageId)));
}

int ClassOf(const SGaikouDemand& b) {
    // Two officers who are both in no city must not count as being together, hence the test for a
    // valid city first.
    const bool together = b.envoyRecord->GetPresentCityId() >= 0 &&
                          b.envoyRecord->GetPresentCityId() == b.targetRulerRecord->GetPresentCityId();
    // Has to come first, as the two tests after it would also match a player who stands face to
    // face with the other side. A player who is only the envoy's ruler falls through to class 3:
    // he hears no speeches but is still asked to pay.
    if (together && (IsPlayer(b.envoy) || IsPlayer(b.targetRuler))) return 0;
    if (IsPlayer(b.envoy)) return 1;
    if (IsPlayer(b.targetRuler)) return 2;
    return 3;
}

void Greeting(const SGaikouDemand& b) {
    const int e = b.envoy;
    // In class 0 the envoy faces the target's ruler himself, in class 1 the receiver who stands in
    // for him. Classes 2 and 3 have no greeting and skip the sound and the narration too.
    if (b.classOf == 0) {
        (void)Voice(FormCue(b.targetRuler, e), e, b.targetRuler);
        Say(e, {e, b.targetRuler}, 12310);
        (void)Voice(90, b.targetRuler, e);
        Say(b.targetRuler, {b.targetRuler, e, b.envoyRuler}, 12311);
    } else if (b.classOf == 1) {
        (void)Voice(FormCue(b.receiver, e), e, b.receiver);
        Say(e, {e, b.receiver, b.targetRuler}, 12313);
        (void)Voice(90, b.receiver, e);
        Say(b.receiver, {b.receiver, e, b.targetRuler}, 12314);
    } else {
        return;
    }
    if (!frame_services::IsQuitRequested()) (void)PlaySe(kSeGreeting, 1.0f);
    Narrate({b.envoyRuler, b.targetRuler}, 12312);
}

void DemandSpeech(const SGaikouDemand& b) {
    const int e = b.envoy;
    switch (b.classOf) {
    case 0:
        (void)Voice(120, e, b.targetRuler);
        Say(e, {e, b.targetRuler, b.envoyRuler}, 12315);
        Say(e, {e, b.targetRuler}, 12316);
        break;
    case 1:
        (void)Voice(120, e, b.receiver);
        Say(e, {e, b.receiver, b.envoyRuler, b.targetRuler}, 12317);
        break;
    case 2:
        (void)Voice(121, b.receiver, b.targetRuler);
        // Here the player is the target's ruler and the envoy is elsewhere, so the receiver
        // reports the demand to him.
        Say(b.receiver, {b.receiver, b.targetRuler, b.envoyRuler}, 12318);
        break;
    default: break;
    }
    Close();
}

std::string Entry(int messageId, int amount, int held) {
    CMessageManager& m = GetMessageManager();
    // Each entry replaces the arguments of the one before. For a demand of 500 with 2000 held, the
    // three numbers are 500, 2000 and 2500, the last being what the asking force would own after
    // payment.
    m.ClearArgs();
    m.SetNumberArg(amount, 0);
    m.SetNumberArg(held, 1);
    m.SetNumberArg(amount + held, 2);
    return GetMessage(static_cast<std::uint32_t>(messageId));
}

// The player as the target's ruler says what his force asks.
int PlayersChoice(const SGaikouDemand& b) {
    MissionArgs({b.envoy, b.targetRuler});
    GetMessageManager().SetNumberArg(1, 0);
    // Fetched and stored before the entries are built, because Entry clears the arguments this
    // question uses.
    const std::string question = GetMessage(12319);
    std::vector<std::string> texts;
    // Runs parallel to texts, so a picked row can be translated back although a demand of zero has
    // no row. With food alone, row 0 means food and row 1 means nothing.
    std::vector<int> meanings;
    if (b.gold > 0) {
        texts.push_back(Entry(12320, b.gold, GetForceTotalGoldById(b.targetForce)));
        meanings.push_back(kGold);
    }
    if (b.food > 0) {
        texts.push_back(Entry(12321, b.food, GetForceTotalFoodById(b.targetForce)));
        meanings.push_back(kFood);
    }
    texts.push_back(GetMessage(12322));
    meanings.push_back(kNothing);
    std::vector<const char*> answers;
    // The pointers are taken only when all the texts are in place. Adding another string could
    // move the earlier ones in memory and leave these pointers dangling.
    for (const std::string& text : texts) answers.push_back(text.c_str());
    ShowMainScreenLayers(false, true);
    const int pick = RunChoiceBox(question.c_str(), static_cast<int>(answers.size()), answers.data());
    ShowMainScreenLayers(true, true);
    // A result outside the rows, such as a negative one, counts as asking for nothing.
    return pick >= 0 && pick < static_cast<int>(meanings.size()) ? meanings[static_cast<std::size_t>(pick)] : kNothing;
}

void AnswerWords(const SGaikouDemand& b) {
    if (b.classOf > 2) return;
    const int row = b.choice == kGold ? 0 : b.choice == kFood ? 1 : 2;
    const int speaker = b.classOf == 1 ? b.receiver : b.targetRuler;
    MissionArgs({speaker, b.envoy, b.envoyRuler});
    GetMessageManager().SetNumberArg(b.choice == kGold ? b.gold : b.choice == kFood ? b.food : 0, 0);
    // The messages lie in three rows of three, by choice and then by class. Food in class 1 is
    // 12323 + 3 + 1 = 12327, and nothing in class 2 is 12323 + 6 + 2 = 12331. Class 3 has returned
    // above, as it would run into the next row.
    MissionSpeak(speaker, 12323 + 3 * row + b.classOf);
    Close();
}

int Acceptance(const SGaikouDemand& b) {
    const bool gold = b.choice == kGold;
    // A ruler who is not the player pays whatever is asked without being consulted; only a choice
    // of nothing counts as refused.
    if (!IsPlayer(b.envoyRuler)) return gold || b.choice == kFood ? kPaid : kRefused;
    const int amount = gold ? b.gold : b.food;
    // A player who sent someone else has not seen the talks, so the narrator tells him what is
    // demanded before the question comes up. A player who went himself has heard it already.
    if (!IsPlayer(b.envoy) && (gold || b.choice == kFood)) {
        (void)Voice(113, kNarrator, b.envoyRuler);
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetCityArg(b.city, 0);
        m.SetNumberArg(amount, 0);
        MissionSpeak(kNarrator, gold ? 12332 : 12333);
    }
    if (!gold && b.choice != kFood) return kRefused;
    const int held = gold ? GetForceTotalGoldById(b.envoyForce) : GetForceTotalFoodById(b.envoyForce);
    const CForce& own = GetGameData().forces[static_cast<std::size_t>(b.envoyForce)];
    const int favour = std::min(own.GetDiploValue3(static_cast<unsigned>(b.targetForce)), kFavourMax);
    CMessageManager& m = GetMessageManager();
    // The narrator's arguments are dropped first. The question then shows the price, what the
    // envoy's force holds, what remains after paying, and the favour before and after.
    m.ClearArgs();
    m.SetNumberArgs(amount, held, held - amount, favour, favour + 1);
    const std::string pay = GetMapScreenText(kPayText);
    m.SetStringArg(pay.c_str(), 0);
    const std::string ask = GetMessage(gold ? 12334 : 12335);
    return GetMessageWin().AskYesNo(ask.c_str()) ? kPaid : kRefused;
}

void PaidWords(const SGaikouDemand& b) {
    const int e = b.envoy;
    // A ruler who travels as his own envoy answers in his own name; another envoy speaks for his
    // ruler with different cues and messages.
    const bool own = e == b.envoyRuler;
    switch (b.classOf) {
    case 0:
        (void)Voice(own ? 128 : 117, e, b.targetRuler);
        Say(e, {e, b.targetRuler, b.envoyRuler}, own ? 12336 : 12338);
        (void)Voice(FormCue(e, b.targetRuler), b.targetRuler, e);
        Say(b.targetRuler, {b.targetRuler, e, b.envoyRuler}, own ? 12337 : 12339);
        break;
    case 1:
        if (own) {
            (void)Voice(128, e, b.receiver);
            Say(e, {e, b.receiver, b.targetRuler}, 12340);
            (void)Voice(FormCue(e, b.receiver), b.receiver, e);
            Say(b.receiver, {b.receiver, e, b.targetRuler}, 12341);
        } else {
            (void)Voice(117, e, b.receiver);
            Say(e, {e, b.receiver, b.envoyRuler}, 12342);
        }
        break;
    // The envoy is not with the player here, so his ruler gives the answer instead.
    case 2: Say(b.envoyRuler, {b.envoyRuler, b.receiver, b.targetRuler}, 12343); break;
    default: break;
    }
}

// An envoy of class 1 who is not his own ruler has no words for a refusal: none are shown.
void RefusedWords(const SGaikouDemand& b) {
    const int e = b.envoy;
    const bool own = e == b.envoyRuler;
    switch (b.classOf) {
    case 0:
        (void)Voice(own ? 129 : 117, e, b.targetRuler);
        Say(e, {e, b.targetRuler, b.envoyRuler}, own ? 12344 : 12346);
        if (!own) (void)Voice(FormCue(e, b.targetRuler), b.targetRuler, e);
        Say(b.targetRuler, {b.targetRuler, e, b.envoyRuler}, own ? 12345 : 12347);
        break;
    case 1:
        if (!own) break;
        (void)Voice(129, e, b.receiver);
        Say(e, {e, b.receiver, b.targetRuler}, 12348);
        Say(b.receiver, {b.receiver, e, b.targetRuler}, 12349);
        break;
    case 2: Say(b.envoyRuler, {b.envoyRuler, b.receiver, b.targetRuler}, 12352); break;
    default: break;
    }
}

void Learn(CBushou* a, CBushou* b) {
    if (a == nullptr || b == nullptr) return;
    // Each direction is checked by the id of the officer who becomes known. If one id lies outside
    // the relation table, the other direction is still recorded.
    if (b->id < CBushou::kRelationCount) a->SetKnowsBushou(b->id, true);
    if (a->id < CBushou::kRelationCount) b->SetKnowsBushou(a->id, true);
}

void Apply(SGaikouDemand& b) {
    CGame& game = GetGameData();
    CForce& own = game.forces[static_cast<std::size_t>(b.envoyForce)];
    CForce& target = game.forces[static_cast<std::size_t>(b.targetForce)];
    // Only the payment and the favour depend on this. Everything further down is credited to the
    // envoy after a refusal as well, and also when the target asked for nothing.
    if (b.acceptance == kPaid && (b.choice == kGold || b.choice == kFood)) {
        if (b.choice == kGold) TransferForceGold(&own, &target, b.gold, b.envoy);
        else TransferForceFood(&own, &target, b.food, b.envoy);
        const unsigned toward = static_cast<unsigned>(b.targetForce);
        (void)own.SetDiploValue3(toward, std::min(own.GetDiploValue3(toward) + 1, kFavourMax));
    }
    CBushou* e = b.envoyRecord;
    const int worth = Worth(e);
    ChangeBushouIntimacy(b.targetRulerRecord, b.envoyRulerRecord, kIntimacyRise1, true, true, 0, worth, false);
    // Left out when the ruler was his own envoy, since both sides of the change would be the same
    // officer.
    if (b.envoy != b.envoyRuler) ChangeBushouIntimacy(e, b.envoyRulerRecord, kIntimacyRise5, true, true, 0, 0, false);
    Learn(b.targetRulerRecord, e);
    // Only in class 1 does the player actually speak with the receiver, so only then do the two
    // get to know each other, and only if the receiver is still serving.
    if (IsPlayer(b.envoy) && b.classOf == 1 && b.receiverRecord != nullptr && b.receiverRecord->GetState() == kStateServing)
        Learn(e, b.receiverRecord);
    SetBushouMissionStage(*e, 2);
    SetBushouMissionGathered(*e, std::min(worth, kCap));
    // The envoy's worth as a percentage of the reference officer's: 18 against 20 gives 90. Worth
    // is never below 10, so the division cannot be by zero.
    const int score = std::clamp(worth * 100 / Worth(FindBushou(kReference)), 0, kScoreCap);
    e->SetMissionProgress(score);
    ChangeBushouRenown(e, kWorkDemand, score, -1, 0, 1, kNoWorkRenown, -1);
    GainBushouWorkExperience(e, kWorkDemand, false, 0, 1, -1);
}

void Closing(const SGaikouDemand& b) {
    if (IsPlayer(b.envoy)) {
        // The old track is started again only if it was a valid one and something else is playing
        // now, so music that never changed is not restarted.
        if (b.musicBefore >= 0 && b.musicBefore < kTracks && b.musicBefore != GetCurrentBgm()) PlayBgm(b.musicBefore, 0.5f);
        // The background is taken off the stack only if this run put one there, otherwise it would
        // remove one that belongs to someone else.
        if (CStillBgWinMgr* stills = GetStillBgWinMgr(); stills != nullptr && b.officeShown)
            (void)stills->PopBackground();
        ShowMainScreenLayers(true, true);
        return;
    }
    (void)CompleteNinmujouIfAchieved(b.envoyRecord);
}

}  // namespace

void SGaikouDemand::Reset() {
    // The running mark survives a reset, so clearing the block in the middle of a run does not
    // open the way for a second one.
    const bool wasRunning = running;
    *this = SGaikouDemand{};
    running = wasRunning;
}

void SGaikouDemand::Setup() {
    const int e = envoy;
    // A failed step clears the whole block, the envoy's id included, so no half-filled demand
    // stays behind. The caller has to set the envoy again before another attempt.
    const auto fail = [this] { Reset(); };
    envoyRecord = FindBushou(e);
    if (envoyRecord == nullptr) return fail();
    envoyForce = GetBushouForceId(envoyRecord);
    if (envoyForce < 0 || envoyForce >= CForce::kCount) return fail();
    envoyRuler = GetBushouRulerId(envoyRecord);
    envoyRulerRecord = FindBushou(envoyRuler);
    if (envoyRulerRecord == nullptr) return fail();
    city = envoyRecord->GetPresentCityId();
    const CNinmujou* letter = FindBushouLetter(e);
    if (letter == nullptr) return fail();
    // The target force comes from the first target word of the envoy's letter. It is range-checked
    // before it serves as an index into the forces.
    targetForce = letter->GetTargetWord(0);
    if (targetForce < 0 || targetForce >= CForce::kCount) return fail();
    targetRuler = GetGameData().forces[static_cast<std::size_t>(targetForce)].GetRulerId();
    targetRulerRecord = FindBushou(targetRuler);
    if (targetRulerRecord == nullptr) return fail();
    // Found last because the choice depends on both the target's ruler and the city where the
    // envoy is now.
    receiver = GetEnvoyBushouById(static_cast<std::uint32_t>(targetRuler), city, -1, -1);
    receiverRecord = FindBushou(receiver);
    if (receiverRecord == nullptr) return fail();
}

SGaikouDemand& GetGaikouDemand() {
    static SGaikouDemand block;
    return block;
}

void InitGaikouDemandArgs() { GetGaikouDemand().Reset(); }

void RunGaikouDemand(SGaikouDemand& b) {
    // Returns before anything is shown or changed, which is also how a block emptied by a failed
    // Setup is meant to end.
    if (b.envoy < 0 || b.envoy >= CBushou::kCount || b.envoyRecord == nullptr || b.targetRulerRecord == nullptr) return;
    assert(!b.running && "a demand never runs inside another");
    b.running = true;
    if (IsPlayer(b.envoy)) {
        // Noted before the background is shown, so that Closing can return to the track that was
        // playing until then.
        b.musicBefore = GetCurrentBgm();
        ShowMainScreenLayers(false, true);
        b.officeShown = ShowSeichouBackground(b.city);
    }
    b.classOf = ClassOf(b);
    Greeting(b);
    b.gold = GetYoukyuuKinAmount(b.targetForce, b.envoyForce);
    b.food = GetYoukyuuHyourouAmount(b.targetForce, b.envoyForce);
    // With nothing to ask, the speeches and questions are skipped and the acceptance is 0, neither
    // paid nor refused. The envoy still gets his reward from Apply.
    if (b.gold == 0 && b.food == 0) {
        Close();
        b.choice = kNothing;
        b.acceptance = 0;
    } else {
        DemandSpeech(b);
        int urgency = 0;
        b.choice = IsPlayer(b.targetRuler) ? PlayersChoice(b) : DecideGaikouDemand(&urgency, b.targetForce, b.envoyForce);
        if (b.choice < 0 || b.choice > 2) b.acceptance = 0;
        AnswerWords(b);
        b.acceptance = Acceptance(b);
        // A choice of nothing also comes back from Acceptance as refused, but there was no demand
        // to turn down, so no words of refusal are spoken.
        if (b.choice == kGold || b.choice == kFood) {
            if (b.acceptance == kPaid) PaidWords(b);
            if (b.acceptance == kRefused) RefusedWords(b);
        }
    }
    Close();
    Apply(b);
    Closing(b);
    b.running = false;
}
