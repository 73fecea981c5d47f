// The ranks-and-titles driver: the dialog or the computer's assignment, the decree's message,
// the word to the player's officer of a computer ruler's change, and the records written.
#include "command/kanshaku_command.h"

#include <algorithm>
#include <vector>

#include "battle/war_mode.h"
#include "command/command_frame.h"
#include "command/force_sort_context.h"
#include "command/personnel_scenes.h"
#include "data/game.h"
#include "dialogs/kanshaku_dlg.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_values.h"
#include "rules/council_lists.h"
#include "rules/force_members.h"
#include "rules/history.h"
#include "rules/kanshaku_auto.h"
#include "rules/list_sort.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/bgm_manager.h"
#include "sound/jingle.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "rules/seichou_scene.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/message_win.h"

namespace {

// The same -1 also stands for "no rank" in AnnounceDecree and "no track" in CPromotionScene.
constexpr int kNoOfficer = -1;
constexpr int kInCity = 1;
constexpr int kInArmy = 4;
constexpr int kTracks = 200;
constexpr int kPrivilegeLimit = 20000;

constexpr int kMsgNoRank = 11428;
constexpr int kMsgStripped = 11446;
constexpr int kMsgByMessenger = 11447;
constexpr int kMsgDemoted = 11448;
constexpr int kMsgPromoted = 11449;
constexpr int kMsgOther = 11450;
constexpr int kMsgDecreeHistory = 11451;
constexpr int kMsgFirstNotice = 11452;
constexpr int kMsgFirstHistory = 11469;
// Indexed by the rank's kind. PlayPrivilegeFanfare lets just kinds 1 to 3 through, so the 0 in
// front is a filler that keeps kind and index equal.
constexpr std::array<int, 4> kPrivilegeMessages = {0, 10395, 10396, 10400};

constexpr int kVoicePromoted = 119;
constexpr int kVoiceKept = 117;
constexpr int kFanfare = 18;
constexpr int kPrivilegeStill = 36;
constexpr int kArmyStill = 9;
constexpr int kApartStill = 21;
constexpr int kColumnGrade = 110;

bool IsOfficerIndex(int id) { return id >= 0 && id < CBushou::kCount; }
bool IsRank(int id) { return id >= 0 && id < CCmdKanshakuParam::kRanks; }
std::size_t Slot(int id) { return static_cast<std::size_t>(id); }
int Loyalty(const CBushou* o) { return o->gauge; }

const char* RankName(int rank) { return IsRank(rank) ? GetRankName(rank) : ""; }

// Fills the message slots before a text is fetched: the officers in the given order, then the rank
// name and number in slot 0 of their kinds. Callers put the speaker or main officer first.
void Slots(std::initializer_list<int> officers, const char* rankName, int number) {
    SetPersonnelArgs(officers, kNoOfficer);
    CMessageManager& m = GetMessageManager();
    m.SetStringArg(rankName, 0);
    m.SetNumberArg(number, 0);
}

void KanshakuSay(int speaker, std::initializer_list<int> officers, const char* rankName, int messageId) {
    Slots(officers, rankName, 0);
    GetMessageWin().ShowSpeakerMessage(speaker, GetMessage(static_cast<std::uint32_t>(messageId)));
}

// The notice cases of the player's officer, in the order of the message table.
enum class ENotice { kLost, kDemoted, kPromoted, kKept, kNothing };

// The music, layers and still around the player's promotion.
class CPromotionScene {
public:
    // Copying is barred below because End pops a background and restarts music, and a second owner
    // of the same scene would undo it twice.
    CPromotionScene() = default;
    CPromotionScene(const CPromotionScene&) = delete;
    CPromotionScene& operator=(const CPromotionScene&) = delete;
    ~CPromotionScene() { End(); }

