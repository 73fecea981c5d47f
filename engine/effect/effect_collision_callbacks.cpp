/*
 * Keeps the two callback objects in static storage and constructs them with placement new, so they
 * live from the Build call to the Destroy call and the getters give null outside that span.
 */
#include "engine/effect/effect_collision_callbacks.h"

#include <new>

namespace vhgl {

namespace {
alignas(EffectCollisionInputCallback) unsigned char g_inputStorage[sizeof(EffectCollisionInputCallback)];
alignas(EffectCollisionPairCallback) unsigned char g_pairStorage[sizeof(EffectCollisionPairCallback)];
EffectCollisionInputCallback* g_input = nullptr;
EffectCollisionPairCallback* g_pair = nullptr;
}  // namespace

void BuildEffectCollisionCallbacks() {
    if (g_input == nullptr) g_input = new (g_inputStorage) EffectCollisionInputCallback();
    if (g_pair == nullptr) g_pair = new (g_pairStorage) EffectCollisionPairCallback();
}

void DestroyEffectCollisionCallbacks() {
    // Destroyed in the reverse order of building. Clearing the pointers afterwards lets a later
    // Build construct both again.
    if (g_pair != nullptr) g_pair->~EffectCollisionPairCallback();
    if (g_input != nullptr) g_input->~EffectCollisionInputCallback();
    g_pair = nullptr;
    g_input = nullptr;
}

EffectCollisionInputCallback* GetEffectCollisionInputCallback() { return g_input; }
EffectCollisionPairCallback* GetEffectCollisionPairCallback() { return g_pair; }

}  // namespace vhgl
