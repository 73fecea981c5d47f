// The commands that make an event talk: message texts in the current frame's message window with
// up to three speaker faces, yes/no questions that choose a block, choices into a variable, the
// message arguments, the result dialog's caption and text, and the two story texts. Every text is
// a message of the message manager, built after the event's arguments were copied to it; no data
// text is ever used as a format.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "data/bushou.h"
#include "data/game.h"
#include "data/story_fields.h"
#include "events/commands/cmd_common.h"
#include "events/commands/command_families.h"
#include "events/story/event_result.h"
#include "rules/achievement.h"
#include "rules/player_record.h"
#include "rules/record_ids.h"
#include "screens/mapinfo/main_line_navi.h"
#include "stage/routes/map_routes.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "turn/officer_action.h"
#include "turn/quest_fields.h"
#include "ui/system/choice_box.h"
#include "ui/system/menu_select.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace {

using namespace event_cmd;

// The byte limits leave out the closing zero: buffers sized from them get one byte more. This one
// serves the choice box and the plain menu, while the menu under the message window takes the
// longer limit below.
constexpr std::size_t kMsgChoiceBytes = 50;
constexpr std::size_t kMsgMenuBytes = 127;
constexpr std::size_t kMsgStoryTextBytes = 159;
constexpr int kMsgChoiceMax = 3;
constexpr int kMsgMenuMax = 5;
// These limits are exclusive: a city reference may be 0 to 59, a place 0 to 2499 and an item 0 to
// 399. MsgStoreRef ignores a value outside its range instead of cutting it to fit.
constexpr int kMsgCityLimit = 60;
constexpr int kMsgPlaceLimit = 2500;
constexpr int kMsgItemLimit = 400;
constexpr std::int64_t kMsgQuestAmountMax = 5000000;
constexpr std::int64_t kMsgPurseMax = 500000;
// The group numbers are the first index into the context's argReferences; the second index is the
// argument slot.
constexpr int kMsgOfficerGroup = 0;
constexpr int kMsgCityGroup = 5;
constexpr int kMsgItemGroup = 6;
constexpr int kMsgPlaceGroup = 8;

// The message built with the event's arguments (valid until the next message is built).
const char* MsgText(EventCommandScope& s, std::uint32_t id) {
    CopyEventMessageArgs(s.context);
    return GetMessage(id);
}

// The officer an operand names, or the no-officer id that leaves the face slots alone.
int MsgSpeaker(const EventCommand& r, EventCommandScope& s, int n) {
    // An operand that yields no valid officer still lets the message appear, only without touching
    // the faces.
    const int id = Officer(r, s, n);
    return ValidOfficer(id) ? id : kMessageNoOfficer;
}

// The jump is just a write to the runner's current block. The calling handler still runs to its
// end, so a jump should stay its last step.
void MsgJump(EventCommandScope& s, std::uint32_t block) { s.runner.currentBlock = block; }

// Officer references 0-2 of the context from three officer operands, 3 and 4 none.
void MsgSetOfficerRefs(const EventCommand& r, EventCommandScope& s, int first) {
    auto& refs = s.context.argReferences[kMsgOfficerGroup];
    // Each of the three slots is written, valid officer or not, so no officer from an earlier
    // command stays behind in a later text. Operands giving officer 12, nobody and officer 40
    // leave 12, -1, 40, -1, -1.
    for (int i = 0; i < 3; ++i) {
        const int id = Officer(r, s, first + i);
        refs[static_cast<std::size_t>(i)] = ValidOfficer(id) ? id : -1;
    }
    refs[3] = -1;
    refs[4] = -1;
}

// --- messages and questions ---

void MsgShow(const EventCommand& r, EventCommandScope& s) { GetMessageWin().ShowMessage(MsgText(s, Word(r, 0))); }

// Operand 1 is the block for yes and operand 2 the block for no; one of the two is taken in either
// case, so control does not simply fall through to the next command.
void MsgYesNo(const EventCommand& r, EventCommandScope& s) {
    const bool yes = RunYesNoBox(MsgText(s, Word(r, 0)), true);
    MsgJump(s, Word(r, yes ? 1 : 2));
}

void MsgSpeak(EventCommandScope& s, std::uint32_t message, int officer, int slot, int variant) {
    const char* text = MsgText(s, message);
    GetMessageWin().ShowSpeakerMessage(officer, text, slot, 0, variant);
}

