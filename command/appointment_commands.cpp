/*
 * Changes who holds the three retainer seats of a ruler, corps leader or governor, and tells the
 * player's officer what concerns him. Refresh compares the chosen ids with the present holders and
 * sets mode and the changed flags, which the later steps read. Run then shows the scenes, opens
 * the dialog when the player's officer is the head, writes the history and finally calls Apply,
 * the step that assigns the posts. Scenes and history therefore work on the posts as they were
 * before the change. Scene texts share one message manager, whose arguments are set before each
 * line is spoken.
 */
#include "command/appointment_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "command/command_frame.h"
#include "command/personnel_scenes.h"
#include "dialogs/juushin_ninmei_dlg.h"
#include "data/game.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_post.h"
#include "rules/bushou_values.h"
#include "rules/candidate_lists.h"
#include "rules/history.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/achievement.h"
#include "rules/army_command.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"
#include "rules/record_ids.h"
#include "sound/bgm_manager.h"
#include "sound/jingle.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/system/message_win.h"
#include "ui/system/still_bg_win_mgr.h"

namespace {

constexpr int kReservedSpeaker = 987;
constexpr int kApartStill = 21;
constexpr int kRetainerStill = 36;
constexpr int kAppointmentUnlock = 30;
// Stored in the post byte when an officer's position index lies outside 0 to 19.
constexpr int kPositionNone = 255;

constexpr int kVoiceAppoints = 90;
constexpr int kVoiceNames = 97;
constexpr int kVoiceEnvoy = 113;
constexpr int kVoiceBringsOrder = 115;
constexpr int kVoiceReports = 116;
constexpr int kVoiceAccepts = 117;

constexpr int kTextFirstSeat = 794;
constexpr int kTextOtherSeat = 795;

constexpr int kMsgNoRetainer = 11342;
constexpr int kMsgChosenSays = 11343;
constexpr int kMsgAppointSays = 11344;
constexpr int kMsgAppointBrought = 11346;
constexpr int kMsgAppointPost = 11347;
constexpr int kMsgAppointPostBrought = 11348;
constexpr int kMsgMoveSays = 11350;
constexpr int kMsgMoveBrought = 11352;
constexpr int kMsgLostBrought = 11355;
constexpr int kMsgChosenAnswers = 11360;
constexpr int kMsgAppointAnswers = 11361;
constexpr int kMsgChosenBrought = 11362;
constexpr int kMsgReport = 11364;
// Base of a block of 18 messages: LogHistory adds a kind from 0 to 17, which reaches 11382, so the
// ids up to there must stay together.
constexpr int kMsgHistoryFirst = 11365;
constexpr int kMsgSentFor = 11383;
constexpr int kMsgRetainerFanfare = 11384;

bool Valid(int id) { return FindBushou(id) != nullptr; }
int Player() { return GetPlayerBushouId(); }
bool IsPlayer(int id) { return IsCommandPlayer(id); }

// Gives the slot that holds the officer, or -1. An id without an officer record is turned away
// before the search, so an empty slot is never reported as a match for an empty id.
int IndexOf(const std::array<int, 3>& slots, int id) {
    if (!Valid(id)) return -1;
    const auto at = std::find(slots.begin(), slots.end(), id);
    return at == slots.end() ? -1 : static_cast<int>(at - slots.begin());
}

// The post code of the head's first seat: 1 for a ruler, 5 for a corps leader, 9 for a governor.
int FirstSeatPost(const CBushou* head) {
    // The order of the tests settles which seats apply if more than one holds. GetHeadJuushinId
    // tests in the same order, so the seat names and the seat holders always belong to the same
    // body.
    if (IsBushouRuler(head)) return kPostForceJuushin0;
    if (IsBushouGundanLeader(head)) return kPostGundanJuushin0;
    if (IsBushouTaishu(head)) return kPostCityJuushin0;
    return -1;
}

// The name of the seat the officer is given or holds under the head.
const char* SeatPostName(const CBushou* head, int slot) {
    // Seat posts are consecutive from the first one: slot 2 under a corps leader is 5 + 2 = 7. A
    // head without seats or a slot of -1 gives an empty text instead of a wrong table entry.
    const int first = FirstSeatPost(head);
    return first >= 0 && slot >= 0 ? GetMibunName(first + slot) : "";
}

// The post byte as the position index has it (none from 20 up).
void RewritePostByte(int id) {
    CBushou* officer = FindBushou(id);
    if (officer == nullptr) return;
    // The index is computed from the officer's current state, so this has to run after his post
    // has been set. An index of 19 is stored as it is, while 20 or a negative one becomes 255.
    const int index = GetBushouPositionIndex(officer);
    officer->post = static_cast<std::uint8_t>(index >= 0 && index < 20 ? index : kPositionNone);
}

bool PushStatusScene() { return PushPlayerStatusScene(); }

void PlayAppointmentFanfare(int messageId, int still) { PlayPersonnelFanfare(messageId, still, EFanfareEnd::kCloseAndStop); }

}  // namespace

