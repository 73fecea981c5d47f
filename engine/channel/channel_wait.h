// The blocking waits of the worker channels. No worker spins: a thread that must wait for room,
// for work or for another thread sleeps on an event. A wait that lasts longer than five seconds
// is reported on stderr, naming the channel, every five seconds until it ends.
#pragma once

#include <cstdint>

#include "platform/sync.h"

namespace vhgl {

// How long a channel wait may last before it is reported, in milliseconds.
inline constexpr std::uint32_t kChannelWaitReportMs = 5000;

// Waits on the event (taking it, for an automatic-reset event) without time-out.
void WaitForChannelEvent(platform::Waitable& event, const char* channel);

// How many waits were reported since the start (tests).
[[nodiscard]] std::uint32_t GetReportedChannelWaitCount();

}  // namespace vhgl
