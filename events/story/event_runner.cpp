// The story events' runner (event_runner.h).
#include "events/story/event_runner.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "app/call_log.h"
#include "app/data_archive.h"
#include "app/field_operate.h"
#include "app/frame_services.h"
#include "battle/war_mode.h"
#include "data/content_ids.h"
#include "data/game.h"
#include "events/story/event_conditions.h"
#include "events/story/event_manager.h"
#include "events/story/event_records.h"
#include "events/story/event_state.h"
#include "events/story/two_d_scene.h"
#include "sound/sound_entry.h"
#include "ui/system/still_bg_win_mgr.h"

namespace {

constexpr std::uint8_t kScriptMagic[4] = {0x5A, 0x52, 0x4C, 0x00};
// The header holds the magic, the slot number at byte 8 and the entry count at byte 16. A table of
// 4-byte entry offsets, counted from the start of the set, follows it.
constexpr std::size_t kSetHeaderBytes = 20;
// An entry has its id offset at byte 4, kind at 8, priority at 12 and three condition offsets from
// 16. Two pairs of action count and action offset follow at 28 and 36.
constexpr std::size_t kEntryBytes = 44;
constexpr int kCommonEventEntry = 887;
constexpr int kScenarioEventEntry = 896;
constexpr int kHeroEventEntry = 916;
constexpr int kCommandEntry = 889;
constexpr int kHeroCommandEntry = 903;
constexpr int kHeroSceneEntry = 929;
constexpr int kAdditionalEntryBase = 1938;
// Upper bound of g_fired: once it is full, further starts are not noted until TakeFiredEvents or a
// reset empties it.
constexpr int kFiredKept = 4096;

std::unique_ptr<EventRunner> g_runner;
bool g_refused = false;
std::vector<SFiredEvent> g_fired;
// A marker used by its address: as run.entry it makes IsStoryEventRunning answer true, though
// there is no script behind it and no slot belongs to it.
const EventScriptEntry kHeldEntry{};

// A word that would cross the end reads as 0, so a short buffer looks like a count or offset of
// zero. The copy allows offsets that are not aligned.
std::uint32_t ErWord(std::span<const std::uint8_t> bytes, std::size_t at) {
    if (at + 4 > bytes.size()) return 0;
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// The items of an archive pack image; empty for an image whose rows do not fit it.
std::vector<std::span<const std::uint8_t>> ErPackItems(std::span<const std::uint8_t> image) {
    std::vector<std::span<const std::uint8_t>> items;
    if (image.size() < 4) return items;
    const std::uint64_t count = ErWord(image, 0);
    // The sum is done in 64 bits, so a huge count cannot wrap round and pass. Three rows need 4 +
    // 24 = 28 bytes.
    if (4 + count * 8 > image.size()) return items;
    for (std::uint64_t n = 0; n < count; ++n) {
        const std::uint64_t offset = ErWord(image, 4 + n * 8);
        const std::uint64_t size = ErWord(image, 8 + n * 8);
        // One row that does not fit refuses the whole image, including the items already gathered.
        if (offset + size > image.size()) return {};
        items.push_back(image.subspan(offset, size));
    }
    return items;
}

// The size is tested first, so a set that passes has its slot and count words in full.
bool ErHasMagic(std::span<const std::uint8_t> set) {
    return set.size() >= kSetHeaderBytes && std::memcmp(set.data(), kScriptMagic, 4) == 0;
}

// A condition record at `at` and, for a group, its body lies within [0, end).
bool ErCheckCondition(std::span<const std::uint8_t> set, std::uint64_t at, std::uint64_t end, int depth) {
    // The depth limit bounds the recursion for groups nested in groups. Eight bytes are required
    // because every record begins with its code and its negation word.
    if (depth > kEventGroupDepthLimit || at + 8 > end) return false;
    const auto code = static_cast<std::int32_t>(ErWord(set, at));
    if (IsConditionGroup(code)) {
        if (at + kConditionGroupHeader > end) return false;
        const std::uint64_t count = ErWord(set, at + 8);
        // The body length is in words: a group at 100 with 10 in word 3 has its body from 116 to
        // 156.
        const std::uint64_t bodyEnd = at + kConditionGroupHeader + std::uint64_t{ErWord(set, at + 12)} * 4;
        if (bodyEnd > end) return false;
        std::uint64_t next = at + kConditionGroupHeader;
        for (std::uint64_t n = 0; n < count; ++n) {
            // Members are held to the end of the group's own body, not of the set, so a record
            // cannot run into the bytes behind its group.
            if (!ErCheckCondition(set, next, bodyEnd, depth + 1)) return false;
            const auto inner = static_cast<std::int32_t>(ErWord(set, next));
            const int bytes = EventConditionBytes(inner);
            // The walk stops at a code that no kind has: it is never stepped past.
            if (bytes == 0) break;
            // The size table gives just the header for a group, so its body has to be added or the
            // walk would step into its first member.
            next += IsConditionGroup(inner) ? kConditionGroupHeader + std::uint64_t{ErWord(set, next + 12)} * 4
                                            : static_cast<std::uint64_t>(bytes);
        }
        return true;
    }
    const int bytes = EventConditionBytes(code);
    // A code that no kind has passes with its first eight bytes, since evaluation has no record
    // size to go by.
    return bytes == 0 || at + static_cast<std::uint64_t>(bytes) <= end;
}

bool ErCheckActions(std::span<const std::uint8_t> set, std::uint64_t at, std::uint64_t count) {
    // The smallest action record has 4 bytes, so even a count of millions ends at the end of the
    // set.
    for (std::uint64_t n = 0; n < count; ++n) {
        if (at + 4 > set.size()) return false;
        const int bytes = EventActionBytes(static_cast<std::int32_t>(ErWord(set, at)));
        if (bytes == 0) return true;  // the list ends there
        if (at + static_cast<std::uint64_t>(bytes) > set.size()) return false;
        at += static_cast<std::uint64_t>(bytes);
    }
    return true;
}

// Offset 0 is where the magic stands, so it can mark a missing list; -1 lets the callers ask for
// one with >= 0.
std::int64_t ErOffset(std::uint32_t word) { return word == 0 ? -1 : static_cast<std::int64_t>(word); }

// Forgets what evaluation and running left in a slot. idBase is kept, because it belongs to the
// indexed tables and not to a run.
void ErResetSlot(EventSlotState& s) {
    s.rearmQueue.clear();
    s.busy = 0;
    s.eventId = -1;
    s.bindings.clear();
    s.boundOfficer = -1;
    s.officers.clear();
    s.cities.clear();
    s.towns.clear();
}

// The view holds a span over the bindings vector, whose elements may move when it grows, so it
// must be taken again after the bindings change.
void ErSyncView(EventSlotState& s) {
    s.view.eventId = s.eventId;
    s.view.candidates = s.bindings;
}

// The three items of an additional-content scenario inflated into their buffers; false when the
// pack has another count or an item does not fit its capacity.
bool ErLoadAdditional(EventRunner& r, int s) {
    const std::vector<std::uint8_t> pack = LoadEventArchiveEntry(s + kAdditionalEntryBase);
    const std::vector<std::span<const std::uint8_t>> items = ErPackItems(pack);
    if (items.size() != 3) return false;
    // The pack must have three items in any case, but the third is inflated only for scenarios
    // numbered above 49.
    const int inflated = s > 49 ? 3 : 2;
    for (int n = 0; n < inflated; ++n) {
        std::vector<std::uint8_t>& out = r.additional[static_cast<std::size_t>(n)];
        // Each buffer has a fixed capacity and starts zeroed, so what the item does not fill stays
        // 0.
        out.assign(kAdditionalItemBytes[static_cast<std::size_t>(n)], 0);
        if (!DecompressZpImage(items[static_cast<std::size_t>(n)].data(), items[static_cast<std::size_t>(n)].size(),
                               out.data(), out.size()))
            return false;
    }
    return true;
}

// Which slots a pack supplies: the common pack 0, 2, 4; the scenario's 1, 3.
bool ErSuppliesSlot(bool scenario, std::uint32_t slot) {
    // A slot number above 4 fails both tests, so the word from the file is limited before it is
    // used as an index into the tables.
    return scenario ? (slot == 1 || slot == 3) : (slot == 0 || slot == 2 || slot == 4);
}

// Fills the rows from start on for one set. The table must already have its final size, because
// the lists keep pointers to its rows, and the set must have passed CheckEventScriptSet, since the
// offsets are followed here without another test.
void ErAddEntries(EventRunner& r, int idBase, std::size_t start, std::span<const std::uint8_t> set) {
    const auto slot = static_cast<int>(ErWord(set, 8));
    const std::uint32_t count = ErWord(set, 16);
    std::vector<EventScriptEntry>& table = r.tables[static_cast<std::size_t>(slot)];
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = ErWord(set, kSetHeaderBytes + std::size_t{i} * 4);
        EventScriptEntry& e = table[start + i];
        e.slot = slot;
        e.idBase = idBase;
        e.idOffset = static_cast<std::int32_t>(ErWord(set, at + 4));
        e.kind = ErWord(set, at + 8);
        e.priority = ErWord(set, at + 12);
        e.set = set;
        for (std::size_t c = 0; c < 3; ++c) e.conditions[c] = ErOffset(ErWord(set, at + 16 + c * 4));
        e.actionCounts = {ErWord(set, at + 28), ErWord(set, at + 36)};
        e.actions = {ErOffset(ErWord(set, at + 32)), ErOffset(ErWord(set, at + 40))};
        // Entries of the dormant kind wait in list 2, all others in list 0, which is the list a
        // pushed check walks.
        InsertEntryByPriority(r.lists[e.kind == kDormantEntryKind ? 2 : 0], &e);
    }
}

// The sets of a pack that count: magic, a slot the pack supplies, and a set that checks.
std::vector<std::span<const std::uint8_t>> ErUsableSets(std::span<const std::uint8_t> pack, bool scenario) {
    // A set that fails is left out and the rest of the pack still counts. The spans point into the
    // pack, which has to stay in place as long as entries made from them are used.
    std::vector<std::span<const std::uint8_t>> sets;
    for (const std::span<const std::uint8_t> set : ErPackItems(pack)) {
        if (!ErHasMagic(set) || !ErSuppliesSlot(scenario, ErWord(set, 8))) continue;
        if (!CheckEventScriptSet(set)) continue;
        sets.push_back(set);
    }
    return sets;
}

std::span<const std::uint8_t> ErScenarioPack(const EventRunner& r) {
    // A scenario pack goes before the first additional item; LoadEventScripts empties both and
    // then fills one of them at most.
    if (!r.scenarioPack.empty()) return r.scenarioPack;
    return r.additional[0];
}

void ErClearSlotRecords(EventRunner& r) {
    // The lists point to rows of the tables, so both are emptied together.
    for (EventEntryList& list : r.lists) list = EventEntryList{};
    for (auto& table : r.tables) table.clear();
    r.setsLoaded = 0;
}

void ErStartEntry(EventRunner& r, const EventScriptEntry* entry, int which, int frame) {
    EventRunState& run = r.run;
    run.entry = entry;
    run.which = which;
    run.frame = frame;
    // which picks one of the entry's two action lists, with its own count and start.
    run.actionCount = entry->actionCounts[static_cast<std::size_t>(which)];
    run.nextAction = entry->actions[static_cast<std::size_t>(which)];
    run.actionIndex = 0;
    const int id = entry->EventId();
    // The mark is set before the first action runs, so whatever asks during the event already
    // finds it occurred. An entry with a negative id offset is never marked here.
    if (entry->idOffset >= 0 && id < kEventIdLimit) MarkEventOccurred(id);
    const GameStateBlock& state = GetGameData().state;
    if (g_fired.size() < static_cast<std::size_t>(kFiredKept))
        g_fired.push_back(SFiredEvent{state.dayCount, state.hour, r.timing, id});
}

void ErRunStarted(EventRunner& r) {
    EventRunState& run = r.run;
    StopAllSe(0);
    std::vector<SStillBgEntry> backgrounds;
    CStillBgWinMgr* stills = GetStillBgWinMgr();
    // The stack is copied now because the actions may change it; the copy is what gets restored
    // afterwards.
    if (stills != nullptr) backgrounds = stills->stack;
    // Set anew for each entry; if it is 0 when the actions are done, the background they left
    // stays.
    run.restoreBackground = 1;
    Set2DSceneAutoMode(false);
    EventSlotState& slot = r.slots[static_cast<std::size_t>(run.entry->slot)];
    // The bindings found by ErEvaluate are still in the slot, so candidate words in the actions
    // resolve to the officers that the conditions picked.
    slot.eventId = run.entry->EventId();
    ErSyncView(slot);
    SetRunningEventSlot(&slot.view);
    if (EventContext* context = GetEventContext()) PrepareEventContext(*context);
    while (run.actionIndex < run.actionCount) {
        // Without a next action, or with one past the end of its set, the rest of the count has
        // nothing to run: a damaged count of millions is not stepped through one by one.
        if (run.nextAction < 0 || static_cast<std::uint64_t>(run.nextAction) >= run.entry->set.size()) {
            run.actionIndex = run.actionCount;
            break;
        }
        bool handled = false;
        const std::int64_t next = StepEventEntryAction(run.entry->set, run.nextAction, &handled);
        // A record that no kind has ends the list: offering it again would change nothing.
        if (!handled) {
            // Moving the index to the count makes ErRunChecks treat the entry as finished and take
            // it off its list.
            run.actionIndex = run.actionCount;
            break;
        }
        run.nextAction = next;
        ++run.actionIndex;
    }
    if (run.restoreBackground != 0 && stills != nullptr) {
        // Two stacks are equal when their ids match in order; other differences do not trigger a
        // restore.
        const auto same = [](const SStillBgEntry& a, const SStillBgEntry& b) { return a.id == b.id; };
        const bool changed = !std::equal(backgrounds.begin(), backgrounds.end(), stills->stack.begin(),
                                         stills->stack.end(), same);
        if (changed && !backgrounds.empty()) stills->SetBackgroundList(backgrounds);
        if (changed && backgrounds.empty()) stills->ClearBackgrounds();
    }
    Set2DSceneAutoMode(false);
    if (EventContext* context = GetEventContext()) FinishEventContext(*context);
    // Cleared after FinishEventContext, which therefore still runs with the slot set.
    SetRunningEventSlot(nullptr);
}

// Makes occurred events available again from the slot's queue. It runs after the walk, so an entry
// put back here is not evaluated in the same round of checks.
void ErRearm(EventRunner& r, int slotNumber) {
    EventSlotState& slot = r.slots[static_cast<std::size_t>(slotNumber)];
    std::vector<EventScriptEntry>& table = r.tables[static_cast<std::size_t>(slotNumber)];
    while (!slot.rearmQueue.empty()) {
        const std::int32_t id = slot.rearmQueue.front();
        slot.rearmQueue.pop_front();
        // An event not marked as occurred is passed over, so an entry is not inserted twice: the
        // first of two equal ids clears the mark and the second stops here.
        if (id < 0 || id >= kEventIdLimit || !IsEventOccurred(id)) continue;
        ClearEventOccurred(id);
        // The id less the slot's base is the row in its table: with base 300, event 305 is row 5.
        const std::int64_t at = std::int64_t{id} - slot.idBase;
        if (at < 0 || at >= static_cast<std::int64_t>(table.size())) continue;
        const EventScriptEntry* e = &table[static_cast<std::size_t>(at)];
        InsertEntryByPriority(r.lists[e->kind == kDormantEntryKind ? 2 : 0], e);
    }
}

// Evaluates the list from its cursor: true when an entry started.
bool ErEvaluate(EventRunner& r, EventEntryList& list, int frame) {
    auto it = std::find(list.entries.begin(), list.entries.end(), list.cursor);
    if (list.cursor == nullptr) it = list.entries.end();
    for (; it != list.entries.end(); ++it) {
        const EventScriptEntry* e = *it;
        EventSlotState& slot = r.slots[static_cast<std::size_t>(e->slot)];
        // Each entry starts without bindings, so officers bound by one that failed cannot reach
        // the next.
        slot.bindings.clear();
        slot.busy = 0;
        slot.boundOfficer = -1;
        slot.eventId = e->EventId();
        ErSyncView(slot);
        r.evaluated = e;
        SetEvaluatedEventSlot(&slot.view);
        // The first two condition lists must both exist and hold. The third does not stop the
        // entry: it chooses action list 0 when it holds and list 1 when it fails or is missing.
        bool starts = e->conditions[0] >= 0 && e->conditions[1] >= 0 && EvaluateConditionList(e->set, e->conditions[0]) &&
                      EvaluateConditionList(e->set, e->conditions[1]);
        int which = 1;
        if (starts && e->conditions[2] >= 0 && EvaluateConditionList(e->set, e->conditions[2])) which = 0;
        // The conditions may have added bindings, so the view is renewed before the entry is run
        // with it.
        ErSyncView(slot);
        r.evaluated = nullptr;
        SetEvaluatedEventSlot(nullptr);
        if (starts) {
            ErStartEntry(r, e, which, frame);
            // The cursor moves on before the entry runs, so taking that entry off the list does
            // not lose the place. Null means the end was reached, and the next call returns false.
            list.cursor = it + 1 == list.entries.end() ? nullptr : *(it + 1);
            return true;
        }
    }
    list.cursor = nullptr;
    return false;
}

bool ErRunChecks(int timing);

}  // namespace