    // Opens one of two settings. In person, the music is remembered and a city background shown,
    // unless the player is already in a city, where nothing is opened. Through a messenger, a
    // still is chosen by whether he is with an army, and the music is left alone, which is why
    // scene_ stays false there.
    void Begin(const CBushou* player, bool inPerson) {
        if (inPerson) {
            // Leaves both flags false, so the later End does nothing at all.
            if (player == nullptr || player->locationKind == kInCity) return;
            track_ = GetCurrentBgm();
            run_.HideLayers();
            // Keeps the call's answer, so End takes a background away only if one was really put
            // up.
            pushed_ = ShowSeichouBackground(player->GetPresentCityId());
            scene_ = true;
            return;
        }
        run_.HideLayers();
        if (CStillBgWinMgr* stills = GetStillBgWinMgr())
            (void)stills->PushBackground(
                player != nullptr && player->locationKind == kInArmy ? kArmyStill : kApartStill, 0);
        pushed_ = true;
    }
    // Undoes what Begin did, going by the two flags, and clears them at the end. That lets
    // NotifyPlayerRankChange call it explicitly and the destructor call it again without a second
    // pop or a second change of music.
    void End() {
        if (scene_) {
            // A remembered track outside 0 to 199 cannot be played again, so the music is stopped
            // instead.
            if (track_ >= 0 && track_ < kTracks)
                (void)GetBgmManager().PlayTrack(track_, 0.5f);
            else
                StopBgm(1000);
        }
        if (scene_ || pushed_) {
            if (CStillBgWinMgr* stills = GetStillBgWinMgr(); stills != nullptr && pushed_)
                (void)stills->PopBackground();
            run_.Finish(false);
        }
        scene_ = false;
        pushed_ = false;
    }

private:
    CCommandRun run_;
    int track_ = kNoOfficer;
    bool scene_ = false;
    bool pushed_ = false;
};

// The fanfare with the new rank's privilege, the rank written for its time.
void PlayPrivilegeFanfare(CBushou* player, int newRank, int oldRank) {
    if (player == nullptr) return;
    // The new rank is lent to the record while the jingle and the privilege text run; the last
    // line of the method takes it back, because the lasting write belongs to Apply. In the
    // record's byte 255 means no rank.
    player->rankId = static_cast<std::uint8_t>(IsRank(newRank) ? newRank : 255);
    PlayJingle(kFanfare);
    const CRank* rank = IsRank(newRank) ? &GetGameData().ranks[Slot(newRank)] : nullptr;
    const int kind = rank != nullptr ? rank->rankKind : 0;
    if (kind >= 1 && kind <= 3) {
        SetPersonnelArgs({player->id}, kNoOfficer);
        // The shown figure is held to 20000: a valueA of 25000 reads as 20000, one of 8000 as it
        // is.
        GetMessageManager().SetNumberArgs(std::min<int>(rank->valueA, kPrivilegeLimit), kind, 0, 0, 0);
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kPrivilegeStill, 0);
        GetMessageWin().ShowMessageWait(GetMessage(static_cast<std::uint32_t>(kPrivilegeMessages[Slot(kind)])));
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
        GetMessageWin().CloseMessage(true);
    }
    StopJingle();
    // The jingle kept the track it interrupted. It is resumed only when the index is valid and the
    // music is active, and the saved value is cleared either way so that it isn't taken up again
    // later.
    const int track = GetJingleSavedTrack();
    if (track >= 0 && track < kTracks && GetBgmManager().IsActive()) {
        (void)GetBgmManager().PlayTrack(track, 0.5f);
        SetBgmVolume(1.0f, 200);
    }
    ClearJingleSavedTrack();
    player->rankId = static_cast<std::uint8_t>(IsRank(oldRank) ? oldRank : 255);
}

}  // namespace

// Orders by the loyalty that would result. With gauge 90 and change -15 against gauge 70 and
// change -2, it compares 75 with 68, so the second officer comes first. Equal sums give false both
// ways, as a strict ordering needs.
bool CompareRankLossWithGauge(const CBushou* a, const CBushou* b) {
    if (a == nullptr || b == nullptr) return false;
    const CSortTable& change = GetSortContext().rankChange;
    return Loyalty(a) + change.Read(a->id) < Loyalty(b) + change.Read(b->id);
}