// The slot is checked before it indexes the three-element arrays. A head whose force, corps or
// city record is not found, or a stored id outside the officer range, gives -1, so callers need to
// test for just one empty value.
int GetHeadJuushinId(const CBushou* head, int slot) {
    if (head == nullptr || slot < 0 || slot > 2) return -1;
    const auto s = static_cast<std::size_t>(slot);
    int id = -1;
    if (IsBushouRuler(head)) {
        if (const CForce* force = FindBushouForce(head)) id = force->juushinId[s];
    } else if (IsBushouGundanLeader(head)) {
        if (const CGundan* corps = FindBushouGundan(head)) id = corps->juushinId[s];
    } else if (IsBushouTaishu(head)) {
        if (const CCity* city = FindBushouHomeCity(head)) id = city->juushinId[s];
    }
    return id >= 0 && id < CBushou::kCount ? id : -1;
}

// ---------------------------------------------------------------------------------------------
// The key retainers.

void CCmdJuushinNinmeiParam::Reset() {
    actorId = -1;
    bushouList.clear();
    changed = 0;
    mode = 4;
    newJuushinIds.fill(-1);
    curJuushinIds.fill(-1);
    slotChanged.fill(0);
}

// Reads the holders afresh from the head's records but does not touch newJuushinIds. The changed
// flags compare against whatever that array holds at the moment, so it has to be filled before the
// call and the call repeated after the choice changes.
void CCmdJuushinNinmeiParam::Refresh() {
    const CBushou* head = FindBushou(actorId);
    if (head == nullptr) {
        Reset();
        return;
    }
    for (int k = 0; k < 3; ++k) curJuushinIds[static_cast<std::size_t>(k)] = GetHeadJuushinId(head, k);
    if (IsPlayer(actorId)) {
        mode = 0;
        std::vector<CCity*> cities;
        ListBushouScopeCities(cities, actorId, 4, false);
        std::vector<CBushou*> officers;
        ListJuushinCandidates(officers, actorId, cities);
        bushouList.AssignFrom(officers);
    } else {
        // Another head's choice is judged by the player's slot before (c) and after (n). With
        // present holders {5, 8, -1}, new ones {8, 5, -1} and the player as 5, c is 0 and n is 1,
        // which gives mode 2; with new ones {8, -1, -1} n is -1 and the mode is 3.
        const int n = IndexOf(newJuushinIds, Player());
        const int c = IndexOf(curJuushinIds, Player());
        if (n >= 0 && c < 0) mode = 1;
        else if (c >= 0 && n >= 0 && n != c) mode = 2;
        else if (c >= 0 && n < 0) mode = 3;
    }
    changed = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        // The comparison is by slot, so two officers who swap seats mark both slots as changed
        // although the same people serve.
        slotChanged[k] = newJuushinIds[k] != curJuushinIds[k] ? 1 : 0;
        if (slotChanged[k] != 0) changed = 1;
    }
}

void CCmdJuushinNinmeiParam::CopyFrom(const CCmdJuushinNinmeiParam& other) {
    if (this == &other) return;
    actorId = other.actorId;
    bushouList.CopyFrom(other.bushouList);
    changed = other.changed;
    mode = other.mode;
    newJuushinIds = other.newJuushinIds;
    curJuushinIds = other.curJuushinIds;
    slotChanged = other.slotChanged;
}

bool CCmdJuushinNinmeiParam::CanExecute(int officerId, char* reason) {
    if (!CheckCommandFrame(reason, command_lock::kSeniorRetainer, officerId, kTestNone)) return false;
    const CBushou* head = FindBushou(officerId);
    // A head with no seats to give is turned down here without a reason text being set in this
    // function.
    if (head == nullptr || FirstSeatPost(head) < 0) return false;
    std::vector<CCity*> cities;
    // The same scope arguments as in Refresh, so the command is offered only when the dialog's
    // candidate list would have someone in it.
    ListBushouScopeCities(cities, officerId, 4, false);
    std::vector<CBushou*> officers;
    ListJuushinCandidates(officers, officerId, cities);
    if (!officers.empty()) return true;
    SetCommandReason(reason, kMsgNoRetainer);
    return false;
}

