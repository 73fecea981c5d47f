// The command packs' writer and source compiler (command_pack_writer.h).
#include "tools/databuild/command_pack_writer.h"

#include <map>
#include <sstream>

#include "events/commands/event_command.h"
#include "platform/file.h"

namespace databuild {

namespace {

// A record line waiting for its block names: the words, and per operand the name it refers to.
struct CpPendingRecord {
    // Word 0 is the command's code and the operands follow; a named operand holds 0 until its
    // block is resolved.
    std::vector<std::int32_t> words;
    // The first member is an index into `words`, the second the block name without its '@'.
    std::vector<std::pair<std::size_t, std::string>> names;
    int line = 0;
};

// A script as read so far. blockNames[b] belongs to blocks[b], so the two lists must grow
// together.
struct CpPendingScript {
    std::uint32_t header = 0;
    std::vector<std::string> blockNames;
    std::vector<std::vector<CpPendingRecord>> blocks;
};

bool CpFail(std::string* error, int line, const std::string& why) {
    *error = "line " + std::to_string(line) + ": " + why;
    return false;
}

// The record size of a code, 0 for a value that is no command.
int CpCodeBytes(std::int32_t code) {
    // The size is in bytes and includes the code word, so a command of 12 bytes takes two
    // operands.
    for (const EventCommandSize& e : kEventCommandSizes)
        if (e.code == code) return e.bytes;
    return 0;
}

// Runs once the whole script has been read, because a record may name a block that comes later.
// Names are looked up within this script only.
bool CpResolveScript(const CpPendingScript& pending, CommandScriptSource* script, std::string* error) {
    std::map<std::string, std::size_t> index;
    for (std::size_t b = 0; b < pending.blockNames.size(); ++b) index[pending.blockNames[b]] = b;
    script->headerWord = pending.header;
    script->blocks.clear();
    for (std::size_t b = 0; b < pending.blocks.size(); ++b) {
        std::vector<std::vector<std::int32_t>> records;
        for (const CpPendingRecord& r : pending.blocks[b]) {
            std::vector<std::int32_t> words = r.words;
            for (const auto& [at, name] : r.names) {
                const auto it = index.find(name);
                if (it == index.end()) return CpFail(error, r.line, "no block named " + name);
                if (it->second == b)
                    return CpFail(error, r.line, "a jump to its own block " + name + " only goes on with the next record");
                // The name gives way to the block's position in the script, which is also its
                // position in the offset table that WriteCommandScript writes.
                words[at] = static_cast<std::int32_t>(it->second);
            }
            records.push_back(std::move(words));
        }
        script->blocks.push_back(std::move(records));
    }
    return true;
}

}  // namespace

void PutPackWord(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Overwrites four bytes that must already be there; the vector does not grow.
void SetPackWord(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Base 0 takes the prefix into account: "0x10" is 16 and "010" is 8. A token with no digits or too
// large a value makes stoll throw, which counts as no number. After a false result *value may
// still have changed: "12x" stores 12.
bool ParsePackNumber(const std::string& token, std::int64_t* value) {
    try {
        std::size_t used = 0;
        *value = std::stoll(token, &used, 0);
        return used == token.size();
    } catch (...) {
        return false;
    }
}

// Shared by the entry kinds that take a single source file; after it returns true, args[0] exists.
// `usage` becomes the whole message when the argument count is wrong.
bool ReadPackSource(const std::string& demoFolder, const std::vector<std::string>& args, const char* usage,
                    std::string* text, std::string* error) {
    if (args.size() != 1) {
        *error = usage;
        return false;
    }
    if (!platform::ReadWholeFile(platform::JoinPath(demoFolder, args[0]), *text)) {
        *error = "cannot read " + args[0];
        return false;
    }
    return true;
}

// Writes four head words, a table of one offset per block, then the blocks, each a record count
// followed by its records. Offsets count from the end of the table: if the first of two blocks
// holds one record of three words, the table reads 0 and 16.
std::vector<std::uint8_t> WriteCommandScript(const CommandScriptSource& script) {
    std::vector<std::uint8_t> out;
    PutPackWord(out, 0);
    PutPackWord(out, 0);
    PutPackWord(out, script.headerWord);
    PutPackWord(out, static_cast<std::uint32_t>(script.blocks.size()));
    const std::size_t table = out.size();
    // Holds the table's place; the entries are filled in as each block's start becomes known.
    for (std::size_t b = 0; b < script.blocks.size(); ++b) PutPackWord(out, 0);
    const std::size_t data = out.size();
    for (std::size_t b = 0; b < script.blocks.size(); ++b) {
        // Must come before the block's count is written, so that the offset leads to the count.
        SetPackWord(out, table + b * 4, static_cast<std::uint32_t>(out.size() - data));
        PutPackWord(out, static_cast<std::uint32_t>(script.blocks[b].size()));
        for (const std::vector<std::int32_t>& record : script.blocks[b])
            for (const std::int32_t w : record) PutPackWord(out, static_cast<std::uint32_t>(w));
    }
    return out;
}

std::vector<std::uint8_t> WriteCommandPackItems(const std::vector<std::vector<std::uint8_t>>& items) {
    std::vector<std::uint8_t> out;
    PutPackWord(out, static_cast<std::uint32_t>(items.size()));
    // Offsets count from the start of the pack, past the item count and the 8-byte directory
    // entries. Two items of 20 and 8 bytes are listed as (20, 20) and (40, 8).
    std::size_t at = 4 + items.size() * 8;
    for (const std::vector<std::uint8_t>& item : items) {
        PutPackWord(out, static_cast<std::uint32_t>(at));
        PutPackWord(out, static_cast<std::uint32_t>(item.size()));
        at += item.size();
    }
    for (const std::vector<std::uint8_t>& item : items) out.insert(out.end(), item.begin(), item.end());
    return out;
}

std::vector<std::uint8_t> WriteCommandPack(const std::vector<CommandScriptSource>& scripts) {
    std::vector<std::vector<std::uint8_t>> items;
    items.reserve(scripts.size());
    for (const CommandScriptSource& s : scripts) items.push_back(WriteCommandScript(s));
    return WriteCommandPackItems(items);
}

bool CompileCommandPackSource(const std::string& source, std::vector<CommandScriptSource>* scripts,
                              std::string* error) {
    // Reads the statements in order and holds the current script in `pending` until the next
    // script, first, count or the end of the text closes it. A script's slot in the list is its
    // number less `first`.
    scripts->clear();
    std::istringstream in(source);
    std::string text;
    int line = 0;
    bool open = false;
    CpPendingScript pending;
    std::int64_t first = 0;
    // Resolves the open script and moves it to the list, leaving `pending` fresh for the next.
    // With no script open it succeeds and does nothing, so it may be called at any boundary.
    auto close = [&]() {
        if (!open) return true;
        CommandScriptSource script;
        if (!CpResolveScript(pending, &script, error)) return false;
        scripts->push_back(std::move(script));
        pending = CpPendingScript{};
        open = false;
        return true;
    };
    while (std::getline(in, text)) {
        ++line;
        if (const std::size_t hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        std::vector<std::string> tokens;
        for (std::string t; words >> t;) tokens.push_back(t);
        if (tokens.empty()) continue;
        if (tokens[0] == "first" || tokens[0] == "count") {
            std::int64_t n = 0;
            // The upper limit also bounds how many empty scripts a count can add.
            if (tokens.size() != 2 || !ParsePackNumber(tokens[1], &n) || n < 0 || n > 100000)
                return CpFail(error, line, tokens[0] + " <number>");
            // The open script is not in the list yet, so it has to be closed before the list's
            // size is compared.
            if (!close()) return false;
            if (tokens[0] == "first") {
                // A later change would shift the numbers of scripts already placed.
                if (!scripts->empty()) return CpFail(error, line, "first comes before the scripts");
                first = n;
            } else {
                // A count above the scripts so far fills the rest with empty ones; a lower one is
                // refused rather than cutting scripts off.
                if (n < static_cast<std::int64_t>(scripts->size())) return CpFail(error, line, "more scripts than the count");
                while (static_cast<std::int64_t>(scripts->size()) < n) scripts->push_back(CommandScriptSource{});
            }
            continue;
        }
        if (tokens[0] == "script") {
            std::int64_t n = 0;
            if (!close()) return false;
            if (tokens.size() != 2 && !(tokens.size() == 4 && tokens[2] == "header"))
                return CpFail(error, line, "script <number> [header <word>]");
            // Gaps are allowed, repeats and steps back are not. With first 100 and two scripts
            // read, "script 103" means slot 3, and an empty script goes into slot 2.
            if (!ParsePackNumber(tokens[1], &n) || n - first < static_cast<std::int64_t>(scripts->size()) || n > 100000)
                return CpFail(error, line, "script numbers ascend from the first");
            n -= first;
            while (static_cast<std::int64_t>(scripts->size()) < n) scripts->push_back(CommandScriptSource{});
            std::int64_t header = 0;
            if (tokens.size() == 4 && !ParsePackNumber(tokens[3], &header)) return CpFail(error, line, "a header word is a number");
            pending.header = static_cast<std::uint32_t>(header);
            // The script joins the list only when it is closed, so until then the list's size
            // equals its slot.
            open = true;
            continue;
        }
        if (!open) return CpFail(error, line, "a line outside a script");
        if (tokens[0] == "block") {
            if (tokens.size() != 2) return CpFail(error, line, "block <name>");
            // A repeated name would leave jumps to it ambiguous, as the name map keeps one index
            // per name.
            for (const std::string& name : pending.blockNames)
                if (name == tokens[1]) return CpFail(error, line, "block " + tokens[1] + " given twice");
            pending.blockNames.push_back(tokens[1]);
            pending.blocks.emplace_back();
            continue;
        }
        if (pending.blocks.empty()) return CpFail(error, line, "a record outside a block");
        CpPendingRecord record;
        record.line = line;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            std::int64_t v = 0;
            // The code itself cannot be a name, hence i > 0. A lone "@" falls through to the
            // number test and is refused.
            if (i > 0 && tokens[i].size() > 1 && tokens[i][0] == '@') {
                record.names.emplace_back(i, tokens[i].substr(1));
            } else if (!ParsePackNumber(tokens[i], &v) || v < INT32_MIN || v > UINT32_MAX) {
                return CpFail(error, line, "not a number: " + tokens[i]);
            }
            record.words.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
        }
        const int bytes = CpCodeBytes(record.words[0]);
        if (bytes == 0) return CpFail(error, line, "no command has the code " + tokens[0]);
        // Each record must have the exact size of its code, since the written block relies on it
        // to tell records apart.
        if (static_cast<int>(record.words.size()) * 4 != bytes)
            return CpFail(error, line, "code " + tokens[0] + " takes " + std::to_string(bytes / 4 - 1) + " operands, not " +
                                         std::to_string(record.words.size() - 1));
        pending.blocks.back().push_back(std::move(record));
    }
    // No statement follows the last script, so it is closed here, and a bad name in it still fails
    // the build.
    return close();
}

bool BuildCommandPackEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                           std::string* error) {
    std::string text;
    if (!ReadPackSource(demoFolder, args, "command_pack <source>", &text, error)) return false;
    std::vector<CommandScriptSource> scripts;
    // Kept apart so that the source's name can be put before the line message.
    std::string why;
    if (!CompileCommandPackSource(text, &scripts, &why)) {
        *error = args[0] + ": " + why;
        return false;
    }
    const std::vector<std::uint8_t> pack = WriteCommandPack(scripts);
    bytes->assign(pack.begin(), pack.end());
    return true;
}

}  // namespace databuild