void MsgSpeaker90(const EventCommand& r, EventCommandScope& s) { MsgSpeak(s, Word(r, 0), MsgSpeaker(r, s, 1), Int(r, 2), 1); }
// Operand 3 picks the variant, but only 0 and 1 are passed on; anything else becomes 1. The test
// is on the unsigned word, so -1 reads as a huge number and also gives 1.
void MsgSpeaker860(const EventCommand& r, EventCommandScope& s) {
    MsgSpeak(s, Word(r, 0), MsgSpeaker(r, s, 1), Int(r, 2), Word(r, 3) >= 2 ? 1 : Int(r, 3));
}
void MsgSpeaker100(const EventCommand& r, EventCommandScope& s) {
    // This has to come before MsgSpeak, which copies the context's arguments when it builds the
    // text; set later, the officers would miss this message. They stay in the context afterwards
    // and serve later messages too.
    MsgSetOfficerRefs(r, s, 3);
    MsgSpeak(s, Word(r, 0), MsgSpeaker(r, s, 1), Int(r, 2), 1);
}
// The slot is fixed at 1 here, so the command takes only a message and an officer.
void MsgSpeaker310(const EventCommand& r, EventCommandScope& s) { MsgSpeak(s, Word(r, 0), MsgSpeaker(r, s, 1), 1, 1); }

// yesAt is the index of the operand holding the yes block, and the no block is always the operand
// after it. Command 110 has its blocks in operands 3 and 4; command 870 keeps the variant in
// operand 3, so its blocks move to 4 and 5.
void MsgAsk(const EventCommand& r, EventCommandScope& s, int variant, int yesAt) {
    const int officer = MsgSpeaker(r, s, 1);
    const char* text = MsgText(s, Word(r, 0));
    const bool yes = GetMessageWin().AskYesNoSpeaker(officer, text, Int(r, 2), 0, variant);
    MsgJump(s, Word(r, yes ? yesAt : yesAt + 1));
}
void MsgAsk110(const EventCommand& r, EventCommandScope& s) { MsgAsk(r, s, 1, 3); }
void MsgAsk870(const EventCommand& r, EventCommandScope& s) { MsgAsk(r, s, Int(r, 3), 4); }

// The window's current speaker becomes the officer; a valid one takes the slot with the variant.
void MsgPlaceSpeaker(int officer, int slot, int variant) {
    CMessageWin& win = GetMessageWin();
    // The speaker is changed before the slot is checked: a valid officer with a slot out of range
    // becomes the speaker without a face, and an invalid officer sets the speaker to -1 while the
    // faces stay as they were.
    win.speaker = ValidOfficer(officer) ? officer : -1;
    if (!ValidOfficer(officer) || slot < 0 || slot >= kFaceSlots) return;
    // The slot may still be marked as a listener's from earlier talk, so the mark is taken off
    // before the new speaker goes in.
    win.faces.slots[static_cast<std::size_t>(slot)].listener = false;
    win.faces.SetSpeaker(officer, slot, variant);
    win.UpdateFaceGroupVisible();
}

void MsgOpenWithFaces(const EventCommand& r, EventCommandScope& s) {
    CMessageWin& win = GetMessageWin();
    win.OpenMessage(false, false, false);
    const int a = Officer(r, s, 0);
    const int b = Officer(r, s, 1);
    const int c = Officer(r, s, 2);
    // The order decides who ends as the window's speaker, since each placing overwrites the last:
    // the third officer if valid, else the first, else the second. The slots do not depend on it.
    // Invalid officers are skipped here because MsgPlaceSpeaker would reset the speaker to -1 for
    // them.
    if (ValidOfficer(b)) MsgPlaceSpeaker(b, 1, 1);
    if (ValidOfficer(a)) MsgPlaceSpeaker(a, 0, 1);
    if (ValidOfficer(c)) MsgPlaceSpeaker(c, 2, 1);
    win.ClearNamePlates();
}
void MsgClose(const EventCommand&, EventCommandScope&) { GetMessageWin().CloseMessage(true); }
void MsgClearPlates(const EventCommand&, EventCommandScope&) { GetMessageWin().ClearNamePlates(); }
void MsgClearSlot(const EventCommand& r, EventCommandScope&) { GetMessageWin().ClearSpeakerSlot(Int(r, 0)); }
void MsgSetSpeaker320(const EventCommand& r, EventCommandScope& s) { MsgPlaceSpeaker(Officer(r, s, 0), Int(r, 1), 1); }
void MsgSetSpeaker880(const EventCommand& r, EventCommandScope& s) { MsgPlaceSpeaker(Officer(r, s, 0), Int(r, 1), Int(r, 2)); }
void MsgResetArgs(const EventCommand&, EventCommandScope& s) { ResetEventArguments(s.context); }
// This shows nothing itself; it prepares the officer references for the messages that follow,
// reading them from operands 0 to 2.
void MsgOfficerRefs(const EventCommand& r, EventCommandScope& s) { MsgSetOfficerRefs(r, s, 0); }

