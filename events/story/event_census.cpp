// The census of the codes the loaded story scripts use (event_census.h).
#include "events/story/event_census.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "events/commands/event_command.h"
#include "events/story/event_manager.h"
#include "events/story/event_records.h"
#include "events/story/event_runner.h"

namespace {

// Joins four bytes, lowest first, so the result depends on neither the host's byte order nor
// alignment: 34 12 00 00 in hex reads as 0x1234. An offset with fewer than four bytes left reads
// as 0, which callers take as an empty count.
std::uint32_t CnWord(std::span<const std::uint8_t> bytes, std::size_t at) {
    if (at > bytes.size() || bytes.size() - at < 4) return 0;
    const std::uint8_t* p = bytes.data() + at;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The condition record at `at` and, for a group, its body; returns the offset behind it, or -1
// when the record does not lie whole in the set or its code has no size.
std::int64_t CnCondition(std::span<const std::uint8_t> set, std::int64_t at, int depth, EventCodeCensus& census) {
    if (at < 0 || static_cast<std::size_t>(at) > set.size() || set.size() - static_cast<std::size_t>(at) < 8) return -1;
    const auto code = static_cast<std::int32_t>(CnWord(set, static_cast<std::size_t>(at)));
    // The code is counted before its size is looked up, so a code without a size still shows in
    // the census, though the walk ends there.
    ++census.conditions[code];
    if (IsConditionGroup(code)) {
        const std::uint32_t count = CnWord(set, static_cast<std::size_t>(at) + 8);
        // The body's length is a word count, widened to 64 bits before the multiplication so that
        // a huge count cannot wrap round and pass the bounds check below.
        const std::int64_t end = at + kConditionGroupHeader + std::int64_t{CnWord(set, static_cast<std::size_t>(at) + 12)} * 4;
        if (end > static_cast<std::int64_t>(set.size()) || depth >= kEventGroupDepthLimit) return -1;
        std::int64_t next = at + kConditionGroupHeader;
        // A member that returns -1 ends only this body. The group still returns its own end, so
        // records behind the group are counted all the same.
        for (std::uint32_t n = 0; n < count && next >= 0 && next < end; ++n) next = CnCondition(set, next, depth + 1, census);
        return end;
    }
    const int bytes = EventConditionBytes(code);
    if (bytes == 0 || static_cast<std::size_t>(at) + static_cast<std::size_t>(bytes) > set.size()) return -1;
    return at + bytes;
}

void CnActions(std::span<const std::uint8_t> set, std::int64_t at, std::uint32_t count, EventCodeCensus& census) {
    for (std::uint32_t n = 0; n < count && at >= 0; ++n) {
        if (static_cast<std::size_t>(at) > set.size() || set.size() - static_cast<std::size_t>(at) < 4) return;
        const auto code = static_cast<std::int32_t>(CnWord(set, static_cast<std::size_t>(at)));
        ++census.actions[code];
        const int bytes = EventActionBytes(code);
        // A code without a size stalls its list: the rest of the count offers the same record.
        if (bytes == 0) return;
        at += bytes;
    }
}

void CnScript(std::span<const std::uint8_t> script, EventCodeCensus& census) {
    constexpr std::size_t kHeader = 16;
    if (script.size() < kHeader) return;
    const std::uint32_t blocks = CnWord(script, 12);
    // Dividing the room instead of multiplying the count avoids overflow: a script of 28 bytes has
    // room for (28 - 16) / 4 = 3 table entries.
    if (blocks > (script.size() - kHeader) / 4) return;
    const std::size_t data = kHeader + std::size_t{blocks} * 4;
    for (std::uint32_t b = 0; b < blocks; ++b) {
        // Block offsets count from the end of the offset table. With 3 blocks the data starts at
        // 16 + 12 = 28, so an offset of 8 means byte 36, where the block's record count stands.
        std::size_t p = data + CnWord(script, kHeader + std::size_t{b} * 4);
        const std::uint32_t records = CnWord(script, p);
        p += 4;
        for (std::uint32_t i = 0; i < records && p + 4 <= script.size(); ++i) {
            const auto code = static_cast<std::int32_t>(CnWord(script, p));
            const int bytes = EventCommandBytes(code);
            // A command without a size ends its block uncounted, unlike conditions and actions,
            // which are counted first.
            if (bytes == 0) break;
            ++census.commands[code];
            // The end code is counted, then closes the block even if the record count promises
            // more.
            if (code == kEventCommandEndBlock) break;
            p += static_cast<std::size_t>(bytes);
        }
    }
}

}  // namespace

EventCodeCensus TakeEventCodeCensus() {
    EventCodeCensus census;
    if (const EventRunner* runner = GetEventRunner()) {
        for (const std::vector<EventScriptEntry>& table : runner->tables) {
            for (const EventScriptEntry& e : table) {
                // A list is a single root record, so one call covers it; several conditions sit
                // inside a group, which CnCondition descends into. A negative offset means no
                // list.
                for (const std::int64_t list : e.conditions)
                    if (list >= 0) (void)CnCondition(e.set, list, 0, census);
                for (std::size_t n = 0; n < e.actions.size(); ++n)
                    if (e.actions[n] >= 0) CnActions(e.set, e.actions[n], e.actionCounts[n], census);
            }
        }
    }
    if (const EventManager* manager = GetEventManager()) {
        for (const int pack : {EventManager::kCommonPackA, EventManager::kCommonPackB, EventManager::kScenarioPack}) {
            const CommandPackHolder& holder = manager->packs[static_cast<std::size_t>(pack)];
            // Scripts whose scriptOk entry is zero, or that lie past the end of that array, are
            // left out.
            for (std::uint32_t n = 0; n < holder.count; ++n)
                if (n < holder.scriptOk.size() && holder.scriptOk[n] != 0) CnScript(CommandPackItem(holder, n), census);
        }
    }
    return census;
}

bool IsEventCommandWithoutEffect(std::int32_t code) {
    static constexpr std::array<std::int32_t, 6> kWithoutEffect{720, 1100, 1140, 1150, 1550, 1940};
    return std::find(kWithoutEffect.begin(), kWithoutEffect.end(), code) != kWithoutEffect.end();
}

bool IsEventCommandBuilt(std::int32_t code) {
    // The end code passes before the handler lookup, so it counts as built whether or not a
    // handler is registered for it.
    return code == kEventCommandEndBlock || FindEventCommandHandler(code) != nullptr;
}
