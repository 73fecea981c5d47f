#include "engine/effect/continuous_emitter.h"

#include <cstring>

namespace vhgl {

void InitEmitterContext(S_CONTINUOUS_EMITTER* c) {
    c->size = sizeof(S_CONTINUOUS_EMITTER);
    c->flags = 25;
    c->time = 0.0f;
    for (float& v : c->variables) v = 1.0f;
    for (int i = 0; i < 8; ++i) c->resetVariables[i] = 1.0f;
    c->resetVariables[11] = 1.0f;
    c->rate = 0.0f;
    c->resetRate = 0.0f;
    c->carry = 0.0f;
    std::memset(&c->childCount, 0, offsetof(S_CONTINUOUS_EMITTER, reserved152) - offsetof(S_CONTINUOUS_EMITTER, childCount));
    c->tail[3] = 0;
}

}  // namespace vhgl