// Walks all offsets of a set once before it is indexed, because ErAddEntries does not test them
// again. A missing list (offset 0) passes, and one bad entry refuses the set.
bool CheckEventScriptSet(std::span<const std::uint8_t> set) {
    if (!ErHasMagic(set)) return false;
    const std::uint64_t count = ErWord(set, 16);
    if (kSetHeaderBytes + count * 4 > set.size()) return false;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t at = ErWord(set, kSetHeaderBytes + i * 4);
        if (at + kEntryBytes > set.size()) return false;
        for (std::uint64_t c = 0; c < 3; ++c) {
            const std::uint32_t list = ErWord(set, at + 16 + c * 4);
            if (list != 0 && !ErCheckCondition(set, list, set.size(), 0)) return false;
        }
        for (std::uint64_t a = 0; a < 2; ++a) {
            // The pairs are 8 bytes apart: for a = 1 the count is at byte 36 and the offset at 40.
            const std::uint32_t list = ErWord(set, at + 32 + a * 8);
            if (list != 0 && !ErCheckActions(set, list, ErWord(set, at + 28 + a * 8))) return false;
        }
    }
    return true;
}

bool CreateEventRunner() {
    // Also false when a runner already exists; that one is kept with its state.
    if (g_runner || g_refused) return false;
    g_runner = std::make_unique<EventRunner>();
    ResetEventRunner();
    return true;
}