// The order of the steps carries meaning. A cancelled dialog returns before anything is written,
// and the report and the history come before Apply because they describe the change from the old
// state. ShowPlayerPostChange returns at once unless mode is 1 to 3, so calling it ahead of the
// dialog does no harm to mode 0.
bool CCmdJuushinNinmeiParam::Run() {
    CCommandRun run;
    if (mode != 4) run.HideLayers();
    ShowPlayerPostChange();
    if (mode == 0) {
        if (!RunJuushinNinmeiDialog(*this)) {
            run.Finish();
            return false;
        }
        ShowAppointment();
    }
    if (mode == 4) ReportToPlayer();
    LogHistory();
    Apply();
    run.Finish();
    return true;
}

// Plays the scene for a player's officer who gains, changes or loses a seat under another head.
// Gains and moves have two forms: the head speaks himself when both are together, otherwise a
// messenger brings the word over a still background. A loss always comes by messenger, wherever
// the head is.
void CCmdJuushinNinmeiParam::ShowPlayerPostChange() {
    if (mode < 1 || mode > 3) return;
    const int p = Player();
    const int head = actorId;
    const CBushou* headRecord = FindBushou(head);
    const int n = IndexOf(newJuushinIds, p);
    const char* post = SeatPostName(headRecord, n);
    const char* title = GetSystemText(n == 1 ? kTextFirstSeat : kTextOtherSeat);
    CMessageManager& m = GetMessageManager();
    const bool together = !AreBushouApart(head, p);
    // Remembers whether a background or status scene was put up, so that the end of the function
    // takes down only what this call added.
    bool pushed = false;
    if (mode == 1) {
        if (together) {
            pushed = PushStatusScene();
            PlayPersonnelVoice(kVoiceAppoints, head, p);
            SetPersonnelArgs({head, p}, -1);
            m.SetStringArg(title, 0);
            SayCommandMessage(head, kMsgAppointSays);
            PlayPersonnelVoice(kVoiceNames, head, p);
            // String slot 0 is used twice in this scene: the first line takes the title, and the
            // slot is then overwritten with the name of the post for the second line. Each must be
            // set right before its line is spoken.
            m.SetStringArg(post, 0);
            SayCommandMessage(head, kMsgAppointPost);
            PlayPersonnelVoice(kVoiceAccepts, p, head);
            SetPersonnelArgs({p, head}, -1);
            m.SetStringArg(title, 0);
            SayCommandMessage(p, kMsgAppointAnswers);
            CloseCommandMessages();
            AcquaintPersonnel(head, p);
        } else {
            if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kApartStill, 0);
            pushed = true;
            PlayPersonnelVoice(kVoiceBringsOrder, kReservedSpeaker, p);
            SetPersonnelArgs({kReservedSpeaker, p, head}, -1);
            m.SetStringArg(title, 0);
            SayCommandMessage(kReservedSpeaker, kMsgAppointBrought);
            m.SetStringArg(post, 0);
            SayCommandMessage(kReservedSpeaker, kMsgAppointPostBrought);
            CloseCommandMessages();
        }
        // The fanfare follows both forms of the appointment. Its text needs the new post in string
        // slot 0 and the head's own post name in slot 1, which is left empty when the head has no
        // record.
        SetPersonnelArgs({head}, -1);
        m.SetStringArg(post, 0);
        m.SetStringArg(headRecord != nullptr ? GetMibunName(headRecord->GetPost()) : "", 1);
        PlayAppointmentFanfare(kMsgRetainerFanfare, kRetainerStill);
    } else if (mode == 2) {
        // The branches only prepare the scene, voice and officers; the line itself is spoken once
        // below, with speaker and message chosen by the same flag. The officer order must match
        // the speaker: head first when together, messenger first when apart.
        if (together) {
            pushed = PushStatusScene();
            PlayPersonnelVoice(kVoiceNames, head, p);
            SetPersonnelArgs({head, p}, -1);
        } else {
            if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kApartStill, 0);
            pushed = true;
            PlayPersonnelVoice(kVoiceBringsOrder, kReservedSpeaker, p);
            SetPersonnelArgs({kReservedSpeaker, p, head}, -1);
        }
        m.SetNumberArg(n == 0 ? 1 : 0, 0);
        m.SetStringArg(title, 0);
        SayCommandMessage(together ? head : kReservedSpeaker, together ? kMsgMoveSays : kMsgMoveBrought);
        CloseCommandMessages();
        if (together) AcquaintPersonnel(head, p);
    } else {
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kApartStill, 0);
        pushed = true;
        PlayPersonnelVoice(kVoiceEnvoy, kReservedSpeaker, p);
        SetPersonnelArgs({kReservedSpeaker, p, head}, -1);
        m.SetNumberArg(n == 0 ? 1 : 0, 0);
        SayCommandMessage(kReservedSpeaker, kMsgLostBrought);
        CloseCommandMessages();
    }
    // The manager is looked up again and tested, because pushed is also set when no manager was
    // there to take the background.
    if (CStillBgWinMgr* stills = GetStillBgWinMgr(); stills != nullptr && pushed) (void)stills->PopBackground();
}

