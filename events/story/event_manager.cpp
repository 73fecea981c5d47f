// The story events' manager, its context and the command-script runner (event_manager.h).
#include "events/story/event_manager.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "app/call_log.h"
#include "app/data_archive.h"
#include "app/field_operate.h"
#include "app/frame_services.h"
#include "app/game_heap.h"
#include "battle/war_mode.h"
#include "events/commands/event_command.h"
#include "events/story/event_scene.h"
#include "events/story/event_sound.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/system/message_win.h"

namespace {

std::unique_ptr<EventManager> g_eventManager;
// Notes of the latest starts, oldest first. They live outside the manager, so they survive
// ReleaseEventManager until they are taken or the manager is reset.
std::vector<SStartedCommandScript> g_startedScripts;
std::function<void(int)> g_scriptObserver;
constexpr std::size_t kEvStartedNotes = 256;

// A script item is a 16-byte header, a table with one 4-byte offset per block, then the data area.
// With 3 blocks the data area begins at 16 + 3 * 4 = 28, and the block offsets count from there.
constexpr std::size_t kScriptHeader = 16;
constexpr int kCaptionRows = 19193;
constexpr int kCaptionLast = 99;

// Reads a little-endian word byte by byte, so the position needs no alignment: 10 27 00 00 gives
// 10000. A word that does not fit whole reads as 0, so callers that must tell this from a real 0
// check the size themselves.
std::uint32_t EvWord(std::span<const std::uint8_t> bytes, std::size_t at) {
    // The position is compared first, because the unsigned subtraction would wrap for a position
    // past the end.
    if (at > bytes.size() || bytes.size() - at < 4) return 0;
    const std::uint8_t* p = bytes.data() + at;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// One block checks: its count fits, and every record up to the first that ends the block or the
// script (99999 or a value that is no command) lies inside the script.
bool EvBlockChecks(std::span<const std::uint8_t> script, std::size_t at) {
    if (at > script.size() || script.size() - at < 4) return false;
    const std::uint32_t records = EvWord(script, at);
    std::size_t p = at + 4;
    for (std::uint32_t i = 0; i < records; ++i) {
        // p never passes the end of the script, since each step forward was checked against the
        // remaining bytes; that keeps this subtraction from wrapping.
        if (script.size() - p < 4) return false;
        const std::int32_t code = static_cast<std::int32_t>(EvWord(script, p));
        const int bytes = EventCommandBytes(code);
        // Tested before the size check, so an ending record needs only its 4 code bytes inside the
        // script. Records counted after it are not looked at.
        if (bytes == 0 || code == kEventCommandEndBlock) return true;
        if (script.size() - p < static_cast<std::size_t>(bytes)) return false;
        p += static_cast<std::size_t>(bytes);
    }
    return true;
}

}  // namespace

// A script item checks: its header, its block table and every block lie inside it.
bool CheckCommandScript(std::span<const std::uint8_t> script) {
    if (script.size() < kScriptHeader) return false;
    const std::uint32_t blocks = EvWord(script, 12);
    // Dividing instead of multiplying the count avoids overflow and guarantees that the data area
    // starts inside the item. An item of 40 bytes can have at most (40 - 16) / 4 = 6 blocks.
    if (blocks > (script.size() - kScriptHeader) / 4) return false;
    const std::size_t data = kScriptHeader + std::size_t{blocks} * 4;
    for (std::uint32_t b = 0; b < blocks; ++b) {
        const std::uint32_t offset = EvWord(script, kScriptHeader + std::size_t{b} * 4);
        // Blocks are checked one by one from their own offsets; they may overlap or stand in any
        // order.
        if (offset > script.size() - data || !EvBlockChecks(script, data + offset)) return false;
    }
    return true;
}

// A pack is a count word, then an offset and a size word per item, both in bytes, with offsets
// from the image start. For item 2 they stand at 20 and 24. A count or item outside the image
// rejects the whole pack, while a script that fails its own check only gets a 0 in scriptOk and
// leaves the other items usable.
bool LoadCommandPack(CommandPackHolder& holder, std::vector<std::uint8_t> image, int entry) {
    holder = CommandPackHolder{};
    const std::span<const std::uint8_t> bytes(image);
    if (bytes.size() < 4) return false;
    const std::uint32_t count = EvWord(bytes, 0);
    // The directory must fit behind the count word: an image of 100 bytes allows at most (100 - 4)
    // / 8 = 12 items.
    if (count > (bytes.size() - 4) / 8) return false;
    holder.image = std::move(image);
    holder.entry = entry;
    holder.count = count;
    holder.scriptOk.assign(count, 0);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t offset = EvWord(holder.image, 4 + std::size_t{i} * 8);
        const std::uint32_t size = EvWord(holder.image, 8 + std::size_t{i} * 8);
        if (offset > holder.image.size() || size > holder.image.size() - offset) {
            holder = CommandPackHolder{};
            return false;
        }
        // Scene tables are loaded through here too, and their marks may be 0 without effect:
        // GetSceneTableItem does not read scriptOk, only StartCommandScript does.
        holder.scriptOk[i] = CheckCommandScript(std::span<const std::uint8_t>(holder.image).subspan(offset, size)) ? 1 : 0;
    }
    return true;
}

