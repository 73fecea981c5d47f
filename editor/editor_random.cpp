/*
 * Keeps the editor's one generator and seeds it from the platform's performance counter.
 */
#include "editor/editor_random.h"

#include "platform/clock.h"

CEditorRandom& GetEditorRandom() {
    static CEditorRandom random;
    return random;
}

void SeedEditorRandomFromCounter() { GetEditorRandom().Seed(static_cast<std::uint32_t>(platform::PerformanceCounter())); }
