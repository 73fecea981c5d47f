// The load check of the force fields and particle motion records of a particle block: field
// instances, the fields samplers read, weight trees, samplers, acceleration and torque terms,
// motion controllers and motion operators. Kinds lie in their tables, records and their tables
// inside the block (nested records inside their owner), counts fit, expressions are sound against
// the particle record, and every particle value a kind reads or writes is one the element's layout
// places inside its records, past the pool's bytes.
#pragma once

#include <cstdint>

namespace vhgl {

// The force-field instance at `item` of a block whose layout has passed.
[[nodiscard]] bool CheckFieldInstance(const std::uint8_t* block, std::uint32_t size, std::uint32_t item);

// The motion controller at byte `at` of the block, for particles of `recordSize` bytes laid out by
// the element's attribute offsets (76 words) and elementFlags.
[[nodiscard]] bool CheckMotionController(const std::uint8_t* block, std::uint32_t size, std::int64_t at,
                                         const std::int32_t* offsets, std::uint32_t recordSize,
                                         std::uint32_t elementFlags);

}  // namespace vhgl
