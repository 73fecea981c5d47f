// One entry of the officer portrait cache (its texture groups and faces): an id and the four
// reference-counted resources the entry holds. The cache is filled by background jobs, so an
// entry gives each reference back through the resource's own release, which takes the global
// resource lock for the thread-safe kind.
#pragma once

#include <array>
#include <cstdint>

namespace vhgl {
class CResource;
}

struct PortraitCacheEntry {
    // The id becomes -1; the fourth reference, then the other three first to last, are released
    // and emptied.
    void Clear();

    std::int32_t id = -1;
    std::int32_t spare = 0;
    std::array<vhgl::CResource*, 3> resources{};
    vhgl::CResource* fourth = nullptr;
};