// --- argument setters ---

bool MsgQuestInProgress() { return GetPlayerQuestId() >= 0; }
// The quest fields hold 16 bits, and their top bit has to count as a sign: 0xFFFF becomes -1,
// which MsgStoreRef then turns away, where it would otherwise read as 65535.
int MsgSigned16(std::uint16_t v) { return static_cast<std::int16_t>(v); }

// A bad slot or value changes nothing, so the slot keeps the reference it had. The setters rely on
// this: they start from -1 and leave it there when their source yields nothing.
void MsgStoreRef(EventCommandScope& s, int group, std::uint32_t slot, int value, int limit) {
    if (slot >= static_cast<std::uint32_t>(EventContext::kArgSlots) || value < 0 || value >= limit) return;
    s.context.argReferences[static_cast<std::size_t>(group)][slot] = value;
}

// Operand 0 is the slot and operand 1 the source: 0 takes the city number from operand 2, 1 and 2
// take the home or the present city of the officer in operand 2, and 3 and 4 take the city of the
// origin or the target place of a quest or officer action.
void MsgCityRef(const EventCommand& r, EventCommandScope& s) {
    const std::uint32_t source = Word(r, 1);
    int city = -1;
    switch (source) {
        case 0: city = Int(r, 2); break;
        case 1:
        case 2:
            if (const CBushou* o = FindBushou(Officer(r, s, 2)))
                city = ReadCityId(source == 1 ? o->cityId : o->presentCityId);
            break;
        case 3:
        case 4: {
            const SOfficerActionRequest& q = GetOfficerActionRequest();
            CPlayer& p = GetGameData().player;
            // A running quest has its places in the player's fields; without one they come from
            // the current officer action request. Only the quest's values pass through the sign
            // conversion.
            if (!MsgQuestInProgress()) {
                city = GetCityOfPlace(source == 3 ? q.originPlace : q.targetPlace);
            } else {
                city = GetCityOfPlace(MsgSigned16(source == 3 ? quest_fields::QuestOriginPlace(p)
                                                              : quest_fields::QuestTargetPlace(p)));
            }
            break;
        }
        default: break;
    }
    MsgStoreRef(s, kMsgCityGroup, Word(r, 0), city, kMsgCityLimit);
}

// Unlike the reference setters, this one writes the slot for any source: an unknown source stores
// 0 instead of keeping the old number. Only a bad slot leaves everything as it was.
void MsgNumber(const EventCommand& r, EventCommandScope& s) {
    const std::uint32_t slot = Word(r, 0);
    if (slot >= static_cast<std::uint32_t>(EventContext::kArgSlots)) return;
    CPlayer& p = GetGameData().player;
    std::int64_t value = 0;
    switch (Word(r, 1)) {
        case 0: value = Int(r, 2); break;
        // The index is compared unsigned, so a negative one is also out of range and gives 0.
        case 1: value = Word(r, 3) < static_cast<std::uint32_t>(kResultVariables) ? s.context.variables[Word(r, 3)] : 0; break;
        case 2:
            // While the play record is held the amount reads as 0. Otherwise it is kept within 0
            // to 5000000, so 6000000 is shown as 5000000; the purse below works the same way with
            // 500000 as its top. Both tops fit the 32-bit slot the value is cast to.
            value = IsPlayRecordHeld() ? 0 : std::clamp<std::int64_t>(quest_fields::QuestAmount(p), 0, kMsgQuestAmountMax);
            break;
        case 3: value = IsPlayRecordHeld() ? 0 : std::clamp<std::int64_t>(p.money, 0, kMsgPurseMax); break;
        case 4: value = GetOfficerActionRequest().amount; break;
        default: value = 0; break;
    }
    s.context.argNumbers[slot] = static_cast<std::int32_t>(value);
}

