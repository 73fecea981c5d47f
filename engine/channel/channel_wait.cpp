/*
 * Puts a thread to sleep on a channel's event in slices of kChannelWaitReportMs, looping until the
 * event is signalled and counting each slice that runs out.
 */
#include "engine/channel/channel_wait.h"

#include <atomic>
#include <cstdio>

namespace vhgl {

namespace {
std::atomic<std::uint32_t> g_reported{0};
}

void WaitForChannelEvent(platform::Waitable& event, const char* channel) {
    std::uint32_t waited = 0;
    while (event.Wait(kChannelWaitReportMs) != platform::WaitResult::Signalled) {
        // Whole seconds only: a report interval under 1000 ms would add 0 here.
        waited += kChannelWaitReportMs / 1000;
        g_reported.fetch_add(1, std::memory_order_relaxed);
        std::fprintf(stderr, "%s: still waiting after %u s\n", channel, static_cast<unsigned>(waited));
    }
}

std::uint32_t GetReportedChannelWaitCount() { return g_reported.load(); }

}  // namespace vhgl