void UnloadEventScripts() {
    UnloadScenarioCommandScripts();
    if (!g_runner) return;
    EventRunner& r = *g_runner;
    // Entries hold spans into the packs and buffers, so they go before the bytes they point to.
    ErClearSlotRecords(r);
    r.commonPack.clear();
    r.scenarioPack.clear();
    for (auto& buffer : r.additional) buffer.clear();
}

void DestroyEventRunner() {
    UnloadEventScripts();
    // The operand resolvers may still point to views inside the runner's slots, so both pointers
    // are cleared before it is destroyed.
    SetEvaluatedEventSlot(nullptr);
    SetRunningEventSlot(nullptr);
    g_runner.reset();
}

EventRunner* GetEventRunner() { return g_runner.get(); }

// Returns the runner to a state with no check or event under way. The lists are emptied while
// tables and packs stay, so IndexEventScripts has to fill the lists again.
void ResetEventRunner() {
    g_fired.clear();
    SetEvaluatedEventSlot(nullptr);
    SetRunningEventSlot(nullptr);
    if (!g_runner) return;
    EventRunner& r = *g_runner;
    for (EventSlotState& s : r.slots) ErResetSlot(s);
    for (EventEntryList& list : r.lists) {
        list.cursor = nullptr;
        list.entries.clear();
    }
    r.frames.fill(EventCheckFrame{});
    r.frameCount = 0;
    r.currentFrame = -1;
    r.run = EventRunState{};
    r.evaluated = nullptr;
    r.timing = -1;
    r.stopAfterFirst = 0;
}

