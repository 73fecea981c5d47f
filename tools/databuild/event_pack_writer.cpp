// The event-script packs' writer and source compiler (event_pack_writer.h).
#include "tools/databuild/event_pack_writer.h"

#include <map>
#include <sstream>

#include "events/story/event_records.h"
#include "events/story/event_runner.h"
#include "tools/databuild/command_pack_writer.h"

namespace databuild {

namespace {

// Compiles the text source of event scripts into entries, condition trees and action lists, then
// lays them out as sets of little-endian words and packs the sets together. CompileEventPackSource
// reads one statement a line into the last set, entry and open group, so the order of lines
// decides where a record lands. Operands that name an entry stay zero until the set ends, when
// they are patched through their stored paths. The writers check nothing themselves and rely on
// the compiler's checks of codes and operand counts. BuildEventPackEntry runs the chain from
// reading the source to the final bytes.
constexpr std::uint8_t kEpMagic[4] = {0x5A, 0x52, 0x4C, 0x00};
constexpr std::size_t kEpEntryBytes = 44;

// A condition record's words (a group's with its count, body size and body).
void EpConditionWords(const EventConditionSource& c, std::vector<std::uint32_t>& out) {
    if (!c.group) {
        for (const std::int32_t w : c.words) out.push_back(static_cast<std::uint32_t>(w));
        return;
    }
    std::vector<std::uint32_t> body;
    for (const EventConditionSource& inner : c.body) EpConditionWords(inner, body);
    out.push_back(static_cast<std::uint32_t>(c.words.empty() ? 0 : c.words[0]));
    out.push_back(static_cast<std::uint32_t>(c.words.size() > 1 ? c.words[1] : 0));
    // The count covers only the direct children, while the next word is the whole nested body's
    // length in words, not bytes. A group of two plain 3-word records gives its code, its negate
    // word, 2, 6 and then the six words.
    out.push_back(static_cast<std::uint32_t>(c.body.size()));
    out.push_back(static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

// Always returns false, so a caller can set the message and fail in one return statement.
bool EpFail(std::string* error, int line, const std::string& why) {
    *error = "line " + std::to_string(line) + ": " + why;
    return false;
}

// A word waiting for the entry name it refers to: the entry, the list (0-2 conditions, 3-4
// actions), the record's path (its place in the list, then in each group's body) and the word.
struct EpNameRef {
    std::size_t entry;
    int list;
    // Indices rather than a pointer, since the vectors that hold the records may reallocate as
    // later lines are added.
    std::vector<std::size_t> path;
    std::size_t word;
    std::string name;
    // Kept because an unknown name is noticed only at the set's end, long after its line was read.
    int line;
};

// Walks from the entry down to the word. Action records do not nest, so only path[0] counts for
// them; for conditions each further index steps into a group's body, so path {0, 2} is the third
// record in the root group's body.
std::int32_t& EpWordAt(EventSetSource& set, const EpNameRef& r) {
    EventEntrySource& e = set.entries[r.entry];
    if (r.list >= 3) return e.actions[static_cast<std::size_t>(r.list - 3)][r.path[0]][r.word];
    EventConditionSource* c = &e.conditions[static_cast<std::size_t>(r.list)][r.path[0]];
    for (std::size_t i = 1; i < r.path.size(); ++i) c = &c->body[r.path[i]];
    return c->words[r.word];
}

}  // namespace

std::vector<std::uint8_t> WriteEventScriptSet(const EventSetSource& set) {
    std::vector<std::uint8_t> out(kEpMagic, kEpMagic + 4);
    PutPackWord(out, 0);
    PutPackWord(out, set.slot);
    PutPackWord(out, 0);
    PutPackWord(out, static_cast<std::uint32_t>(set.entries.size()));
    const std::size_t offsets = out.size();
    // Reserves the offset table and all entries as zeros before any record is appended, so their
    // places are fixed and an unset offset reads as none. With two entries the table starts at 20,
    // the entries at 28 and 72, and the first record at 116.
    out.resize(out.size() + set.entries.size() * 4 + set.entries.size() * kEpEntryBytes, 0);
    const std::size_t entries = offsets + set.entries.size() * 4;
    for (std::size_t i = 0; i < set.entries.size(); ++i) {
        const EventEntrySource& e = set.entries[i];
        const std::size_t at = entries + i * kEpEntryBytes;
        SetPackWord(out, offsets + i * 4, static_cast<std::uint32_t>(at));
        SetPackWord(out, at + 4, static_cast<std::uint32_t>(e.idOffset));
        SetPackWord(out, at + 8, e.kind);
        SetPackWord(out, at + 12, e.priority);
        for (std::size_t c = 0; c < 3; ++c) {
            if (e.conditions[c].empty()) continue;
            // The current end of the buffer is where the list will start, so the offset must be
            // stored before the words are appended.
            SetPackWord(out, at + 16 + c * 4, static_cast<std::uint32_t>(out.size()));
            std::vector<std::uint32_t> words;
            // Only the root is written; the compiler refuses a second root for the same list.
            EpConditionWords(e.conditions[c].front(), words);
            for (const std::uint32_t w : words) PutPackWord(out, w);
        }
        for (std::size_t a = 0; a < 2; ++a) {
            // The count is stored even for an empty list, whose offset then stays 0. The two count
            // and offset pairs lie at 28 and 36 within the entry.
            SetPackWord(out, at + 28 + a * 8, static_cast<std::uint32_t>(e.actions[a].size()));
            if (e.actions[a].empty()) continue;
            SetPackWord(out, at + 32 + a * 8, static_cast<std::uint32_t>(out.size()));
            for (const std::vector<std::int32_t>& record : e.actions[a])
                for (const std::int32_t w : record) PutPackWord(out, static_cast<std::uint32_t>(w));
        }
    }
    return out;
}

std::vector<std::uint8_t> WriteEventScriptPack(const std::vector<EventSetSource>& sets) {
    std::vector<std::vector<std::uint8_t>> items;
    items.reserve(sets.size());
    for (const EventSetSource& s : sets) items.push_back(WriteEventScriptSet(s));
    return WriteCommandPackItems(items);
}

// On failure *sets may hold the part compiled so far, with named operands still zero, so it is
// usable only when the result is true.
bool CompileEventPackSource(const std::string& source, std::vector<EventSetSource>* sets, std::string* error) {
    sets->clear();
    std::istringstream in(source);
    std::string text;
    int line = 0;
    std::map<std::string, std::int32_t> names;
    std::vector<EpNameRef> refs;
    // The path of the innermost open group (empty: none), and its list.
    std::vector<std::size_t> open;
    int openList = -1;
    // Patches the ended set's named operands. Waiting until here lets a record name an entry that
    // comes later. Names are then dropped, so they are local to a set and may be reused in the
    // next one. Before the first set there are no refs, so sets->back() is not reached.
    auto closeSet = [&]() {
        for (const EpNameRef& r : refs) {
            const auto it = names.find(r.name);
            if (it == names.end()) return EpFail(error, r.line, "no entry named " + r.name);
            EpWordAt(sets->back(), r) = it->second;
        }
        refs.clear();
        names.clear();
        return true;
    };
    // The words of a record line; @name operands wait for the set's end.
    auto parseWords = [&](const std::vector<std::string>& tokens, std::size_t from, std::vector<std::int32_t>* words,
                          std::vector<std::pair<std::size_t, std::string>>* pending) {
        for (std::size_t i = from; i < tokens.size(); ++i) {
            std::int64_t v = 0;
            // The first word is the code, which must be a number, so a name is accepted only after
            // it.
            if (i > from && tokens[i].size() > 1 && tokens[i][0] == '@') {
                // The index is taken before the push below, so it is that of the zero placeholder
                // added for this operand.
                pending->emplace_back(words->size(), tokens[i].substr(1));
            } else if (!ParsePackNumber(tokens[i], &v) || v < INT32_MIN || v > UINT32_MAX) {
                return EpFail(error, line, "not a number: " + tokens[i]);
            }
            // Numbers from INT32_MIN to UINT32_MAX are accepted and keep their 32-bit pattern:
            // 4294967295 and -1 both become -1.
            words->push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
        }
        return !words->empty() || EpFail(error, line, "a record without a code");
    };
    while (std::getline(in, text)) {
        ++line;
        if (const std::size_t hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream split(text);
        std::vector<std::string> tokens;
        for (std::string t; split >> t;) tokens.push_back(t);
        if (tokens.empty()) continue;
        const std::string& head = tokens[0];
        if (head == "}") {
            if (open.empty() || tokens.size() != 1) return EpFail(error, line, "a brace that closes no group");
            // Dropping the last index makes the enclosing group the open one again: {0, 1} becomes
            // {0}, and {0} becomes none.
            open.pop_back();
            continue;
        }
        // Without this check a new entry or set would leave the open path pointing into another
        // entry's lists.
        if (!open.empty() && (head == "set" || head == "entry" || head == "if" || head == "do" || head == "instead"))
            return EpFail(error, line, "a group is still open");
        if (head == "set") {
            std::int64_t slot = 0;
            if (tokens.size() != 2 || !ParsePackNumber(tokens[1], &slot) || slot < 0 || slot >= kEventSlots)
                return EpFail(error, line, "set <slot 0-4>");
            // Must run before the new set is added, as it patches sets->back().
            if (!closeSet()) return false;
            sets->push_back(EventSetSource{static_cast<std::uint32_t>(slot), {}});
            continue;
        }
        if (sets->empty()) return EpFail(error, line, "a line before the first set");
        EventSetSource& set = sets->back();
        if (head == "entry") {
            // The name and the option pairs make the token count even: 2, 4 or 6. An option given
            // twice keeps its last value.
            if (tokens.size() < 2 || tokens.size() % 2 != 0) return EpFail(error, line, "entry <name> [priority P] [kind K]");
            if (names.contains(tokens[1])) return EpFail(error, line, "entry " + tokens[1] + " given twice");
            if (set.entries.size() >= static_cast<std::size_t>(kEventIdLimit))
                return EpFail(error, line, "a set holds fewer than 1024 entries");
            EventEntrySource e;
            e.idOffset = static_cast<std::int32_t>(set.entries.size());
            for (std::size_t i = 2; i + 1 < tokens.size(); i += 2) {
                std::int64_t v = 0;
                if (!ParsePackNumber(tokens[i + 1], &v) || v < 0 || v > UINT32_MAX)
                    return EpFail(error, line, "not a number: " + tokens[i + 1]);
                if (tokens[i] == "priority") {
                    e.priority = static_cast<std::uint32_t>(v);
                } else if (tokens[i] == "kind") {
                    e.kind = static_cast<std::uint32_t>(v);
                } else {
                    return EpFail(error, line, "entry <name> [priority P] [kind K]");
                }
            }
            names[tokens[1]] = e.idOffset;
            set.entries.push_back(std::move(e));
            continue;
        }
        if (set.entries.empty()) return EpFail(error, line, "a record before the first entry");
        EventEntrySource& entry = set.entries.back();
        std::vector<std::int32_t> words;
        std::vector<std::pair<std::size_t, std::string>> pending;
        if (head == "do" || head == "instead") {
            if (!parseWords(tokens, 1, &words, &pending)) return false;
            // The size counts the code word too, so an action of 12 bytes takes two operands.
            const int bytes = EventActionBytes(words[0]);
            if (bytes == 0) return EpFail(error, line, "no entry action has the code " + tokens[1]);
            if (static_cast<int>(words.size()) * 4 != bytes)
                return EpFail(error, line, "action " + tokens[1] + " takes " + std::to_string(bytes / 4 - 1) + " operands");
            const int which = head == "instead" ? 0 : 1;
            auto& list = entry.actions[static_cast<std::size_t>(which)];
            list.push_back(std::move(words));
            // Lists 3 and 4 of a reference stand for the instead and do lists, matching the split
            // in EpWordAt.
            for (const auto& [at, name] : pending)
                refs.push_back(EpNameRef{set.entries.size() - 1, 3 + which, {list.size() - 1}, at, name, line});
            continue;
        }
        std::size_t from = 0;
        int listIndex = -1;
        if (head == "if") {
            std::int64_t n = 0;
            if (tokens.size() < 4 || !ParsePackNumber(tokens[1], &n) || n < 1 || n > 3)
                return EpFail(error, line, "if <1|2|3> <code> <negate> ...");
            listIndex = static_cast<int>(n - 1);
            if (!entry.conditions[static_cast<std::size_t>(listIndex)].empty())
                return EpFail(error, line, "condition list " + tokens[1] + " given twice");
            from = 2;
        } else if (open.empty()) {
            return EpFail(error, line, "a condition outside a list");
        }
        const bool opens = tokens.back() == "{";
        std::vector<std::string> recordTokens(tokens.begin(), opens ? tokens.end() - 1 : tokens.end());
        if (!parseWords(recordTokens, from, &words, &pending)) return false;
        EventConditionSource record;
        const bool group = IsConditionGroup(words[0]);
        if (group != opens) return EpFail(error, line, group ? "a group opens its body with {" : "only a group opens a body");
        if (group) {
            // The count and body size are not written in the source, because EpConditionWords
            // derives them from the records.
            if (words.size() != 2) return EpFail(error, line, "a group takes its code and the negate word");
            // The size of open is the number of enclosing groups, so the new group is one deeper;
            // a root group has depth 1.
            if (open.size() + 1 > static_cast<std::size_t>(kEventGroupDepthLimit))
                return EpFail(error, line, "groups nest at most 16 deep");
        } else {
            const int bytes = EventConditionBytes(words[0]);
            if (bytes == 0) return EpFail(error, line, "no condition has the code " + std::to_string(words[0]));
            if (static_cast<int>(words.size()) * 4 != bytes)
                return EpFail(error, line, "condition " + std::to_string(words[0]) + " takes " + std::to_string(bytes / 4 - 2) +
                                               " operands after the negate word");
        }
        record.words = std::move(words);
        record.group = group;
        // Remembered for the lines inside the group, which do not name their list.
        if (listIndex >= 0) openList = listIndex;
        std::vector<EventConditionSource>* target = &entry.conditions[static_cast<std::size_t>(openList)];
        std::vector<std::size_t> path;
        if (listIndex < 0) {
            // Found again from the indices for every record, as earlier pushes may have moved the
            // parents.
            EventConditionSource* parent = &(*target)[open[0]];
            for (std::size_t i = 1; i < open.size(); ++i) parent = &parent->body[open[i]];
            target = &parent->body;
            path = open;
        }
        target->push_back(std::move(record));
        path.push_back(target->size() - 1);
        for (const auto& [at, name] : pending)
            refs.push_back(EpNameRef{set.entries.size() - 1, openList, path, at, name, line});
        // The new group's own path becomes the open one, so the lines up to its brace go into its
        // body.
        if (group) open = path;
    }
    if (!open.empty()) return EpFail(error, line, "a group is still open at the end");
    // No set line follows the last set, so its names are resolved here. A source without sets
    // passes and gives an empty list.
    return closeSet();
}

bool BuildEventPackEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                         std::string* error) {
    std::string text;
    if (!ReadPackSource(demoFolder, args, "event_pack <source>", &text, error)) return false;
    std::vector<EventSetSource> sets;
    std::string why;
    if (!CompileEventPackSource(text, &sets, &why)) {
        *error = args[0] + ": " + why;
        return false;
    }
    const std::vector<std::uint8_t> pack = WriteEventScriptPack(sets);
    // Reached only after a full compile, so *bytes is not assigned when the source has an error.
    bytes->assign(pack.begin(), pack.end());
    return true;
}

}  // namespace databuild
