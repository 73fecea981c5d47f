// The story events' runner: the event-script packs of the game (the common pack and the
// scenario's), each entry copied into the table of its slot, the active lists ordered by
// priority, the check that the game makes at its timing points and the run of a started entry's
// actions. One runner exists from the strategy frame's set-up to its leave. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "events/story/event_operands.h"

// One entry as the runner keeps it. The lists are byte offsets into the set (checked at load),
// -1 for none.
struct EventScriptEntry {
    int slot = 0;
    int idBase = 0;
    std::int32_t idOffset = 0;
    std::uint32_t kind = 0;
    std::uint32_t priority = 0;
    // The set the entry came from.
    std::span<const std::uint8_t> set;
    std::array<std::int64_t, 3> conditions{-1, -1, -1};
    std::array<std::uint32_t, 2> actionCounts{};
    std::array<std::int64_t, 2> actions{-1, -1};

    [[nodiscard]] int EventId() const { return idBase + idOffset; }
};

inline constexpr int kEventSlots = 5;
inline constexpr std::size_t kEventListCapacity = 1280;
inline constexpr int kEventCheckFrames = 32;
inline constexpr int kEventIdLimit = 1024;
inline constexpr std::size_t kRearmQueueLimit = 33;
// Groups nest at most this deep in a loaded set.
inline constexpr int kEventGroupDepthLimit = 16;
inline constexpr std::uint32_t kDormantEntryKind = 28;

struct EventEntryList {
    const EventScriptEntry* cursor = nullptr;
    std::vector<const EventScriptEntry*> entries;
};

struct EventBinding {
    std::int32_t eventId = -1;
    std::int32_t kind = 0;  // 0 officer, 1 city, 2 town
    std::int32_t id = -1;
};

struct EventSlotState {
    std::deque<std::int32_t> rearmQueue;
    int idBase = 0;
    // Bit 0: an all-of group of the slot is being evaluated.
    std::uint32_t busy = 0;
    std::int32_t eventId = -1;
    std::vector<EventCandidate> bindings;
    std::int32_t boundOfficer = -1;
    std::vector<int> officers;
    std::vector<int> cities;
    std::vector<int> towns;
    // What the operand resolvers read of the slot (its event and bindings).
    EventSlotView view;
};

struct EventRunState {
    const EventScriptEntry* entry = nullptr;
    int which = 0;
    int frame = -1;
    std::uint32_t actionCount = 0;
    std::uint32_t actionIndex = 0;
    std::int64_t nextAction = -1;
    std::uint8_t restoreBackground = 0;
};

struct EventCheckFrame {
    int list = -1;
    int reserved0 = -1;
    int reserved1 = -1;
};

struct EventRunner {
    // The packs as loaded (the sets point into them).
    std::vector<std::uint8_t> commonPack;
    std::vector<std::uint8_t> scenarioPack;
    // The inflated items of an additional-content scenario.
    std::array<std::vector<std::uint8_t>, 3> additional;
    std::array<EventEntryList, 3> lists;
    EventRunState run;
    std::array<EventCheckFrame, kEventCheckFrames> frames{};
    int frameCount = 0;
    int currentFrame = -1;
    std::array<EventSlotState, kEventSlots> slots;
    std::array<std::vector<EventScriptEntry>, kEventSlots> tables;
    int setsLoaded = 0;
    const EventScriptEntry* evaluated = nullptr;
    int timing = -1;
    std::uint8_t stopAfterFirst = 0;
};

// The capacities of the three inflated items of an additional-content scenario.
inline constexpr std::array<std::size_t, 3> kAdditionalItemBytes{6176, 5152, 479264};

// Creates the runner when none exists; false when one exists or it is refused.
bool CreateEventRunner();
// Loads and indexes the scripts of the current scenario; false when a pack is missing or bad.
bool LoadEventScripts();
void UnloadEventScripts();
void DestroyEventRunner();
[[nodiscard]] EventRunner* GetEventRunner();

// Lists, frames, run state and slot states cleared; with a new game (not loaded) the story
// state is cleared too.
void ResetEventRunner();

// Takes an event-script pack image for the common (false) or the scenario's (true) pack, as the
// load of its entry would (for tests and tools); false for an image that does not check.
bool AdoptEventPack(bool scenario, std::vector<std::uint8_t> image);
// Indexes the adopted packs (steps 5-10 of the load).
void IndexEventScripts();

// A set checks: its header, every entry and every condition and action record lie inside it,
// with group bodies that fit and nest at most 16 deep.
[[nodiscard]] bool CheckEventScriptSet(std::span<const std::uint8_t> set);

// The story-event check (timing code, stop after the first event): true when an event ran.
bool CheckEvents(int timing, bool stopAfterFirst);
// The frames pushed are processed; the same result.
bool RunEventChecks(int timing);
// A check's first steps, for callers that make them themselves: refused (false) while an event
// runs; else the stop flag is stored and a frame pushed.
bool PushEventCheck(bool stopAfterFirst);

// An event runs: the run state holds an entry (or a command script runs outside an event, as
// a quest's does).
[[nodiscard]] bool IsStoryEventRunning();
// The timing code of the check being made (-1 outside a check).
[[nodiscard]] int GetEventCheckTiming();
// The slot state of the entry being evaluated, else of the running entry; null for none.
[[nodiscard]] EventSlotState* GetActiveEventSlot();

void InsertEntryByPriority(EventEntryList& list, const EventScriptEntry* entry);
void RemoveEntryFromList(EventEntryList& list, const EventScriptEntry* entry);
void PruneOccurredEntries(EventEntryList& list);

// Observers for tools and tests: each event started is told (timing, event id), and a check can
// be made to fail the load.
struct SFiredEvent {
    int day = 0;
    int hour = 0;
    int timing = -1;
    int eventId = -1;
};
[[nodiscard]] std::vector<SFiredEvent> TakeFiredEvents();
// Test hook: the runner cannot be created while set (as when its memory is short).
void SetEventRunnerRefused(bool refused);
// Test hook: the run state holds a stand-in entry while set (an event reads as running).
void HoldEventRunning(bool held);
