// A picture cache's pack as its cache reads it, for the picture-pack targets: every item of the
// entry's index (up to eight) read into a request buffer of the cache's size, inflated within it
// and uploaded into a slot texture of the cache's size. Nothing may be read, inflated or uploaded
// beyond a buffer, and a refused picture leaves nothing behind.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zorel::fuzz {

// The process: an archive folder of its own and the graphics device.
void SetUpPicturePackTarget();
// One input as the pack of the entry.
int RunPicturePack(int entry, std::uint32_t bufferBytes, std::uint32_t width, std::uint32_t height,
                   const std::uint8_t* data, std::size_t size);

}  // namespace zorel::fuzz
