// A test's own shader (on its stack, or one it keeps) handed to the technique table. The table owns
// the reference that comes with a shader and drops it when the slot is given back, so one is added
// first: the shader stays its owner's after the table let it go.
#pragma once

#include <cstdint>

#include "engine/shader/shader.h"
#include "render/view_set.h"

namespace zorel::test {

// The slot as the stage keeps it (64 when the table is full; the reference is taken back then).
inline std::int32_t LendTechniqueShader(std::int32_t technique, vhgl::CShader& shader) {
    (void)shader.AddRef();
    const std::uint32_t slot = AddTechniqueShader(technique, &shader);
    if (slot == kNoTechniqueSlot) (void)shader.Release();
    return static_cast<std::int32_t>(slot);
}

// Every slot of the table given back when it goes. Declared after the shaders a test lends, it
// goes before them, also when the test stops early.
struct TechniqueTableRelease {
    TechniqueTableRelease() = default;
    TechniqueTableRelease(const TechniqueTableRelease&) = delete;
    TechniqueTableRelease& operator=(const TechniqueTableRelease&) = delete;
    ~TechniqueTableRelease() { ReleaseTechniqueShaders(); }
};

}  // namespace zorel::test
