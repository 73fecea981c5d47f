// The story events' manager: one object for the whole run. It holds the command scripts of the
// data archive (two common command packs, the scenario's pack, the common and the scenario's
// two-dimensional scene tables), the runner that carries out one script block by block, and the
// event context through which the commands, the entry actions and the message window share data
// while an event runs. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "data/butai.h"

// One loaded pack of the archive: its whole image and the number of items it holds.
struct CommandPackHolder {
    std::vector<std::uint8_t> image;
    int entry = -1;
    std::uint32_t count = 0;
    // Per item: 1 when the script checked at load (a script that does not check never runs).
    std::vector<std::uint8_t> scriptOk;
};

// The running script's header copy: its header word, its block table and data area (spans of
// the loaded pack, checked at load).
struct RunningScript {
    static constexpr std::uint32_t kNoScript = 0x80000000u;
    std::uint32_t headerWord = kNoScript;
    std::uint32_t blockCount = 0;
    // The script item's bytes: header, block table, data area.
    std::span<const std::uint8_t> bytes;
    // Offset of the data area within `bytes`.
    std::size_t dataArea = 0;
};

// The state of the one script run: the block count, the block that runs and the two bytes.
struct CommandRunner {
    // Null while no script runs.
    const RunningScript* script = nullptr;
    std::uint32_t blockCount = 0;
    // A jump stores its block here; the runner ends the script when it reaches the count.
    std::uint32_t currentBlock = 0;
    std::uint32_t reserved = 0;
    std::uint8_t running = 0;
    // A command moved the map camera: it is given back when the script ends.
    std::uint8_t cameraTaken = 0;
};

struct EventContext {
    static constexpr int kOfficerSlots = 10;
    static constexpr int kVariables = 64;
    static constexpr int kScratchUnits = 10;
    static constexpr int kSceneSounds = 6;
    static constexpr int kArgSlots = 10;
    static constexpr std::size_t kArgString = 128;
    static constexpr int kReferenceGroups = 9;  // officers, forces, corps, armies, units, cities, items, short ids, places
    static constexpr std::size_t kCaption = 128;
    static constexpr std::size_t kLongText = 2048;
    // Bit 0 of the second flag word: the player skipped a scene of the running event.
    static constexpr std::uint32_t kSkipBit = 1u;

    std::array<std::int32_t, kOfficerSlots> officerSlots{};
    std::array<std::int32_t, kVariables> variables{};
    std::uint32_t flags = 0;
    std::uint32_t flags2 = 0;
    std::array<CButai, kScratchUnits> scratchUnits{};
    std::array<std::uint32_t, kSceneSounds> sceneSounds{};
    // The forces gathered by the commands that build a coalition.
    std::vector<int> forceList;
    std::array<std::int32_t, kArgSlots> argNumbers{};
    std::array<std::array<char, kArgString>, kArgSlots> argStrings{};
    std::array<std::array<std::int32_t, kArgSlots>, kReferenceGroups> argReferences{};
    std::array<char, kCaption> caption{};
    std::array<char, kLongText> longText{};
    RunningScript running;
    // Scripts in the first and the second common pack and in the scenario's pack, and the first
    // number of each pack (0, A, A + B).
    std::uint32_t countA = 0;
    std::uint32_t countB = 0;
    std::uint32_t countC = 0;
    std::array<std::uint32_t, 3> bases{};
    std::uint8_t reserved = 0;
};

class EventManager {
public:
    static constexpr int kPacks = 5;
    // The pack holders: the two common command packs, the scenario's command pack, the common and
    // the scenario's scene tables.
    static constexpr int kCommonPackA = 0;
    static constexpr int kCommonPackB = 1;
    static constexpr int kScenarioPack = 2;
    static constexpr int kCommonScenes = 3;
    static constexpr int kScenarioScenes = 4;
    static constexpr int kCommonEntryA = 884;
    static constexpr int kCommonEntryB = 886;
    static constexpr int kCommonSceneEntry = 888;