bool AdoptEventPack(bool scenario, std::vector<std::uint8_t> image) {
    // An empty image is accepted, as is one of just four bytes; a longer one must have readable
    // items.
    if (!g_runner || (!image.empty() && ErPackItems(image).empty() && image.size() > 4)) return false;
    (scenario ? g_runner->scenarioPack : g_runner->commonPack) = std::move(image);
    return true;
}

void IndexEventScripts() {
    if (!g_runner) return;
    EventRunner& r = *g_runner;
    ErClearSlotRecords(r);
    const std::vector<std::span<const std::uint8_t>> common = ErUsableSets(r.commonPack, false);
    const std::vector<std::span<const std::uint8_t>> scenario = ErUsableSets(ErScenarioPack(r), true);
    std::array<std::size_t, kEventSlots> counts{};
    for (const auto* sets : {&common, &scenario})
        for (const std::span<const std::uint8_t> set : *sets) counts[ErWord(set, 8)] += ErWord(set, 16);
    std::array<std::size_t, kEventSlots> bases{};
    // Event ids run on from slot to slot: counts of 3, 2, 0, 4 and 1 give the bases 0, 3, 5, 5 and
    // 9.
    for (std::size_t s = 1; s < kEventSlots; ++s) bases[s] = bases[s - 1] + counts[s - 1];
    std::array<std::size_t, kEventSlots> running{};
    // All tables get their full size before a row is filled; growing one later could move its rows
    // and break the pointers in the lists.
    for (std::size_t s = 0; s < kEventSlots; ++s) r.tables[s].resize(counts[s]);
    for (const auto* sets : {&common, &scenario}) {
        for (const std::span<const std::uint8_t> set : *sets) {
            const std::uint32_t slot = ErWord(set, 8);
            // A second set of a slot continues where the first ended: with base 300 and 10 entries
            // before it, it starts at row 10 with id base 310.
            ErAddEntries(r, static_cast<int>(bases[slot] + running[slot]), running[slot], set);
            running[slot] += ErWord(set, 16);
            ++r.setsLoaded;
        }
    }
    // Events already marked as occurred leave the lists here but keep their table rows, from which
    // ErRearm can bring them back.
    for (EventEntryList& list : r.lists) PruneOccurredEntries(list);
    for (std::size_t s = 0; s < kEventSlots; ++s) r.slots[s].idBase = static_cast<int>(bases[s]);
}

