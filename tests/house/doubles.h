// The check against doubles: a stand-in (a `provisional_*` file) may not define a function or a
// class that a real file defines as well, so that no caller reaches a stand-in where the real one
// is built. The scan reads definitions by name, without compiling: free functions by their name,
// methods and nested classes under their class, file-local ones (an anonymous namespace, `static`)
// not at all, and operators with their parameters, since every type has its own.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace house {

// One name that a file defines, with the line its definition starts on.
struct Definition {
    std::string name;  // "Open", "CMap::Open", "CMap", "operator==(const A&,const A&)"
    int line;
};

// The functions, classes, structs, unions and enums that a source text defines at namespace or
// class scope, in the order they appear.
[[nodiscard]] std::vector<Definition> ListDefinitions(std::string_view text);

// Whether a file (relative to the root) is a stand-in.
[[nodiscard]] bool IsStandIn(std::string_view file);

struct DoubleDefinition {
    std::string name;
    std::string standIn;  // file:line of the stand-in's definition
    std::string real;     // file:line of the real one
};

// Every name a stand-in defines that a real file below `root` defines too, sorted by stand-in
// then name. The tests, benches and fuzz programs are not read: their fakes are no real files.
// Throws when the root is no folder.
[[nodiscard]] std::vector<DoubleDefinition> CheckDoubles(const std::filesystem::path& root);

}  // namespace house
