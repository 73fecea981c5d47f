/*
 * Tests whether an officer may enter a city's government office or settle there as an envoy, and
 * starts the stay as a timed action record. Run asks the player, lets the envoy speak before the
 * office's background and then calls Apply; a computer officer goes straight to Apply. Apply hands
 * over to StartGaikouBehavior, which ties the officer and a free record to each other. SetRuler
 * must follow Init, which clears the ruler the envoy's words name. Run does not repeat the tests
 * of CanExecute, so the caller makes them first.
 */
#include "command/seichou_commands.h"

#include <algorithm>
#include <cstring>

#include "command/command_frame.h"
#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "rules/bushou_action_steps.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/daily_processing.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/mapinfo/main_line_navi.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "turn/history_figures.h"
#include "rules/seichou_scene.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/message_win.h"

namespace {

// A lock's number counts bits from byte 0, eight to a byte: 6 * 8 + 1 gives 49 and 5 * 8 + 7 gives
// 47.
constexpr int kAudienceLock = 6 * 8 + 1;  // lock byte 6, bit 0x02
constexpr int kStayLock = 5 * 8 + 7;      // lock byte 5, bit 0x80
constexpr int kMsgLocked = 12528;
constexpr int kMsgNotTargetCity = 12286;
constexpr int kMsgConfirmStay = 12287;
constexpr int kMsgStayBegins = 12297;
constexpr int kVoiceEnvoy = 34;
constexpr int kInOffice = 1;
constexpr int kStayKind = 32;
constexpr int kStayDays = 20;
constexpr int kShortStayDays = 5;
constexpr int kPostLimit = 20;

bool IsSeichouOfficer(int id) { return id >= 0 && id < CBushou::kCount; }
bool IsCity(int id) { return id >= 0 && id < CCity::kCount; }
// The first test keeps an id of -1 from matching when there is no player's officer.
bool IsPlayerOfficer(int id) { return HasPlayerBushou() && id == GetPlayerBushouId(); }

const CNinmujou* LetterOf(const CBushou* o) { return o != nullptr ? bushou_action::LetterOf(*o) : nullptr; }

void ClearReason(char* reason, std::size_t size) {
    if (reason != nullptr && size > 0) reason[0] = '\0';
}

void Say(int speaker, int messageId) {
    GetMessageWin().ShowSpeakerMessage(speaker, GetMessage(static_cast<std::uint32_t>(messageId)));
}

}  // namespace

void SSeichouAudienceArgs::Fill(int officerId, int cityId) {
    const CBushou* o = IsSeichouOfficer(officerId) ? FindBushou(officerId) : nullptr;
    reservedA = -1;
    reservedB = 0;
    // An unknown officer clears the city as well, even when the city id given is a valid one.
    if (o == nullptr) {
        officer = city = -1;
        postClass = -1;
        letterFlag = 0;
        return;
    }
    officer = officerId;
    city = cityId;
    const int post = o->GetPost();
    postClass = post >= 0 && post < kPostLimit ? post : -1;
    // Posts 0, 4 and 8 are the heads. Post 4 with a slot found gives 1; post 5 gives 0 without a
    // search.
    const bool head = postClass == 0 || postClass == 4 || postClass == 8;
    letterFlag = head && FindBushouNinmujou(officerId) >= 0 ? 1 : 0;
}

bool CanExecuteSeichouAudience(int officer, int city, char* reason, std::size_t size) {
    // The text is emptied before the ids are tested, so a bad id returns false with no old reason
    // left in the buffer.
    ClearReason(reason, size);
    if (!IsSeichouOfficer(officer) || !IsCity(city)) return false;
    if (IsCommandLockSet(kAudienceLock)) {
        // SetCommandReason is not told the buffer's size, so a smaller buffer gets no text; the
        // answer is still false.
        if (reason != nullptr && size >= kCommandReasonSize) SetCommandReason(reason, kMsgLocked);
        return false;
    }
    return true;
}

void EnterSeichou(int officer, int city) {
    CBushou* o = IsSeichouOfficer(officer) ? FindBushou(officer) : nullptr;
    if (o == nullptr) return;
    o->locationKind = kInOffice;
    // The field is one byte wide, so 255 stands for no city; a negative id is stored as 255 too.
    o->presentCityId = static_cast<std::uint8_t>(IsCity(city) ? city : 255);
}

int GetGaikouStayDays(int officer) {
    const bool computer = !IsPlayerOfficer(officer);
    return computer && GetGameData().state.scenarioNo == GetHistoryFigures().shortStayScenario ? kShortStayDays
                                                                                                : kStayDays;
}

void CCmdGaikouStayExec::Init() {
    officer = GetPlayerBushouId();
    spare = 0;
    ruler = -1;
}

void CCmdGaikouStayExec::SetRuler() {
    const CBushou* o = IsSeichouOfficer(officer) ? FindBushou(officer) : nullptr;
    const CForce* force = o != nullptr ? FindForce(GetBushouForceId(o)) : nullptr;
    // The way goes from officer to force to ruler, and a break at any step gives -1.
    ruler = force != nullptr ? force->GetRulerId() : -1;
}

bool CCmdGaikouStayExec::CanExecute(char* reason) {
    const CBushou* p = GetPlayerBushou();
    if (p == nullptr) return false;
    ClearReason(reason, kCommandReasonSize);
    if (IsCommandLockSet(kStayLock)) {
        SetCommandReason(reason, kMsgLocked);
        return false;
    }
    const CNinmujou* letter = LetterOf(p);
    // Without a letter the answer is false and the reason stays empty.
    if (letter == nullptr) return false;
    const int target = letter->GetTargetWord(0);
    if (target == GetCityForceIdById(p->GetPresentCityId())) return true;
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    // The refusal names the force the letter is meant for; an id past the last force is passed on
    // as -1.
    m.SetForceArg(target < CForce::kCount ? target : -1, 0);
    SetCommandReason(reason, kMsgNotTargetCity);
    return false;
}