// Reads the bounds without checking them again, relying on LoadCommandPack. The span points into
// the holder's image, so it must not be used after the holder is loaded anew or emptied.
std::span<const std::uint8_t> CommandPackItem(const CommandPackHolder& holder, std::uint32_t n) {
    if (n >= holder.count) return {};
    const std::uint32_t offset = EvWord(holder.image, 4 + std::size_t{n} * 8);
    const std::uint32_t size = EvWord(holder.image, 8 + std::size_t{n} * 8);
    return std::span<const std::uint8_t>(holder.image).subspan(offset, size);
}

std::vector<std::uint8_t> LoadEventArchiveEntry(int entry) {
    std::uint32_t size = 0;
    void* data = ArchiveEntryExists(entry) ? LoadArchiveData(entry, &size) : nullptr;
    if (data == nullptr) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The bytes are copied so that the archive's buffer can go back to the game heap at once; the
    // caller owns an ordinary vector.
    std::vector<std::uint8_t> image(bytes, bytes + size);
    GameHeapFree(data);
    return image;
}

namespace {

void EvLoadPack(CommandPackHolder& holder, int entry) {
    if (!LoadCommandPack(holder, LoadEventArchiveEntry(entry), entry)) holder = CommandPackHolder{};
}

// Must follow every change of the three command packs, because StartCommandScript picks the pack
// from these counts. With 100 and 50 common scripts the bases are 0, 100 and 150. The scene tables
// have no part in this numbering.
void EvSetCounts(EventManager& m) {
    EventContext& c = m.context;
    c.countA = m.packs[EventManager::kCommonPackA].count;
    c.countB = m.packs[EventManager::kCommonPackB].count;
    c.countC = m.packs[EventManager::kScenarioPack].count;
    c.bases = {0, c.countA, c.countA + c.countB};
}

// The runner points at context.running, which in turn views a pack's image, so both are reset
// together.
void EvClearRunning(EventManager& m) {
    m.runner = CommandRunner{};
    m.context.running = RunningScript{};
}

// A quit was asked for, or the strategy loop is leaving play.
bool EvRunCut() { return frame_services::IsQuitRequested() || StrategyLoopMode >= kLoopLeave; }

// Clears the whole target first and copies at most size - 1 bytes, so the text always ends in a
// zero. A null text leaves it empty.
void EvCopyText(std::span<char> to, const char* text) {
    std::fill(to.begin(), to.end(), '\0');
    if (text == nullptr || to.empty()) return;
    const std::size_t n = std::min(std::strlen(text), to.size() - 1);
    std::memcpy(to.data(), text, n);
}

}  // namespace