bool CompareRankChange(const CBushou* a, const CBushou* b) {
    if (a == nullptr || b == nullptr) return false;
    const CSortTable& change = GetSortContext().rankChange;
    return change.Read(a->id) < change.Read(b->id);
}

// The general command check comes first and gets the reason buffer itself; the message about
// having no rank to give is set only once that check has passed.
bool CCmdKanshakuParam::CanExecute(int officerId, char* reason) {
    if (!CheckCommandFrame(reason, command_lock::kRanks, officerId, kTestNone)) return false;
    std::vector<CRank*> ranks;
    ListKanshakuRanks(ranks, officerId, true);
    if (!ranks.empty()) return true;
    SetCommandReason(reason, kMsgNoRank);
    return false;
}

bool CCmdKanshakuParam::Run() {
    // Kept apart from the member because Refresh further down derives the fields anew; the branch
    // taken here must not depend on that later value.
    const int runMode = mode;
    CCommandRun run;
    if (runMode != 2) run.HideLayers();
    if (runMode == 0) {
        // On a cancel the layers are released and nothing is announced or applied, so the officers
        // keep their ranks and loyalty.
        if (!RunKanshakuDialog(*this)) {
            run.Finish();
            return false;
        }
        // Must come before Apply: the decree adds loyaltyChange to the gauge still in the records,
        // and after Apply the change would be counted twice.
        AnnounceDecree();
    } else {
        KanshakuAssignment work{};
        std::copy(proposedHolder.begin(), proposedHolder.end(), work.begin());
        std::vector<CRank*> ranks = grantableRankList.ToVector();
        std::vector<CBushou*> force;
        (void)ListForceBushou(FindBushouForce(FindBushou(actorId)), &force, true, false);
        // A captive of the force keeps the rank byte on his record although he takes no part in
        // the assignment. His rank is struck from the pool so that the computer can't hand it to a
        // second officer.
        for (const CBushou* o : force) {
            if (o->GetPost() != kPostCaptive) continue;
            const auto held = std::find_if(ranks.begin(), ranks.end(), [o](const CRank* r) { return r->id == o->rankId; });
            if (held != ranks.end()) ranks.erase(held);
        }
        AssignKanshakuRanksAuto(work, actorId, ranks, candidateList.ToVector(), true);
        // Moves the result into the proposal while keeping one rank per officer. If officer 40
        // stood at rank 5 and work gives him rank 3, slot 5 is emptied before slot 3 gets him.
        // Should work name him at both, the later slot wins, since its turn clears the earlier
        // one.
        for (int i = 0; i < kRanks; ++i) {
            const std::int32_t h = work[Slot(i)];
            if (h != kNoOfficer) std::replace(proposedHolder.begin(), proposedHolder.end(), h, kNoOfficer);
            proposedHolder[Slot(i)] = h;
        }
        Refresh();
        // Reads the member after Refresh, not runMode. Like the decree, the notice has to precede
        // Apply, which overwrites the old rank and gauge.
        if (mode == 1) NotifyPlayerRankChange();
    }
    Apply();
    run.Finish();
    return true;
}