bool LoadEventScripts() {
    if (!g_runner) return false;
    UnloadEventScripts();
    EventRunner& r = *g_runner;
    r.commonPack = LoadEventArchiveEntry(kCommonEventEntry);
    if (r.commonPack.empty()) return false;
    const int s = GetScenarioNumber();
    int commandEntry = -1;
    // Additional content is asked for first, because its number may also lie in one of the ranges
    // below.
    if (s >= 0 && IsAdditionalScenarioId(static_cast<std::uint32_t>(s))) {
        if (!ErLoadAdditional(r, s)) {
            for (auto& buffer : r.additional) buffer.clear();
            return false;
        }
    } else if (s >= 0 && s <= 6) {
        // Scenarios 0 to 6 take entries 896 to 902, and 50 to 58 take 916 to 924.
        r.scenarioPack = LoadEventArchiveEntry(kScenarioEventEntry + s);
    } else if (s >= 50 && s <= 58) {
        r.scenarioPack = LoadEventArchiveEntry(kHeroEventEntry + (s - 50));
    }
    int sceneEntry = -1;
    const bool additional = s >= 0 && IsAdditionalScenarioId(static_cast<std::uint32_t>(s));
    // Only 0 to 6 get as far as using this: for 7 to 49 the scenario pack is still empty and the
    // method returns false before the command scripts are loaded.
    if (s >= 0 && s <= 49 && !additional) commandEntry = kCommandEntry + s;
    if (s >= 50 && s <= 58 && !additional) {
        commandEntry = kHeroCommandEntry + (s - 50);
        sceneEntry = kHeroSceneEntry + (s - 50);
    }
    // Without a scenario pack nothing is indexed, not even the common sets.
    if (ErScenarioPack(r).empty()) return false;
    IndexEventScripts();
    if (additional) {
        // The content's second item holds its command scripts, its third (a hero story's) its
        // two-dimensional scenes.
        (void)AdoptCommandPack(EventManager::kScenarioPack, r.additional[1]);
        if (s > 49) (void)AdoptCommandPack(EventManager::kScenarioScenes, r.additional[2]);
    } else if (commandEntry >= 0) {
        LoadScenarioCommandScripts(commandEntry, sceneEntry);
    }
    return true;
}