// The entry is stored as -1 because the image comes from no archive entry. The counts are renewed
// on failure too, since the holder is empty by then and its numbers must disappear.
bool AdoptCommandPack(int holder, std::vector<std::uint8_t> image) {
    EventManager* m = GetEventManager();
    if (m == nullptr || holder < 0 || holder >= EventManager::kPacks) return false;
    CommandPackHolder& h = m->packs[static_cast<std::size_t>(holder)];
    const bool ok = LoadCommandPack(h, std::move(image), -1);
    EvSetCounts(*m);
    return ok;
}

bool CreateEventManager() {
    if (g_eventManager == nullptr) {
        g_eventManager = std::make_unique<EventManager>();
        // The manager must already be stored, because the loader finds it through GetEventManager.
        LoadCommonCommandScripts();
    }
    return true;
}

void ReleaseEventManager() {
    if (g_eventManager == nullptr) return;
    // Runs before the reset, as it does nothing once the manager is gone.
    ReleaseCommandScripts();
    g_eventManager.reset();
}

EventManager* GetEventManager() { return g_eventManager.get(); }
CommandRunner* GetCommandRunner() { return g_eventManager == nullptr ? nullptr : &g_eventManager->runner; }
EventContext* GetEventContext() { return g_eventManager == nullptr ? nullptr : &g_eventManager->context; }

// Empties all five holders, the scenario's included, so scenario packs have to be loaded after
// this call.
void LoadCommonCommandScripts() {
    EventManager* m = GetEventManager();
    if (m == nullptr) return;
    ResetEventContext(m->context);
    for (CommandPackHolder& h : m->packs) h = CommandPackHolder{};
    EvLoadPack(m->packs[EventManager::kCommonPackA], EventManager::kCommonEntryA);
    EvLoadPack(m->packs[EventManager::kCommonPackB], EventManager::kCommonEntryB);
    EvLoadPack(m->packs[EventManager::kCommonScenes], EventManager::kCommonSceneEntry);
    EvSetCounts(*m);
}

// Replaces only the two scenario holders. The scenario's scripts are numbered from countA +
// countB, so their numbers depend on the common packs already loaded.
void LoadScenarioCommandScripts(int commandEntry, int sceneEntry) {
    EventManager* m = GetEventManager();
    if (m == nullptr) return;
    EvLoadPack(m->packs[EventManager::kScenarioPack], commandEntry);
    EvLoadPack(m->packs[EventManager::kScenarioScenes], sceneEntry);
    EvSetCounts(*m);
}

void UnloadScenarioCommandScripts() {
    EventManager* m = GetEventManager();
    if (m == nullptr) return;
    m->packs[EventManager::kScenarioPack] = CommandPackHolder{};
    m->packs[EventManager::kScenarioScenes] = CommandPackHolder{};
    EvSetCounts(*m);
}

void ReleaseCommandScripts() {
    EventManager* m = GetEventManager();
    if (m == nullptr) return;
    for (CommandPackHolder& h : m->packs) h = CommandPackHolder{};
    EvClearRunning(*m);
    EvSetCounts(*m);
    m->context.forceList.clear();
}