// Reduces the whole decree to one officer and one message. The rules are tried from harshest to
// mildest: a rank lost, a loss of loyalty ending below 100, a gain, then a holder whose loyalty
// stays put. The first rule that finds somebody decides.
void CCmdKanshakuParam::AnnounceDecree() {
    const int a = actorId;
    const int n = static_cast<int>(changedList.size());
    BushouList picked;
    int rule = 0;
    int shownRank = kNoOfficer;
    // Refills picked from scratch on each try, so officers matched by an earlier rule can't linger
    // in the list.
    const auto collect = [&](auto test) {
        picked.clear();
        for (CBushou* x : changedList)
            if (test(x->id)) (void)picked.push_back(x);
        return !picked.empty();
    };
    // Lends the loyalty table to the sort context, since the comparators take just two officers,
    // and empties the slot afterwards. The last sort sets the main order by change; the earlier
    // one by resulting loyalty can matter only between equal changes.
    const auto byChange = [&](bool byLoyaltyFirst) {
        GetSortContext().rankChange = CSortTable(loyaltyChange);
        std::vector<CBushou*> v = picked.ToVector();
        if (byLoyaltyFirst) SortRecordList(v, CompareRankLossWithGauge);
        SortRecordList(v, CompareRankChange);
        GetSortContext().rankChange = CSortTable();
        picked.AssignFrom(v);
    };
    if (collect([&](int id) { return IsRank(currentRank[Slot(id)]) && !IsRank(proposedRank[Slot(id)]); })) {
        rule = 1;
        SortBushouByColumns(picked, {{kColumnGrade, false}});
        shownRank = currentRank[Slot(picked.front()->id)];
    } else if (collect([&](int id) {
                   const CBushou* x = FindBushou(id);
                   // Loyalty 105 with a change of -10 gives 95 and counts; 120 with -10 gives 110
                   // and does not. Such a loss fits neither of the later rules, so alone it leaves
                   // the decree without a message.
                   return loyaltyChange[Slot(id)] < 0 && Loyalty(x) + loyaltyChange[Slot(id)] < 100;
               })) {
        rule = 2;
        byChange(true);
        shownRank = proposedRank[Slot(picked.front()->id)];
    } else if (collect([&](int id) { return loyaltyChange[Slot(id)] > 0; })) {
        rule = 3;
        byChange(false);
        shownRank = proposedRank[Slot(picked.front()->id)];
    } else if (collect([&](int id) {
                   return (IsRank(currentRank[Slot(id)]) || IsRank(proposedRank[Slot(id)])) && loyaltyChange[Slot(id)] == 0;
               })) {
        rule = 4;
    }
    // Without a matching rule picked is empty, so front() below must not be reached; no history
    // entry is made either.
    if (rule == 0) return;
    const int x = picked.front()->id;
    // An officer who is elsewhere can't answer, so the ruler speaks to the messenger instead and
    // one text serves all four rules.
    if (AreBushouApart(a, x)) {
        Slots({a, kMessengerBushou, x}, "", n);
        GetMessageWin().ShowSpeakerMessage(a, GetMessage(kMsgByMessenger));
    } else {
        if (rule == 3) PlayPersonnelVoice(kVoicePromoted, x, a);
        if (rule == 4) PlayPersonnelVoice(kVoiceKept, x, a);
        const int messages[] = {0, kMsgStripped, kMsgDemoted, kMsgPromoted, kMsgOther};
        KanshakuSay(x, {x, a}, rule == 4 ? "" : RankName(shownRank), messages[rule]);
    }
    GetMessageWin().CloseMessage(true);
    // The slots are filled again because the dialogue put 0 in the number slot, while the history
    // entry is given the count of changed officers.
    Slots({a, x}, "", n);
    int px = 0;
    int pz = 0;
    GetBushouCityMapPosition(FindBushou(a), &px, &pz);
    (void)AddBushouJishouEntry(GetGameData().GetDayCount(), a, GetMessage(kMsgDecreeHistory), px, pz);
}

