// The archive entries that the demo builder makes from sources of their own form (texts,
// messages, scenario tables and the like): one builder per kind, named in demo/archive.txt as
//   <entry> built <kind> [<argument> ...]
// with the arguments, usually files relative to the demo folder, as the kind reads them.
#pragma once

#include <string>
#include <vector>

namespace databuild {

using DemoEntryBuilder = bool (*)(const std::string& demoFolder, const std::vector<std::string>& args,
                                  std::string* bytes, std::string* error);

struct DemoEntryKind {
    const char* name;
    DemoEntryBuilder build;
};

// The builders by kind.
[[nodiscard]] const std::vector<DemoEntryKind>& DemoEntryKinds();

// Runs the builder of the kind; false (and the reason in *error) for an unknown kind or a
// builder that fails.
[[nodiscard]] bool BuildDemoEntry(const std::string& kind, const std::string& demoFolder,
                                  const std::vector<std::string>& args, std::string* bytes, std::string* error);

}  // namespace databuild