// Answers the player's own choice as head. A slot that was merely emptied has nobody to answer and
// is passed over, so flags of {1, 1, 0} with no officer in slot 0 play the scene for slot 1. If
// the chosen officer is elsewhere, a messenger reports to the head instead and no scene is put up.
void CCmdJuushinNinmeiParam::ShowAppointment() {
    const CBushou* headRecord = FindBushou(actorId);
    const int head = actorId;
    for (std::size_t s = 0; s < 3; ++s) {
        const int chosen = newJuushinIds[s];
        if (slotChanged[s] == 0 || !Valid(chosen)) continue;
        bool pushed = false;
        if (!AreBushouApart(head, chosen)) {
            pushed = PushStatusScene();
            PlayPersonnelVoice(kVoiceAppoints, head, chosen);
            SetPersonnelArgs({head, chosen}, -1);
            GetMessageManager().SetStringArg(SeatPostName(headRecord, static_cast<int>(s)), 0);
            SayCommandMessage(head, kMsgChosenSays);
            PlayPersonnelVoice(kVoiceAccepts, chosen, head);
            SetPersonnelArgs({chosen, head}, -1);
            SayCommandMessage(chosen, kMsgChosenAnswers);
            AcquaintPersonnel(head, chosen);
        } else {
            PlayPersonnelVoice(kVoiceReports, kMessengerBushou, head);
            SetPersonnelArgs({kMessengerBushou, head, chosen}, -1);
            SayCommandMessage(kMessengerBushou, kMsgChosenBrought);
        }
        CloseCommandMessages();
        if (CStillBgWinMgr* stills = GetStillBgWinMgr(); stills != nullptr && pushed) (void)stills->PopBackground();
        return;  // only the first changed slot is answered
    }
}

// Tells a player who leads a corps or governs a city that another head has taken one of his own
// retainers. Each slot is tested separately, so he may get several notices in a row.
void CCmdJuushinNinmeiParam::ReportToPlayer() {
    const CBushou* player = FindBushou(Player());
    if (player == nullptr) return;
    const CBushou* headRecord = FindBushou(actorId);
    for (std::size_t s = 0; s < 3; ++s) {
        const CBushou* chosen = FindBushou(newJuushinIds[s]);
        if (slotChanged[s] == 0 || chosen == nullptr) continue;
        bool told = false;
        if (player->GetPost() == kPostGundanLeader) {
            // The chosen officer must belong to the player's corps and sit in one of its seats.
            // This looks at the seats as they stand now, which is why the report has to come
            // before Apply.
            const CGundan* corps = FindBushouGundan(player);
            told = corps != nullptr && chosen->gundanId == corps->id &&
                   std::find(corps->juushinId.begin(), corps->juushinId.end(), chosen->id) != corps->juushinId.end();
        } else if (player->GetPost() == kPostTaishu) {
            const CCity* city = FindBushouHomeCity(player);
            told = city != nullptr && chosen->GetCityId() == city->id &&
                   std::find(city->juushinId.begin(), city->juushinId.end(), chosen->id) != city->juushinId.end();
        }
        if (!told) continue;
        SetPersonnelArgs({player->id, actorId, chosen->id}, -1);
        CMessageManager& m = GetMessageManager();
        m.SetStringArg(SeatPostName(headRecord, static_cast<int>(s)), 0);
        // This names the post the officer still holds at this point, while string slot 0 names the
        // seat he is about to take.
        m.SetStringArg(GetMibunName(chosen->GetPost()), 1);
        m.SetStringArg("", 2);
        GetMessageWin().ShowMessage(GetMessage(kMsgReport));
        GetMessageWin().CloseMessage(true);
    }
}