// Tells the player's officer what a computer ruler decided for him, in person or by messenger, and
// records it. It compares the two rank tables and not the record, so it must run between Refresh
// and Apply.
void CCmdKanshakuParam::NotifyPlayerRankChange() {
    const int a = actorId;
    const int p = GetPlayerBushouId();
    if (!IsOfficerIndex(p)) return;
    CBushou* player = FindBushou(p);
    const int oldRank = currentRank[Slot(p)];
    const int newRank = proposedRank[Slot(p)];
    const bool had = IsRank(oldRank);
    const bool has = IsRank(newRank);
    // The order of the tests matters. A fall in grade is a demotion even if loyaltyChange is
    // positive, and any remaining gain of 1 or more is a promotion, a first rank included. What
    // matches no test stays at kKept, such as an unchanged rank.
    ENotice notice = ENotice::kKept;
    if (!has && had)
        notice = ENotice::kLost;
    else if (has && had && Grade(newRank) < Grade(oldRank))
        notice = ENotice::kDemoted;
    else if (loyaltyChange[Slot(p)] >= 1)
        notice = ENotice::kPromoted;
    else if (!has && !had)
        notice = ENotice::kNothing;
    if (notice == ENotice::kNothing) return;
    const int index = static_cast<int>(notice);
    // A lost rank has to be named from the old table, because the proposal no longer has one for
    // him.
    const char* rankName = notice == ENotice::kLost ? RankName(oldRank) : notice == ENotice::kKept ? "" : RankName(newRank);
    const int n = static_cast<int>(changedList.size());
    const CWarMode* war = GetWarMode();
    // During a battle the talk, still and fanfare are skipped, but the history entry below is
    // still written.
    const bool battle = war != nullptr && war->state == kWarStateRun;
    if (!battle) {
        const bool inPerson = !AreBushouApart(a, p);
        // Each notice has four texts: notice and reply in person, then the same pair by messenger.
        // A promotion in person gives 11452 + 8 = 11460 with reply 11461, by messenger 11462 and
        // 11463. The last case starts one later: 11452 + 12 + 1 = 11465.
        const int first = kMsgFirstNotice + 4 * index + (index == 3 ? 1 : 0) + (inPerson ? 0 : 2);
        const int speaker = inPerson ? a : kMessengerBushou;
        const bool promoted = notice == ENotice::kPromoted;
        CPromotionScene scene;
        if (promoted) scene.Begin(player, inPerson);
        if (inPerson) {
            KanshakuSay(a, {a, p}, rankName, first);
            if (promoted || notice == ENotice::kKept) PlayPersonnelVoice(promoted ? kVoicePromoted : kVoiceKept, p, a);
            KanshakuSay(p, {p, a}, rankName, first + 1);
        } else {
            KanshakuSay(speaker, {kMessengerBushou, p, a}, rankName, first);
            if (promoted) PlayPersonnelVoice(kVoicePromoted, p, kMessengerBushou);
            KanshakuSay(p, {p, kMessengerBushou, a}, rankName, first + 1);
        }
        GetMessageWin().CloseMessage(true);
        // Played after the talk is closed but while the scene is still up, so that End has the
        // last word on which music goes on.
        if (promoted) PlayPrivilegeFanfare(player, newRank, oldRank);
        scene.End();
    }
    Slots({a, p}, rankName, n);
    int px = 0;
    int pz = 0;
    GetBushouCityMapPosition(player, &px, &pz);
    (void)AddBushouJishouEntry(GetGameData().GetDayCount(), a, GetMessage(static_cast<std::uint32_t>(kMsgFirstHistory + index)),
                               px, pz);
}

// Makes the proposal real. Only officers in changedList are touched, so Refresh must have run on
// the final proposal, and a second call would add the loyalty changes again.
void CCmdKanshakuParam::Apply() {
    if (FindBushou(actorId) != nullptr) {
        std::vector<CBushou*> met;
        for (CBushou* x : changedList)
            if (!AreBushouApart(actorId, x->id)) met.push_back(x);
        // The ruler joins the list only if at least one changed officer is with him; alone he has
        // nobody to become acquainted with.
        if (!met.empty()) {
            met.push_back(FindBushou(actorId));
            MarkBushouListAcquainted(met);
        }
    }
    for (CBushou* x : changedList) {
        const int rank = proposedRank[Slot(x->id)];
        x->rankId = static_cast<std::uint8_t>(IsRank(rank) ? rank : 255);
        // Held within the byte of the record: 250 + 10 is stored as 255 and 5 - 12 as 0, where an
        // unclamped value would wrap around.
        x->gauge = static_cast<std::uint8_t>(std::clamp(Loyalty(x) + loyaltyChange[Slot(x->id)], 0, 255));
    }
}