void InsertEntryByPriority(EventEntryList& list, const EventScriptEntry* entry) {
    // A full list drops the new entry without a sign to the caller.
    if (list.entries.size() >= kEventListCapacity) return;
    // The place is before the first entry of lower priority, so equal ones keep their order of
    // arrival: a 5 put into 9, 5, 5, 1 goes behind the second 5.
    const auto at = std::find_if(list.entries.begin(), list.entries.end(),
                                 [entry](const EventScriptEntry* e) { return e->priority < entry->priority; });
    list.entries.insert(at, entry);
}

void RemoveEntryFromList(EventEntryList& list, const EventScriptEntry* entry) {
    const auto at = std::find(list.entries.begin(), list.entries.end(), entry);
    if (at == list.entries.end()) return;
    // The cursor must leave the entry before it is erased, or the walk would not find its place
    // again and would end early.
    if (list.cursor == entry) list.cursor = at + 1 == list.entries.end() ? nullptr : *(at + 1);
    list.entries.erase(at);
}

void PruneOccurredEntries(EventEntryList& list) {
    std::vector<const EventScriptEntry*> kept;
    for (const EventScriptEntry* e : list.entries) {
        const int id = e->EventId();
        // An id outside the range has no mark to read, so its entry stays.
        if (id >= 0 && id < kEventIdLimit && IsEventOccurred(id)) continue;
        kept.push_back(e);
    }
    // A cursor on a dropped entry becomes null, which ends a walk of this list.
    if (std::find(kept.begin(), kept.end(), list.cursor) == kept.end()) list.cursor = nullptr;
    list.entries = std::move(kept);
}