    std::array<CommandPackHolder, kPacks> packs;
    CommandRunner runner;
    EventContext context;
};

// Builds the manager once and loads the common packs; a second call does nothing. True once the
// manager exists.
bool CreateEventManager();
// Releases every pack and the manager; nothing without a manager.
void ReleaseEventManager();
[[nodiscard]] EventManager* GetEventManager();
[[nodiscard]] CommandRunner* GetCommandRunner();
[[nodiscard]] EventContext* GetEventContext();

// Resets the context and loads entries 884, 886 and 888 whole (a missing or bad pack counts as
// no scripts).
void LoadCommonCommandScripts();
// The scenario's command pack and scene table (the entries of the scenario's event scripts).
void LoadScenarioCommandScripts(int commandEntry, int sceneEntry);
void UnloadScenarioCommandScripts();
void ReleaseCommandScripts();

// The whole archive entry as loaded (decompressed); empty when it is missing.
[[nodiscard]] std::vector<std::uint8_t> LoadEventArchiveEntry(int entry);
// Takes a pack image: checks its count, every item's bounds, block table and records against
// the image. False (the holder empty) for a pack that does not check.
[[nodiscard]] bool LoadCommandPack(CommandPackHolder& holder, std::vector<std::uint8_t> image, int entry);
// Puts a pack image into holder n of the manager (as a load of its entry would) and counts the
// scripts anew; false, the holder empty, for an image that does not check.
bool AdoptCommandPack(int holder, std::vector<std::uint8_t> image);
// Item n of a loaded pack; empty past the count.
[[nodiscard]] std::span<const std::uint8_t> CommandPackItem(const CommandPackHolder& holder, std::uint32_t n);

// Runs script n to its end: false when n is past the last script or the run was cut short. A
// step limit above 0 cuts the run after that many records (for tools that run untrusted scripts).
bool StartCommandScript(int n, std::uint64_t stepLimit = 0);
// The block loop over the script that the runner holds; true when it ran to its end. A step
// limit above 0 cuts the run after that many records (for tools that run untrusted scripts).
bool RunEventCommands(CommandRunner& runner, EventContext& context, std::uint64_t stepLimit = 0);
// A script item checks: its header, its block table and every block's records lie inside it.
[[nodiscard]] bool CheckCommandScript(std::span<const std::uint8_t> script);

void ResetEventContext(EventContext& context);
void ResetEventArguments(EventContext& context);
void PrepareEventContext(EventContext& context);
void FinishEventContext(EventContext& context);
void CopyEventMessageArgs(const EventContext& context);
void SetEventCaption(EventContext& context, int n);
[[nodiscard]] int CountHeldSceneSounds(const EventContext& context);
// Item n of the common scene table, else of the scenario's; empty beyond both.
[[nodiscard]] std::span<const std::uint8_t> GetSceneTableItem(int n);
// The number of scenes of the common table (0 without it).
[[nodiscard]] int CountCommonScenes();
[[nodiscard]] int CountScenarioScenes();

// Officer slot n of the context (0-9).
void SetEventContextSlot(int n, int value);
[[nodiscard]] int GetEventContextSlot(int n);
void SetEventSkipBit(bool on);
[[nodiscard]] bool IsEventSkipBitSet();
// True while a command script runs.
[[nodiscard]] bool IsCommandScriptRunning();

// Test hooks. Every start of a script is noted with its number and the officer slots as they
// stood (also for a number that runs nothing; the last 256 are kept); the observer, when set, is called
// with the number before the script runs.
struct SStartedCommandScript {
    int number = -1;
    std::array<int, EventContext::kOfficerSlots> slots{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
[[nodiscard]] std::vector<SStartedCommandScript> TakeStartedCommandScripts();
void SetCommandScriptObserver(std::function<void(int number)> observer);
// A fresh manager without packs, the notes emptied and no observer.
void ResetEventManager();
