// The scenes' effect sets (see scene_effect_writer.h).
#include "tools/databuild/scene_effect_writer.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/file.h"
#include "render/effect_kind_table.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/effect_source.h"
#include "tools/databuild/g1fx_writer.h"

namespace databuild {

namespace {

// Appends the low 16 bits, low byte first: 0x0102 goes out as 02 01. Higher bits are dropped.
void PutHalf(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFFu));
    out.push_back(static_cast<char>((value >> 8) & 0xFFu));
}

}  // namespace

// The list holds the effect count, a zero half and then one kind per effect, so the file of the
// n-th kind, counted from 0, is item n + 1. Kinds 3 and 7 give the halves 2, 0, 3, 7 and a pack of
// three items.
std::string WriteSceneEffectSet(const std::vector<std::pair<int, std::string>>& effects) {
    std::string list;
    PutHalf(list, static_cast<unsigned>(effects.size()));
    PutHalf(list, 0);
    // Slot 0 is reserved for the list, which is complete only after the loop.
    std::vector<std::string> items(1);
    for (const auto& [kind, file] : effects) {
        PutHalf(list, static_cast<unsigned>(kind));
        items.push_back(file);
    }
    items[0] = list;
    return PackImage(items);
}

bool BuildSceneEffectsEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                            std::string* error) {
    if (args.empty() || args.size() % 2 != 0) {
        *error = "scene_effects <kind> <source> ...";
        return false;
    }
    // Effects are collected here and packed after the loop, so a failure at a later pair leaves
    // *bytes untouched.
    std::vector<std::pair<int, std::string>> effects;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        char* end = nullptr;
        const long kind = std::strtol(args[i].c_str(), &end, 10);
        // An unmoved end means no digits were read, and a leftover character refuses "3x". The
        // range test runs on the long, before the narrowing to int below.
        if (end == args[i].c_str() || *end != '\0' || kind < 0 || kind >= kEffectKindCount) {
            *error = args[i] + ": not an effect kind";
            return false;
        }
        for (const auto& e : effects)
            if (e.first == kind) {
                *error = args[i] + ": the kind is given twice";
                return false;
            }
        std::string source;
        const std::string path = platform::JoinPath(demoFolder, args[i + 1]);
        if (!platform::ReadWholeFile(path, source)) {
            *error = "cannot read " + path;
            return false;
        }
        std::vector<G1fxFile> parsed;
        std::string why;
        // A source that parses but holds no effect is refused too, since front() needs an element;
        // why may then be empty, hence the fallback text.
        if (!ParseEffectSource(source, &parsed, &why) || parsed.empty()) {
            *error = args[i + 1] + ": " + (why.empty() ? std::string("no effect") : why);
            return false;
        }
        std::string file;
        if (!WriteG1fx(parsed.front(), &file)) {
            *error = args[i + 1] + ": cannot write an effect file";
            return false;
        }
        effects.emplace_back(static_cast<int>(kind), std::move(file));
    }
    *bytes = WriteSceneEffectSet(effects);
    return true;
}

}  // namespace databuild