// Puts a check of list 0 on the stack without running it. The flag holds for the whole stack and
// replaces an earlier one. A full stack or a missing runner still answers true; false means an
// event is running.
bool PushEventCheck(bool stopAfterFirst) {
    if (IsStoryEventRunning()) return false;
    if (!g_runner) return true;
    EventRunner& r = *g_runner;
    r.stopAfterFirst = stopAfterFirst ? 1 : 0;
    if (r.frameCount < kEventCheckFrames) r.frames[static_cast<std::size_t>(r.frameCount++)] = EventCheckFrame{0, -1, -1};
    return true;
}

bool CheckEvents(int timing, bool stopAfterFirst) {
    RecordCall("CheckEvents " + std::to_string(timing) + " " + std::to_string(stopAfterFirst ? 1 : 0));
    if (!PushEventCheck(stopAfterFirst)) return false;
    return ErRunChecks(timing);
}

// Works through the checks already on the stack and adds none.
bool RunEventChecks(int timing) {
    RecordCall("RunEventChecks " + std::to_string(timing));
    return ErRunChecks(timing);
}

namespace {

// Works the stack from the top down, walking the list of each frame and running the entries that
// start. Returns true when the last entry that ran was finished, and false when none ran.
bool ErRunChecks(int timing) {
    if (!g_runner || IsStoryEventRunning()) return false;
    EventRunner& r = *g_runner;
    r.timing = timing;
    SetEventSkipBit(false);
    bool result = false;
    // Set once an event ran under the stop-after-first flag: the walk ends there.
    bool halted = false;
    while (r.frameCount > 0 && !halted) {
        const int top = r.frameCount - 1;
        r.currentFrame = top;
        EventEntryList& list = r.lists[static_cast<std::size_t>(std::clamp(r.frames[static_cast<std::size_t>(top)].list, 0, 2))];
        // A frame starts from the front each time it is on top, also when it comes back after one
        // pushed above it. Entries that finished are off the list by then, so they are not run
        // twice.
        list.cursor = list.entries.empty() ? nullptr : list.entries.front();
        const int pushed = r.frameCount;
        bool left = false;
        while (ErEvaluate(r, list, top)) {
            if (r.run.entry != nullptr) {
                ErRunStarted(r);
                if (r.run.actionIndex >= r.run.actionCount) {
                    RemoveEntryFromList(list, r.run.entry);
                    // Clearing the run state ends the event for IsStoryEventRunning and lets the
                    // walk go on to the next entry.
                    r.run = EventRunState{};
                    result = true;
                } else {
                    result = false;
                }
            }
            // A frame added while the entry ran goes first; this one keeps its place below and is
            // walked again later.
            if (r.frameCount > pushed) {
                left = true;
                break;
            }
            if (r.stopAfterFirst != 0) {
                halted = true;
                break;
            }
        }
        // In both cases the frame stays on the stack. After a halt it is left for the next call of
        // RunEventChecks or CheckEvents.
        if (left || halted) continue;
        r.frames[static_cast<std::size_t>(top)] = EventCheckFrame{};
        --r.frameCount;
    }
    r.stopAfterFirst = 0;
    r.currentFrame = -1;
    // Done once the walk has ended, so the lists are not changed by re-arming while a cursor is in
    // use.
    for (int s = 0; s < kEventSlots; ++s)
        if (!r.tables[static_cast<std::size_t>(s)].empty()) ErRearm(r, s);
    SetEventSkipBit(false);
    r.timing = -1;
    // Actions may have changed the music, so the one that fits the situation is started again,
    // except when the game is quitting or leaving the strategy loop.
    if (!frame_services::IsQuitRequested() && StrategyLoopMode < kLoopLeave) PlaySituationBgm();
    return result;
}

}  // namespace

bool IsStoryEventRunning() { return (g_runner && g_runner->run.entry != nullptr) || IsCommandScriptRunning(); }

int GetEventCheckTiming() { return g_runner ? g_runner->timing : -1; }

EventSlotState* GetActiveEventSlot() {
    if (!g_runner) return nullptr;
    EventRunner& r = *g_runner;
    // An entry under evaluation goes before the running one, the same order the candidate words
    // use.
    const EventScriptEntry* e = r.evaluated != nullptr ? r.evaluated : r.run.entry;
    if (e == nullptr || e == &kHeldEntry) return nullptr;
    return &r.slots[static_cast<std::size_t>(e->slot)];
}

// Hands the notes over and leaves the store empty, so each start is reported once.
std::vector<SFiredEvent> TakeFiredEvents() { return std::exchange(g_fired, {}); }

void SetEventRunnerRefused(bool refused) { g_refused = refused; }

void HoldEventRunning(bool held) {
    if (!g_runner) g_runner = std::make_unique<EventRunner>();
    // Letting go clears run.entry whatever it held, so this must not be called while a real entry
    // runs.
    g_runner->run.entry = held ? &kHeldEntry : nullptr;
}