void CCmdGaikouStayExec::EnvoyWords() const {
    const CBushou* o = FindBushou(officer);
    const CNinmujou* letter = LetterOf(o);
    if (letter == nullptr) return;
    const int target = letter->GetTargetWord(0);
    const int first = letter->GetTargetWord(2);
    const int second = letter->GetTargetWord(3);
    const int ownForce = GetBushouForceId(o);
    const CForce* own = FindForce(ownForce);
    // The target is tested for a negative value before the cast, which would turn -1 into a huge
    // index.
    const bool related = own != nullptr && target >= 0 && own->GetDiploValue1(static_cast<unsigned>(target)) != 0;
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(officer, 0);
    m.SetBushouArg(ruler, 2);
    m.SetForceArg(target, 0);
    // A letter kind or first word without a case below keeps -1, and the envoy then says nothing.
    int id = -1;
    bool voice = true;
    switch (letter->letterKind) {
    case 31:
        // The meaning of target words 2 and 3 depends on the letter's kind. Here the first picks
        // the line, and a diplomatic value other than 0 with the target picks 12289 over 12288 or
        // 12291 over 12290.
        if (first == 1) id = related ? 12289 : 12288;
        else if (first == 0) id = related ? 12291 : 12290;
        else if (first == 2) {
            m.SetBushouArg(second, 3);
            id = 12292;
        }
        break;
    case 33:
        // Here both words are cities. The first wins, and its present holder is named too; the
        // second counts only when the first is negative.
        if (first >= 0) {
            m.SetCityArg(first, 0);
            m.SetForceArg(GetCityForceIdById(first), 1);
            id = 12293;
        } else if (second >= 0) {
            m.SetCityArg(second, 0);
            id = 12294;
        }
        break;
    case 34: id = 12295; break;
    case 32:
        id = 12296;
        voice = false;
        break;
    default: break;
    }
    if (id < 0) return;
    if (voice) (void)PlayOfficerVoice(kVoiceEnvoy, officer, -1, nullptr);
    Say(officer, id);
}

bool CCmdGaikouStayExec::Run() {
    const CBushou* o = IsSeichouOfficer(officer) ? FindBushou(officer) : nullptr;
    if (o == nullptr) return false;
    const bool player = IsPlayerOfficer(officer);
    const int city = o->GetPresentCityId();
    bool office = false;
    if (player) {
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetCityArg(city, 0);
        // The question can name 20 days outright, since GetGaikouStayDays shortens the stay for
        // computer officers only.
        m.SetNumberArg(kStayDays, 0);
        CMessageWin& win = GetMessageWin();
        const bool yes = win.AskYesNo(GetMessage(kMsgConfirmStay));
        win.CloseMessage(true);
        if (!yes) return false;
        // Remembers whether a background was put up, so that the end of Run takes down only its
        // own.
        office = ShowSeichouBackground(city);
        EnvoyWords();
        // EnvoyWords has cleared the arguments and filled them for its own line, so the city must
        // be set again.
        m.ClearArgs();
        m.SetCityArg(city, 0);
        win.ShowMessage(GetMessage(kMsgStayBegins));
        win.CloseMessage(true);
    }
    Apply();
    if (CStillBgWinMgr* stills = GetStillBgWinMgr(); stills != nullptr && office) (void)stills->PopBackground();
    return true;
}

void CCmdGaikouStayExec::Apply() const {
    const int recordId = StartGaikouBehavior(officer, kStayKind, GetGaikouStayDays(officer));
    // The map and the navigation are refreshed only when a record was really started, and only for
    // the player's officer.
    if (recordId >= 0 && IsPlayerOfficer(officer)) {
        RefreshMapAfterCommand();
        UpdateMainLineNavi();
    }
}

int StartGaikouBehavior(int officerId, int kind, int days) {
    CBushou* o = IsSeichouOfficer(officerId) ? FindBushou(officerId) : nullptr;
    // Tested before the earlier action is ended: when every record is taken, that action goes on
    // untouched.
    if (o == nullptr || FindFreeBehavior() < 0) return -1;
    if (o->behaviorId >= 0) LeaveBushouBehavior(o, false, 1);
    // Searched again, because ending the earlier action may have changed which record is free.
    const int recordId = FindFreeBehavior();
    if (recordId < 0) return -1;
    CGame& game = GetGameData();
    CBushouBehavior& record = game.bushouBehaviors[static_cast<std::size_t>(recordId)];
    record.id = static_cast<std::uint16_t>(recordId);
    record.Clear();
    const int today = game.GetDayCount();
    record.kind = static_cast<std::uint8_t>(kind);
    record.startDay = static_cast<std::uint16_t>(std::clamp(today, 0, 65535));
    // The sum is made as int and then held within 16 bits: day 65530 plus 20 gives 65535 instead
    // of wrapping round to 14.
    record.dueDay = static_cast<std::uint16_t>(std::clamp(today + days, 0, 65535));
    // The link runs both ways: the record names its officer, and his behaviorId names the record.
    // The next start relies on the latter to end this action.
    record.bushouId[0] = static_cast<std::int16_t>(officerId);
    o->behaviorId = static_cast<std::int16_t>(recordId);
    return recordId;
}
