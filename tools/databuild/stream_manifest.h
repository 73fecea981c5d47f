// The demo stream files: a text manifest of synthesised sounds (demo/sounds/streams.txt), each
// written in one of the stream forms the sound library reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct DemoStream {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// The files of a manifest's text; false with a message naming the line on a fault.
[[nodiscard]] bool BuildStreamManifest(const std::string& text, std::vector<DemoStream>& out, std::string* error);

// Reads <demo>/sounds/streams.txt and writes its files to <out>/sound/.
[[nodiscard]] bool BuildDemoStreams(const std::string& demoFolder, const std::string& outFolder, std::string* error);

}  // namespace databuild