// Source 0 resolves operand 2 and source 1 takes the target of the running quest. Any other
// source, or source 1 with no quest, leaves -1 and so the old reference.
void MsgPlaceRef(const EventCommand& r, EventCommandScope& s) {
    int place = -1;
    if (Word(r, 1) == 0) place = ResolveEventPlace(Word(r, 2));
    if (Word(r, 1) == 1 && MsgQuestInProgress()) place = MsgSigned16(quest_fields::QuestTargetPlace(GetGameData().player));
    MsgStoreRef(s, kMsgPlaceGroup, Word(r, 0), place, kMsgPlaceLimit);
}

// It follows MsgPlaceRef, with the quest's item as source 1 and the item limit as the bound.
void MsgItemRef(const EventCommand& r, EventCommandScope& s) {
    int item = -1;
    if (Word(r, 1) == 0) item = ResolveEventItem(Word(r, 2));
    if (Word(r, 1) == 1 && MsgQuestInProgress()) item = MsgSigned16(quest_fields::QuestItem(GetGameData().player));
    MsgStoreRef(s, kMsgItemGroup, Word(r, 0), item, kMsgItemLimit);
}

void MsgRegionString(const EventCommand& r, EventCommandScope& s) {
    const std::uint32_t slot = Word(r, 0);
    if (slot >= static_cast<std::uint32_t>(EventContext::kArgSlots)) return;
    auto& to = s.context.argStrings[slot];
    // The slot is emptied before the source is looked at, so an old name does not survive a source
    // that yields none. The reference setters do the opposite and keep the old value.
    to.fill('\0');
    const char* text = nullptr;
    if (Word(r, 1) == 0) text = GetRegionName(Int(r, 2));
    if (Word(r, 1) == 1 && MsgQuestInProgress())
        text = GetRegionName(GetCityOfPlace(MsgSigned16(quest_fields::QuestTargetPlace(GetGameData().player))));
    (void)CopyBig5Text(to.data(), to.size(), text, EventContext::kArgString - 1);
}

// --- choices ---

// Up to `count` message texts formatted into buffers of at most `bytes` bytes each.
template <std::size_t Bytes, std::size_t Count>
struct SMsgChoiceTexts {
    // The buffers start as zeros and have a byte beyond the copy limit, so each text ends in a
    // zero even when it fills the limit.
    std::array<std::array<char, Bytes + 1>, Count> texts{};
    // These point into the texts of the same object. A copy of the struct would still point at the
    // first one's buffers, so it is filled and used in place.
    std::array<const char*, Count> pointers{};
    // Each text is copied out at once because building the next one ends the life of the previous
    // pointer. The count is not checked here: callers must cut it to the array size first. Message
    // ids are read from operand first onwards.
    void Fill(const EventCommand& r, EventCommandScope& s, int first, int count) {
        for (int i = 0; i < count; ++i) {
            auto& t = texts[static_cast<std::size_t>(i)];
            (void)CopyBig5Text(t.data(), t.size(), MsgText(s, Word(r, first + i)), Bytes);
            pointers[static_cast<std::size_t>(i)] = t.data();
        }
    }
};

void MsgChoice(const EventCommand& r, EventCommandScope& s) {
    // More than three choices are cut to three, and with fewer than two no box opens and -1 is
    // stored. A count of 5 thus shows the messages of operands 3, 4 and 5.
    const int count = std::min<int>(Int(r, 2), kMsgChoiceMax);
    int result = -1;
    if (count >= 2) {
        SMsgChoiceTexts<kMsgChoiceBytes, kMsgChoiceMax> choices;
        choices.Fill(r, s, 3, count);
        // The question is copied like the choices, so the box does not depend on a text that the
        // next built message replaces.
        std::array<char, kMessageBodyBytes> question{};
        (void)CopyBig5Text(question.data(), question.size(), MsgText(s, Word(r, 0)), question.size() - 1);
        result = RunChoiceBox(question.data(), count, choices.pointers.data());
    }
    StoreResult(s, Word(r, 1), result);
}

