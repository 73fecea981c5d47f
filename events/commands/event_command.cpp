// The command dispatcher: the size table's lookup and the handlers gathered from the families.
#include "events/commands/event_command.h"

#include <algorithm>
#include <cstring>

#include "events/commands/command_families.h"
#include "events/story/event_manager.h"

namespace {

// Codes 10000-10100 run the handler of another code with the same record layout.
struct SCmdAlias {
    // The code as it stands in a script; it needs its own entry in the size table, or the alias is
    // skipped.
    std::int32_t code;
    // The code whose handler is borrowed. Both codes have equal record sizes, for example 10000
    // and 70 with 8 bytes, so the operands line up.
    std::int32_t runs;
};
constexpr SCmdAlias kCmdAliases[] = {
    {10000, 70},  {10010, 80},  {10020, 90},  {10030, 860},  {10040, 100},  {10050, 110},
    {10060, 870}, {10070, 830}, {10080, 700}, {10090, 1120}, {10100, 1130},
};

// The index of a code in the size table, or -1.
int CmdSizeIndex(std::int32_t code) {
    // The binary search relies on the ascending order of kEventCommandSizes.
    const auto it = std::lower_bound(kEventCommandSizes.begin(), kEventCommandSizes.end(), code,
                                     [](const EventCommandSize& e, std::int32_t c) { return e.code < c; });
    // The search stops at the first code not below the wanted one: 15 lands on 20, so equality
    // must be checked.
    if (it == kEventCommandSizes.end() || it->code != code) return -1;
    return static_cast<int>(it - kEventCommandSizes.begin());
}

// Slot i belongs to entry i of kEventCommandSizes; null means the code has no effect.
struct SCmdHandlerTable {
    std::array<EventCommandHandler, kEventCommandCount> run{};
};

SCmdHandlerTable BuildCmdHandlerTable() {
    SCmdHandlerTable table;
    const std::span<const EventCommandHandlerEntry> families[] = {
        FlowCommandHandlers(),  StoryStateCommandHandlers(), OfficerCommandHandlers(),
        WorldCommandHandlers(), PurseCommandHandlers(),      ContestCommandHandlers(),
        MessageCommandHandlers(), ScreenCommandHandlers(),   SoundCommandHandlers(),
    };
    for (const auto family : families)
        for (const EventCommandHandlerEntry& e : family) {
            const int i = CmdSizeIndex(e.code);
            // The first family to list a code keeps it, and a code missing from the size table is
            // dropped.
            if (i >= 0 && table.run[static_cast<std::size_t>(i)] == nullptr) table.run[static_cast<std::size_t>(i)] = e.run;
        }
    // Aliases copy filled slots, so this must run after the families are gathered.
    for (const SCmdAlias& a : kCmdAliases) {
        const int from = CmdSizeIndex(a.code);
        const int to = CmdSizeIndex(a.runs);
        if (from >= 0 && to >= 0) table.run[static_cast<std::size_t>(from)] = table.run[static_cast<std::size_t>(to)];
    }
    return table;
}

const SCmdHandlerTable& CmdHandlerTable() {
    static const SCmdHandlerTable table = BuildCmdHandlerTable();
    return table;
}

}  // namespace

int EventCommandBytes(std::int32_t code) {
    const int i = CmdSizeIndex(code);
    return i < 0 ? 0 : kEventCommandSizes[static_cast<std::size_t>(i)].bytes;
}

std::int32_t EventCommand::Word(std::size_t index) const {
    // The whole word must fit: with 8 bytes available, index 1 is the last that is read and index
    // 2 gives 0.
    if (bytes_ == nullptr || (index + 1) * 4 > available_) return 0;
    const std::uint8_t* p = bytes_ + index * 4;
    // Joining single bytes keeps the result independent of the host's byte order and of the
    // record's alignment.
    const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                            (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return static_cast<std::int32_t>(v);
}

EventCommandHandler FindEventCommandHandler(std::int32_t code) {
    const int i = CmdSizeIndex(code);
    return i < 0 ? nullptr : CmdHandlerTable().run[static_cast<std::size_t>(i)];
}

const std::uint8_t* DispatchEventCommand(const EventCommand& record, EventCommandScope& scope) {
    const std::int32_t code = record.Code();
    const int bytes = EventCommandBytes(code);
    if (bytes == 0 || static_cast<std::size_t>(bytes) > record.Available()) {
        // Not a command: the script ends here, on this run and every later one.
        scope.runner.currentBlock = scope.runner.blockCount;
        return nullptr;
    }
    if (code == kEventCommandEndBlock) return record.Bytes();
    if (const EventCommandHandler run = FindEventCommandHandler(code)) run(record, scope);
    // A jump shows only in runner.currentBlock; the address returned is still that of the next
    // record.
    return record.Bytes() + bytes;
}
