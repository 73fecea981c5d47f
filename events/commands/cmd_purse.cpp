// The commands over what the player holds: the purse, the quest he has taken, item holders, the
// officer-action request and the system data's record flags.
#include <algorithm>
#include <array>
#include <cstdint>

#include "data/environment.h"
#include "data/game.h"
#include "data/item.h"
#include "data/quest.h"
#include "events/commands/cmd_common.h"
#include "events/commands/command_families.h"
#include "rules/achievement.h"
#include "rules/item.h"
#include "rules/player_record.h"
#include "rules/record_ids.h"
#include "turn/item_stock.h"
#include "turn/officer_action.h"
#include "turn/quest_fields.h"

namespace {

using namespace event_cmd;

// Most handlers here work on one of two records: the player's quest fields, which hold a single
// quest, and the pending officer-action request. PurseTakeQuest copies the request into the quest
// fields, PurseQuestStage moves the quest forward, PursePayQuestAmount charges its stored amount
// and PurseEndQuest closes it. The item commands resolve their item through PurseItem and hand a
// new owner to ChangeItemOwner. Operands that fail a check make the command do nothing, except
// where an owner falls back to -1.
constexpr int kPurseQuestStages = 5;
// Applied both when a quest's amount is stored and when it is paid.
constexpr std::int64_t kPurseQuestAmountMax = 5000000;

// With a count of 1300, 1299 is kept, while 1300 and -1 both become 0xFFFF.
std::uint16_t PurseIdOrNone(int v, int count) { return v >= 0 && v < count ? static_cast<std::uint16_t>(v) : 0xFFFF; }

void PurseChangeKin(const EventCommand& r, EventCommandScope&) {
    const int amount = Int(r, 0);
    if (amount != 0) ChangePlayerKin(amount, Int(r, 1) == 0);
}

void PurseTakeQuest(const EventCommand& r, EventCommandScope&) {
    const std::uint32_t quest = Word(r, 0);
    SOfficerActionRequest& q = GetOfficerActionRequest();
    // The quest must be the one in the pending request, because every detail below is copied from
    // there.
    if (quest >= CQuest::kCount || quest != q.questId) return;
    // The old quest is ended before the fields are overwritten; done later, the call would act on
    // the new quest.
    if (GetPlayerQuestId() >= 0) EndPlayerQuest(0);
    CGame& game = GetGameData();
    CPlayer& p = game.player;
    quest_fields::QuestId(p) = static_cast<std::uint8_t>(quest);
    quest_fields::QuestState(p) = 0;
    quest_fields::QuestStartDay(p) = game.GetDayCount();
    quest_fields::QuestOriginPlace(p) = PurseIdOrNone(q.originPlace, 2500);
    quest_fields::QuestTargetPlace(p) = PurseIdOrNone(q.targetPlace, 2500);
    quest_fields::QuestGiver(p) = PurseIdOrNone(q.giver, 1300);
    quest_fields::QuestTargetOfficer(p) = PurseIdOrNone(q.targetOfficer, 1300);
    quest_fields::QuestItem(p) = PurseIdOrNone(q.item, CItem::kCount);
    quest_fields::QuestAmount(p) = static_cast<std::uint32_t>(std::min<std::int64_t>(q.amount, kPurseQuestAmountMax));
    // Anything below -1 is raised to -1, which is stored as 0xFFFF.
    quest_fields::QuestExtra(p) = static_cast<std::uint16_t>(std::max<int>(q.extra, -1));
    // The request's mark and overrides are reset only once its details have been copied.
    q.acceptMark = 0;
    q.kindOverride = -1;
    q.officerOverride = -1;
    q.placeOverride = -1;
}

void PurseQuestStage(const EventCommand& r, EventCommandScope&) {
    const int quest = GetPlayerQuestId();
    if (quest < 0 || Word(r, 0) != static_cast<std::uint32_t>(quest)) return;
    std::uint8_t& state = quest_fields::QuestState(GetGameData().player);
    // A state of 5 or more counts as -1, below stage 0. From there the stage can only rise: at
    // state 2, stages 1 and 2 are ignored, 3 is stored as 3, and 5 or more as 255. As now is at
    // least -1, a negative stage is ignored too.
    const int now = state >= kPurseQuestStages ? -1 : state;
    const int stage = Int(r, 1);
    if (now >= stage) return;
    state = stage >= kPurseQuestStages ? 255 : static_cast<std::uint8_t>(stage);
}

void PurseFinishQuest(const EventCommand& r, EventCommandScope&) {
    const std::uint32_t quest = Word(r, 0);
    // Refused while a quest is running; this marks a quest as finished without it being the
    // player's current one.
    if (quest >= CQuest::kCount || GetPlayerQuestId() >= 0) return;
    quest_fields::MarkQuestFinished(GetGameData().player, static_cast<int>(quest));
}

void PurseEndQuest(const EventCommand&, EventCommandScope&) {
    if (GetPlayerQuestId() >= 0) EndPlayerQuest(0);
}

void PursePayQuestAmount(const EventCommand&, EventCommandScope&) {
    if (GetPlayerQuestId() < 0) return;
    CPlayer& p = GetGameData().player;
    const std::int64_t amount = quest_fields::QuestAmount(p);
    // The amount is stored unsigned but tested as a signed 32-bit value, so a stored 0xFFFFFFFF
    // reads as -1 and nothing is charged.
    if (static_cast<std::int32_t>(amount) > 0) p.SubMoney(std::min(amount, kPurseQuestAmountMax));
}

CItem* PurseItem(const EventCommand& r) {
    const int item = ResolveEventItem(Word(r, 0));
    return item < 0 ? nullptr : &GetGameData().items[static_cast<std::size_t>(item)];
}

void PurseItemToOfficer(const EventCommand& r, EventCommandScope& s) {
    CItem* item = PurseItem(r);
    const int officer = Officer(r, s, 1);
    // An invalid officer does not cancel the command: the item is passed on with -1 for every
    // owner.
    if (item != nullptr) ChangeItemOwner(item, ValidOfficer(officer) ? officer : -1, -1, -1, true, false);
}

void PurseItemToForce(const EventCommand& r, EventCommandScope&) {
    CItem* item = PurseItem(r);
    const int force = ResolveEventForce(Word(r, 1));
    // Here an unresolved force does cancel the command, and the item keeps its holder.
    if (item != nullptr && force >= 0) ChangeItemOwner(item, -1, force, -1, true, false);
}

void PurseItemToEither(const EventCommand& r, EventCommandScope& s) {
    CItem* item = PurseItem(r);
    if (item == nullptr) return;
    const int officer = Officer(r, s, 1);
    if (ValidOfficer(officer)) {
        ChangeItemOwner(item, officer, -1, -1, true, false);
    } else {
        // The officer has precedence, and the force word is read only when he is not valid. If
        // neither resolves, all owners are passed as -1.
        ChangeItemOwner(item, -1, ResolveEventForce(Word(r, 2)), -1, true, false);
    }
}

void PurseItemState(const EventCommand& r, EventCommandScope&) {
    CItem* item = PurseItem(r);
    const std::uint32_t state = Word(r, 1);
    if (item != nullptr && state <= 2) item->holdState = static_cast<std::uint8_t>(state);
}

void PurseRefreshStock(const EventCommand&, EventCommandScope&) { RefreshItemStock(); }

void PurseRequestMode(const EventCommand& r, EventCommandScope&) {
    GetOfficerActionRequest().eventFlag = static_cast<std::uint8_t>(Word(r, 0) & 0xFF);
}

void PurseRequestValue(const EventCommand& r, EventCommandScope&) { GetOfficerActionRequest().eventValue = Int(r, 0); }

void PurseRecordFlag(const EventCommand& r, EventCommandScope&) {
    const std::uint32_t entry = Word(r, 0);
    if (entry >= CEnvironment::kEventRecordFlagCount) return;
    // The flag is only set here, not cleared, so repeating the command leaves it at 1.
    GetEnvironment().playConfig[CEnvironment::kEventRecordFlags + entry] = 1;
    // Entries 3, 11 and 16 also unlock play records 41, 42 and 40; the unlock's return value is
    // not needed.
    if (entry == 3) (void)SetPlayRecordUnlock(41);
    if (entry == 11) (void)SetPlayRecordUnlock(42);
    if (entry == 16) (void)SetPlayRecordUnlock(40);
}

// Keep the hand-written size equal to the number of entries.
constexpr std::array<EventCommandHandlerEntry, 14> kPurseHandlers{{
    {290, PurseChangeKin},      {430, PurseTakeQuest},    {440, PurseQuestStage},     {450, PurseFinishQuest},
    {470, PurseItemToOfficer},  {550, PurseRequestMode},  {670, PurseItemToForce},    {1050, PurseItemState},
    {1060, PurseItemToEither},  {1540, PurseRequestValue}, {2050, PurseRecordFlag},   {2370, PursePayQuestAmount},
    {2530, PurseEndQuest},      {2560, PurseRefreshStock},
}};

}  // namespace

std::span<const EventCommandHandlerEntry> PurseCommandHandlers() { return kPurseHandlers; }