void MsgMenu(const EventCommand& r, EventCommandScope& s) {
    // A negative count becomes 0 and one above five becomes 5, which keeps Fill within its array.
    // The result goes to the variable in operand 0, the entries start at operand 2.
    const int count = std::clamp<int>(Int(r, 1), 0, kMsgMenuMax);
    SMsgChoiceTexts<kMsgChoiceBytes, kMsgMenuMax> entries;
    entries.Fill(r, s, 2, count);
    StoreResult(s, Word(r, 0), RunMenuSelect(count, entries.pointers.data(), false));
}

void MsgWindowMenu(const EventCommand& r, EventCommandScope& s) {
    const int count = std::clamp<int>(Int(r, 2), 0, kMsgMenuMax);
    SMsgChoiceTexts<kMsgMenuBytes, kMsgMenuMax> entries;
    entries.Fill(r, s, 3, count);
    CMessageWin& win = GetMessageWin();
    win.OpenMessage(false, false, false);
    // The question is built after the entries, which is harmless to them because Fill has already
    // copied their texts.
    win.text.SetText(MsgText(s, Word(r, 0)), 1);
    win.backdrop.Show(1, 15);
    const int chosen = RunMenuSelect(count, entries.pointers.data(), false);
    // The backdrop is up only while the menu runs. The message window itself is left open with its
    // question; closing it is up to a later command such as 130.
    win.backdrop.Hide();
    StoreResult(s, Word(r, 1), chosen);
}

// --- result dialog and story texts ---

void MsgCaption(const EventCommand& r, EventCommandScope& s) { SetEventCaption(s.context, Int(r, 0)); }

void MsgLongText(const EventCommand& r, EventCommandScope& s) {
    auto& to = s.context.longText;
    // Clearing the whole buffer first leaves nothing of a longer earlier text behind the new one.
    // The text waits here until command 680 shows it.
    to.fill('\0');
    (void)CopyBig5Text(to.data(), to.size(), MsgText(s, Word(r, 0)), to.size() - 1);
}

// It shows whatever caption and long text the context holds, so commands 690 and 700 have to run
// before it.
void MsgResult(const EventCommand&, EventCommandScope& s) {
    (void)ShowEventResult(s.context.caption.data(), s.context.longText.data());
}

void MsgStoryText(EventCommandScope& s, std::uint32_t message, int which) {
    const std::span<std::uint8_t> to = StoryText(GetGameData().state, which);
    if (to.empty()) return;
    // The field is wiped to its end before the copy, so a shorter text leaves no bytes of the
    // former one in the game state.
    std::fill(to.begin(), to.end(), std::uint8_t{0});
    (void)CopyBig5Text(reinterpret_cast<char*>(to.data()), to.size(), MsgText(s, message), kMsgStoryTextBytes);
}
void MsgStoryTextA(const EventCommand& r, EventCommandScope& s) { MsgStoryText(s, Word(r, 0), 0); }
void MsgStoryTextB(const EventCommand& r, EventCommandScope& s) {
    MsgStoryText(s, Word(r, 0), 1);
    // The navigation display is refreshed after the new text is in place; done earlier it would
    // work from the old one. Story text A needs no such step.
    UpdateMainLineNavi();
}

// Each entry ties a command code to its handler. The handlers are local to this file, so one
// without an entry here cannot be reached by any script.
constexpr EventCommandHandlerEntry kMessageHandlers[] = {
    {70, MsgShow},           {80, MsgYesNo},          {90, MsgSpeaker90},      {100, MsgSpeaker100},
    {110, MsgAsk110},        {120, MsgOpenWithFaces}, {130, MsgClose},         {140, MsgClearPlates},
    {150, MsgClearSlot},     {160, MsgResetArgs},     {170, MsgOfficerRefs},   {180, MsgMenu},
    {310, MsgSpeaker310},    {320, MsgSetSpeaker320}, {380, MsgCityRef},       {390, MsgNumber},
    {540, MsgWindowMenu},    {680, MsgResult},        {690, MsgCaption},       {700, MsgLongText},
    {830, MsgChoice},        {860, MsgSpeaker860},    {870, MsgAsk870},        {880, MsgSetSpeaker880},
    {1120, MsgStoryTextA},   {1130, MsgStoryTextB},   {1880, MsgPlaceRef},     {1890, MsgItemRef},
    {1900, MsgRegionString},
};

}  // namespace

// The span refers to a table with static lifetime, so callers may keep it.
std::span<const EventCommandHandlerEntry> MessageCommandHandlers() { return kMessageHandlers; }