// Writes at most one entry for each changed slot. Kinds 0 to 8 are for the player as head and 9 to
// 17 for the player as retainer, three to a slot: a seat filled, a seat passed on or moved to, and
// a seat lost. As head, filling an empty slot 2 gives 3 * 2 = 6, message 11371. As retainer,
// moving from slot 0 to slot 1 gives 10 + 3 = 13, message 11378.
void CCmdJuushinNinmeiParam::LogHistory() {
    const int p = Player();
    if (!Valid(p)) return;
    const int head = actorId;
    int x = 0;
    int z = 0;
    GetBushouCityMapPosition(FindBushou(head), &x, &z);
    for (int s = 0; s < 3; ++s) {
        const auto i = static_cast<std::size_t>(s);
        if (slotChanged[i] == 0) continue;
        // Ids without an officer record are folded to -1, so the tests below can treat them as an
        // empty slot.
        const int fresh = Valid(newJuushinIds[i]) ? newJuushinIds[i] : -1;
        const int old = Valid(curJuushinIds[i]) ? curJuushinIds[i] : -1;
        int kind = -1;
        int second = -1;
        if (head == p) {
            if (fresh >= 0) {
                kind = old < 0 ? 3 * s : 3 * s + 1;
                second = fresh;
            } else if (old >= 0 && IndexOf(newJuushinIds, old) < 0) {
                // A holder who appears in another new slot has moved rather than left, so the slot
                // he gave up gets no entry of its own.
                kind = 3 * s + 2;
                second = old;
            }
        } else if (fresh == p) {
            kind = (IndexOf(curJuushinIds, p) < 0 ? 9 : 10) + 3 * s;
            second = fresh;
        } else if (old == p && IndexOf(newJuushinIds, p) < 0) {
            kind = 11 + 3 * s;
            second = old;
        }
        // A changed slot that does not involve the player's officer, as head or as retainer, keeps
        // the kind -1 and goes unrecorded.
        if (kind < 0) continue;
        if (head == p || s == 0) SetPersonnelArgs({p, second}, -1);
        else SetPersonnelArgs({head, p}, -1);
        WritePersonnelHistory(head, kMsgHistoryFirst + kind, x, z);
    }
}

// Works in two passes over the changed slots. For a swap from {5, 8} to {8, 5}, both officers
// first drop to plain service, then 8 receives the first seat's post and 5 the one after it.
void CCmdJuushinNinmeiParam::Apply() {
    const CBushou* headRecord = FindBushou(actorId);
    const int first = FirstSeatPost(headRecord);
    // Every holder of a changed slot leaves it: to plain service, told when he keeps no slot.
    for (std::size_t s = 0; s < 3; ++s) {
        const int old = curJuushinIds[s];
        if (slotChanged[s] == 0 || !Valid(old)) continue;
        // An officer who only moves is not told of the release, since the second pass gives him a
        // new seat.
        const bool stays = IndexOf(newJuushinIds, old) >= 0;
        SetBushouPostById(static_cast<std::uint32_t>(old), kPostServing, -1, !stays && IsPlayer(old));
        RewritePostByte(old);
    }
    // Without a first seat there is no post code to count from, so nobody can be appointed; this
    // also stands before the head's record is read.
    if (first < 0) return;
    const int headHome = headRecord->GetCityId();
    for (std::size_t s = 0; s < 3; ++s) {
        const int fresh = newJuushinIds[s];
        if (slotChanged[s] == 0 || !Valid(fresh)) continue;
        // The home is read before the post is set, so the comparison below uses where the officer
        // lived when he was chosen, whatever the new post brings with it.
        const int home = FindBushou(fresh)->GetCityId();
        SetBushouPostById(static_cast<std::uint32_t>(fresh), first + static_cast<int>(s), -1, IsPlayer(fresh));
        RewritePostByte(fresh);
        // The rest concerns the player's officer alone. He is sent for only when his home differs
        // from the head's, but the play record entry is unlocked in either case.
        if (!IsPlayer(fresh)) continue;
        if (home != headHome) {
            PlayPersonnelVoice(kVoiceBringsOrder, kMessengerBushou, fresh);
            SetPersonnelArgs({kMessengerBushou, fresh, actorId}, headHome);
            GetMessageManager().SetStringArg(SeatPostName(headRecord, static_cast<int>(s)), 0);
            SayCommandMessage(kMessengerBushou, kMsgSentFor);
            CloseCommandMessages();
        }
        (void)SetPlayRecordUnlock(kAppointmentUnlock);
    }
}
