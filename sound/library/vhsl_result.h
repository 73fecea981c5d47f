// The results every entry point of the sound library returns (0 success, negative failure), and
// the COM-style codes the streaming voices use.
#pragma once

#include <cstdint>

#include "platform/audio_format.h"

namespace vhsl {

inline constexpr int kVhslOk = 0;
inline constexpr int kVhslPending = 1;          // a pending command cannot be handed over yet
inline constexpr int kVhslNotInitialised = -1;  // the device core has no mastering voice
inline constexpr int kVhslTaken = -2;           // slot taken, none free, or already initialised
inline constexpr int kVhslAbsent = -3;          // the addressed part does not exist
inline constexpr int kVhslPlatformFailed = -4;  // a platform call failed, or no SSE2
inline constexpr int kVhslBadArgument = -5;
inline constexpr int kVhslStaleHandle = -6;
inline constexpr int kVhslNoFreeVoice = -7;
inline constexpr int kVhslFileAlreadyOpen = -8;
inline constexpr int kVhslFileOpenFailed = -9;
inline constexpr int kVhslFileReadFailed = -10;

// Time parameters are milliseconds up to this.
inline constexpr std::uint32_t kVhslMaxTimeMs = 30000;

using platform::audio::Result;
inline constexpr Result kComNotInitialised = static_cast<Result>(0x800401F0u);
inline constexpr Result kComPointer = platform::audio::kErrorPointer;
inline constexpr Result kComInvalidArgument = platform::audio::kErrorInvalidArgument;
inline constexpr Result kComUnexpected = static_cast<Result>(0x8000FFFFu);
inline constexpr Result kComFail = platform::audio::kErrorFail;

}  // namespace vhsl
