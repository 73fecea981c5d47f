/*
 * Reads and writes the event state in place: FlowSlot turns an index into an array position or -1,
 * and the accessor then touches the scenario-flow record that Flow returns, so no second copy is
 * held here. Counters and switches share one index range, values and marks another, and the
 * occurred events are packed eight to a byte. TickEventCounters walks the whole counter array,
 * pairing each counter with the switch at the same index.
 */
#include "events/story/event_state.h"

#include <cstddef>
#include <cstdint>

#include "app/call_log.h"
#include "data/game.h"
#include "data/scenario_flow.h"

namespace {

CScenarioFlow& Flow() { return GetGameData().scenarioFlow; }

// The index as an array position when it lies below the count; -1 otherwise.
int FlowSlot(int n, int count) { return static_cast<unsigned>(n) < static_cast<unsigned>(count) ? n : -1; }

constexpr int kMaxCounter = 65535;
constexpr int kMaxValue = 255;

}  // namespace

int GetEventCounter(int n) {
    const int i = FlowSlot(n, CScenarioFlow::kCounters);
    return i < 0 ? 0 : Flow().counters[static_cast<std::size_t>(i)];
}

void SetEventCounter(int n, int value) {
    const int i = FlowSlot(n, CScenarioFlow::kCounters);
    if (i < 0 || value < 0 || value > kMaxCounter) return;
    Flow().counters[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(value);
}

// Only the low eight bits are kept, so 256 stores 0 and stops the counter.
void SetEventSwitch(int n, int value) {
    const int i = FlowSlot(n, CScenarioFlow::kCounters);
    if (i >= 0) Flow().switches[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
}

int GetEventSwitch(int n) {
    const int i = FlowSlot(n, CScenarioFlow::kCounters);
    return i < 0 ? 0 : Flow().switches[static_cast<std::size_t>(i)];
}

int GetEventValue(int n) {
    const int i = FlowSlot(n, CScenarioFlow::kValues);
    return i < 0 ? 0 : Flow().values[static_cast<std::size_t>(i)];
}

void SetEventValue(int n, int value) {
    const int i = FlowSlot(n, CScenarioFlow::kValues);
    if (i < 0 || value < 0 || value > kMaxValue) return;
    Flow().values[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
}

void AddEventValue(int n, int amount) {
    const int i = FlowSlot(n, CScenarioFlow::kValues);
    if (i < 0) return;
    std::uint8_t& value = Flow().values[static_cast<std::size_t>(i)];
    // The wide sum keeps a large amount from overflowing int. From 250, adding 5 stores 255,
    // adding 6 changes nothing, and adding -300 stores 0.
    long long sum = static_cast<long long>(value) + amount;
    if (sum < 1) sum = 0;
    if (sum <= kMaxValue) value = static_cast<std::uint8_t>(sum);
}

int GetEventMark(int n) {
    const int i = FlowSlot(n, CScenarioFlow::kValues);
    return i < 0 ? 0 : Flow().marks[static_cast<std::size_t>(i)];
}

void SetEventMark(int n, int value) {
    const int i = FlowSlot(n, CScenarioFlow::kValues);
    if (i >= 0) Flow().marks[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
}

bool IsEventOccurred(int n) {
    const int i = FlowSlot(n, CScenarioFlow::kEvents);
    // Event 13 is bit 5 of byte 1.
    return i >= 0 && (Flow().occurred[static_cast<std::size_t>(i / 8)] & (1u << (i % 8))) != 0;
}

void MarkEventOccurred(int n) {
    const int i = FlowSlot(n, CScenarioFlow::kEvents);
    if (i >= 0) Flow().occurred[static_cast<std::size_t>(i / 8)] |= static_cast<std::uint8_t>(1u << (i % 8));
}

void ClearEventOccurred(int n) {
    const int i = FlowSlot(n, CScenarioFlow::kEvents);
    // The inverted mask clears this event's bit and keeps the other seven in the byte.
    if (i >= 0) Flow().occurred[static_cast<std::size_t>(i / 8)] &= static_cast<std::uint8_t>(~(1u << (i % 8)));
}

void TickEventCounters() {
    RecordCall("TickEventCounters");
    CScenarioFlow& flow = Flow();
    // Without the test against the maximum, the 16-bit counter would wrap from 65535 to 0.
    for (std::size_t i = 0; i < flow.counters.size(); ++i)
        if (flow.switches[i] != 0 && flow.counters[i] != kMaxCounter) ++flow.counters[i];
}