// Turns the global script number into a pack and an item, fills the running header and lends the
// message window to the run. The note and the observer call come before any check, so refused
// starts show up there as well.
bool StartCommandScript(int n, std::uint64_t stepLimit) {
    EventManager* m = GetEventManager();
    SStartedCommandScript note;
    note.number = n;
    for (int i = 0; i < EventContext::kOfficerSlots; ++i) note.slots[static_cast<std::size_t>(i)] = GetEventContextSlot(i);
    if (g_startedScripts.size() >= kEvStartedNotes) g_startedScripts.erase(g_startedScripts.begin());
    g_startedScripts.push_back(note);
    RecordCall("StartCommandScript " + std::to_string(n));
    if (g_scriptObserver) g_scriptObserver(n);
    // Only one script runs at a time: a start made while a run is under way, for example from a
    // command, is refused and leaves that run untouched.
    if (m == nullptr || n < 0 || m->runner.running != 0) return false;
    EventContext& c = m->context;
    const auto number = static_cast<std::uint32_t>(n);
    int pack = -1;
    std::uint32_t item = 0;
    // With counts 100, 50 and 30, number 20 is item 20 of the first pack, 120 is item 20 of the
    // second, 150 is item 0 of the scenario's, and 180 matches none.
    if (number < c.countA) {
        pack = EventManager::kCommonPackA;
        item = number;
    } else if (number < c.countA + c.countB) {
        pack = EventManager::kCommonPackB;
        item = number - c.countA;
    } else if (number < c.countA + c.countB + c.countC) {
        pack = EventManager::kScenarioPack;
        item = number - (c.countA + c.countB);
    }
    if (pack < 0) return false;
    const CommandPackHolder& holder = m->packs[static_cast<std::size_t>(pack)];
    if (item >= holder.scriptOk.size() || holder.scriptOk[item] == 0) return false;
    const std::span<const std::uint8_t> script = CommandPackItem(holder, item);
    c.running.headerWord = EvWord(script, 8);
    c.running.blockCount = EvWord(script, 12);
    c.running.bytes = script;
    c.running.dataArea = kScriptHeader + std::size_t{c.running.blockCount} * 4;
    // A fresh runner starts at block 0 with no camera taken; its script pointer then refers to the
    // context's copy, which must stay in place during the run.
    m->runner = CommandRunner{};
    m->runner.script = &c.running;
    m->runner.blockCount = c.running.blockCount;
    // For the scene's length the message window starts empty and its speakers slide in and draw
    // as they are; afterwards it is emptied again.
    CMessageWin& win = GetMessageWin();
    win.ClearAll();
    win.faces.plain = true;
    const bool done = RunEventCommands(m->runner, c, stepLimit);
    // Reached after a full and a cut run alike, so the window's plain mode never outlasts the
    // script.
    win.ClearSpeakerSlot(2);
    win.faces.plain = false;
    win.ClearAll();
    EvClearRunning(*m);
    return done;
}

// Runs blocks in order unless a command changes currentBlock. A block ends after its counted
// records, at a null next record or at a jump. A jump to the block count or beyond ends the script
// normally and still returns true.
bool RunEventCommands(CommandRunner& runner, EventContext& context, std::uint64_t stepLimit) {
    if (!IsWarRunning()) {
        const CCameraCtrl& camera = GetStage().cameraCtrl;
        // Outside a war, a map camera move still under way is waited for before the first command.
        if (camera.applied && camera.step != camera.steps) GetMapFocus().WaitCameraMove();
    }
    const RunningScript* script = runner.script;
    if (script == nullptr || EvRunCut()) {
        // Nothing has run yet, so the runner is only marked as finished; the running byte and the
        // camera are left as they were.
        runner.currentBlock = runner.blockCount;
        runner.script = nullptr;
        return false;
    }
    runner.running = 1;
    EventCommandScope scope{context, runner};
    const std::span<const std::uint8_t> bytes = script->bytes;
    bool cut = false;
    std::uint64_t steps = 0;
    while (!cut && runner.currentBlock < runner.blockCount) {
        const std::uint32_t b = runner.currentBlock;
        const std::size_t at = script->dataArea + EvWord(bytes, kScriptHeader + std::size_t{b} * 4);
        const std::uint32_t records = EvWord(bytes, at);
        const std::uint8_t* record = bytes.data() + at + 4;
        bool jumped = false;
        for (std::uint32_t i = 0; i < records; ++i) {
            // The bytes left up to the end of the script, not of the block, go along with the
            // record as its bound.
            const auto left = static_cast<std::size_t>(bytes.data() + bytes.size() - record);
            const std::uint8_t* next = DispatchEventCommand(EventCommand(record, left), scope);
            // Tested after the record was carried out, so the current command always completes.
            // With a limit of 3 the third record still runs and then the run counts as cut, even
            // if it was the script's last.
            if (EvRunCut() || (stepLimit != 0 && ++steps >= stepLimit)) {
                runner.currentBlock = runner.blockCount;
                cut = true;
                break;
            }
            // A jump shows only as a block number different from b; the rest of this block is then
            // skipped.
            if (runner.currentBlock != b) {
                jumped = true;
                break;
            }
            if (next == nullptr) break;
            record = next;
        }
        // After a jump the stored number must stay; otherwise the next block follows, also after
        // an empty one.
        if (!cut && !jumped) runner.currentBlock = b + 1;
    }
    runner.script = nullptr;
    runner.running = 0;
    // A run cut short leaves no scene of its own up.
    if (cut && IsEventSceneOpen()) CloseEventScene();
    // Applies to finished and cut runs, so the camera a command took is given back either way.
    if (runner.cameraTaken != 0) {
        GetMapFocus().RestoreAfterEvent();
        runner.cameraTaken = 0;
    }
    return !cut;
}

// -1 marks a number or reference that is not set, since 0 is a valid id.
void ResetEventArguments(EventContext& context) {
    context.argNumbers.fill(-1);
    for (auto& s : context.argStrings) s.fill('\0');
    for (auto& group : context.argReferences) group.fill(-1);
}

// The full reset. It leaves the script counts and the running header alone, which belong to the
// packs and the runner.
void ResetEventContext(EventContext& context) {
    context.officerSlots.fill(-1);
    context.variables.fill(0);
    context.flags = 0;
    context.flags2 = 0;
    context.caption.fill('\0');
    context.longText.fill('\0');
    StopEventSounds(context);
    context.forceList.clear();
    ResetEventArguments(context);
}

// Unlike the full reset, this keeps the officer slots, the caption and the long text, so officers
// bound beforehand are still there for the event.
void PrepareEventContext(EventContext& context) {
    context.variables.fill(0);
    context.flags = 0;
    context.flags2 = 0;
    ResetEventArguments(context);
    StopEventSounds(context);
    context.forceList.clear();
}

// Leaves the officer slots and the message arguments as they stand; the arguments are cleared by
// the next PrepareEventContext.
void FinishEventContext(EventContext& context) {
    context.variables.fill(0);
    context.flags = 0;
    context.flags2 = 0;
    // The held sounds end with the event.
    StopEventSounds(context);
    context.forceList.clear();
}

void CopyEventMessageArgs(const EventContext& context) {
    CMessageManager& mm = GetMessageManager();
    struct SEvRefKind {
        MessageArgKind kind;
        int limit;
    };
    // The order must match the groups of argReferences, because the group index picks both the
    // kind and the limit. An id at or above its limit is passed as -1: city 59 is kept, 60 is not.
    constexpr SEvRefKind kKinds[EventContext::kReferenceGroups] = {
        {MessageArgKind::Bushou, 1300}, {MessageArgKind::Force, 60}, {MessageArgKind::Gundan, 120},
        {MessageArgKind::Gunzei, 1000}, {MessageArgKind::Butai, 1000}, {MessageArgKind::City, 60},
        {MessageArgKind::Item, 400},    {MessageArgKind::ShortId, 20}, {MessageArgKind::Place, 2500},
    };
    for (int n = 0; n < EventContext::kArgSlots; ++n) {
        const auto s = static_cast<std::size_t>(n);
        mm.SetNumberArg(context.argNumbers[s], n);
        // The slot keeps at most 127 bytes, cut before a character that would not fit whole.
        std::array<char, EventContext::kArgString + 1> text{};
        std::memcpy(text.data(), context.argStrings[s].data(), EventContext::kArgString);
        mm.SetStringArg(text.data(), n);
        for (int g = 0; g < EventContext::kReferenceGroups; ++g) {
            const std::int32_t id = context.argReferences[static_cast<std::size_t>(g)][s];
            const std::int32_t kept = id >= 0 && id < kKinds[g].limit ? id : -1;
            switch (kKinds[g].kind) {
                case MessageArgKind::Bushou: mm.SetBushouArg(kept, n); break;
                case MessageArgKind::Force: mm.SetForceArg(kept, n); break;
                case MessageArgKind::Gundan: mm.SetGundanArg(kept, n); break;
                case MessageArgKind::Gunzei: mm.SetGunzeiArg(kept, n); break;
                case MessageArgKind::Butai: mm.SetButaiArg(kept, n); break;
                case MessageArgKind::City: mm.SetCityArg(kept, n); break;
                case MessageArgKind::Item: mm.SetItemArg(kept, n); break;
                case MessageArgKind::ShortId: mm.SetShortIdArg(kept, n); break;
                default: mm.SetPlaceArgAt(kept, n); break;
            }
        }
    }
}

void SetEventCaption(EventContext& context, int n) {
    // Both texts are cleared before the number is checked, so a number outside 0 to 99 is a way to
    // remove the caption. Number 99 reads row 19193 + 99 = 19292.
    context.caption.fill('\0');
    context.longText.fill('\0');
    if (n < 0 || n > kCaptionLast || !AreTextTablesLoaded()) return;
    EvCopyText(context.caption, GetGameText(kCaptionRows + n));
}

// Counts back from the last slot to the first 0, so only an unbroken run at the end counts: 0 0 0
// 0 5 9 gives 2, and 0 0 0 7 0 9 gives 1.
int CountHeldSceneSounds(const EventContext& context) {
    int n = 0;
    for (int i = EventContext::kSceneSounds - 1; i >= 0 && context.sceneSounds[static_cast<std::size_t>(i)] != 0; --i) ++n;
    return n;
}

int CountCommonScenes() {
    const EventManager* m = GetEventManager();
    return m == nullptr ? 0 : static_cast<int>(m->packs[EventManager::kCommonScenes].count);
}

int CountScenarioScenes() {
    const EventManager* m = GetEventManager();
    return m == nullptr ? 0 : static_cast<int>(m->packs[EventManager::kScenarioScenes].count);
}

// Scene numbers run on from the common table into the scenario's: with 40 common scenes, number 45
// is the scenario's item 5.
std::span<const std::uint8_t> GetSceneTableItem(int n) {
    const EventManager* m = GetEventManager();
    if (m == nullptr || n < 0) return {};
    const auto number = static_cast<std::uint32_t>(n);
    const CommandPackHolder& common = m->packs[EventManager::kCommonScenes];
    if (number < common.count) return CommandPackItem(common, number);
    return CommandPackItem(m->packs[EventManager::kScenarioScenes], number - common.count);
}

void SetEventContextSlot(int n, int value) {
    EventContext* c = GetEventContext();
    if (c != nullptr && n >= 0 && n < EventContext::kOfficerSlots) c->officerSlots[static_cast<std::size_t>(n)] = value;
}

// -1 stands for an empty slot, a number outside 0 to 9 and a missing manager alike.
int GetEventContextSlot(int n) {
    const EventContext* c = GetEventContext();
    return c != nullptr && n >= 0 && n < EventContext::kOfficerSlots ? c->officerSlots[static_cast<std::size_t>(n)] : -1;
}

// Changes bit 0 alone; the other bits of the second flag word keep their values.
void SetEventSkipBit(bool on) {
    EventContext* c = GetEventContext();
    if (c == nullptr) return;
    c->flags2 = on ? (c->flags2 | EventContext::kSkipBit) : (c->flags2 & ~EventContext::kSkipBit);
}

bool IsEventSkipBitSet() {
    const EventContext* c = GetEventContext();
    return c != nullptr && (c->flags2 & EventContext::kSkipBit) != 0;
}

bool IsCommandScriptRunning() {
    const CommandRunner* r = GetCommandRunner();
    return r != nullptr && r->running != 0;
}

// Hands over the notes and leaves the list empty, so each start is reported once.
std::vector<SStartedCommandScript> TakeStartedCommandScripts() { return std::exchange(g_startedScripts, {}); }

void SetCommandScriptObserver(std::function<void(int)> observer) { g_scriptObserver = std::move(observer); }

void ResetEventManager() {
    g_eventManager = std::make_unique<EventManager>();
    // Needed because a new context has 0 in its officer slots, which would read as an officer id;
    // the reset makes them -1.
    ResetEventContext(g_eventManager->context);
    g_startedScripts.clear();
    g_scriptObserver = nullptr;
}
