// The stage objects' draw entries (see stage_draw_entry.h).
#include "march/stage_draw_entry.h"

#include <cstdint>
#include <new>

namespace {

// Words of a block of `bytes` bytes, and the pad that aligns the arena's write position for T.
constexpr std::uint32_t StageDrawWords(std::size_t bytes) { return static_cast<std::uint32_t>((bytes + 3) / 4); }

// Takes the next block from the arena and constructs a T in it with its default values. No
// destructor is ever run, so T must not own anything. On failure the arena is left unchanged.
template <class T>
T* TakeStageDrawBlock(vhgl::S_SG_COMMAND_AREA& arena) {
    if (arena.write == nullptr) return nullptr;
    // The gap is worked out in bytes and turned into words: for an 8-byte alignment and an address
    // 4 past a multiple of 8, (8 - 4) % 8 / 4 gives 1. The outer remainder turns a full alignment
    // step into 0 when the position already fits.
    const std::uint32_t pad =
        static_cast<std::uint32_t>((alignof(T) - reinterpret_cast<std::uintptr_t>(arena.write) % alignof(T)) % alignof(T)) / 4;
    const std::uint32_t words = pad + StageDrawWords(sizeof(T));
    // The first test keeps the subtraction from wrapping, and subtracting avoids an overflow in
    // used + words.
    if (arena.used > arena.capacity || words > arena.capacity - arena.used) return nullptr;
    T* block = new (arena.write + pad) T();
    arena.write += words;
    arena.used += words;
    return block;
}

// The model's draw state under the shader record, made and registered when there is none.
SStageModelDrawState* StageModelDrawState(vhgl::S_SG_COMMAND_AREA& arena, SStageShaderRecord& shader,
                                          const SStageDrawModel* model) {
    // States are matched by model address, so meshes without a model share one state. The list
    // links arena blocks, so it must be emptied before the arena is rewound, or this loop would
    // follow overwritten memory.
    for (SStageModelDrawState* s = shader.states; s != nullptr; s = s->next) {
        if (s->model == model) return s;
    }
    SStageModelDrawState* made = TakeStageDrawBlock<SStageModelDrawState>(arena);
    if (made == nullptr) return nullptr;
    made->model = model;
    made->next = shader.states;
    shader.states = made;
    return made;
}

// The entry counted in the buckets of its list, as a coordinator's nodes are.
void CountStageDrawEntry(vhgl::CoordinatorSort& buckets, std::uint32_t list, bool blended, float depth) {
    // Lists past the last counter are all counted in that last one.
    const std::uint32_t counter = list < vhgl::CoordinatorSort::kCounters ? list : vhgl::CoordinatorSort::kCounters - 1;
    ++(blended ? buckets.translucentCounts : buckets.opaqueCounts)[counter];
    if (depth > buckets.depthMax) buckets.depthMax = depth;
    if (depth < buckets.depthMin) buckets.depthMin = depth;
    ++buckets.counted;
}

}  // namespace

SStageDrawEntry* AddStageDrawEntry(SStageDrawListContext& context, const SStageDrawMesh& mesh, std::uint32_t list,
                                   const SStageDrawParameters& parameters, void* user) {
    // Tested before anything is taken. Once the entry is taken there is no other failure return,
    // so a taken entry always ends up linked.
    if (context.arena == nullptr || context.heads == nullptr || list >= context.listCount) return nullptr;
    SStageDrawEntry* entry = TakeStageDrawBlock<SStageDrawEntry>(*context.arena);
    if (entry == nullptr) return nullptr;
    const SStageDrawModel* model = mesh.model;
    entry->sortValue = model != nullptr && model->sortValues != nullptr && mesh.materialSlot < model->sortValueCount
                           ? model->sortValues[mesh.materialSlot]
                           : 0;
    // Both bytes must be exactly 1; a pair of 1 and 0 goes to the opaque pass.
    entry->pass = mesh.blend[0] == 1 && mesh.blend[1] == 1 ? kStageDrawPassBlended : kStageDrawPassOpaque;
    entry->blend = mesh.blend[0];
    entry->state[0] = mesh.state[0];
    entry->state[1] = mesh.state[1];
    entry->kind = parameters.kind;
    entry->subIndex = mesh.subIndex;
    entry->zero = 0;
    // The depth comes from the list index alone: list 3 with a step of 0.25 gives 0.75.
    entry->depth = static_cast<float>(list) * context.depthStep;
    entry->parameters[0] = parameters.values[0];
    entry->parameters[1] = parameters.values[1];
    entry->user = user;
    if (mesh.shader != nullptr && mesh.shader->keepsModelStates) {
        entry->drawState = StageModelDrawState(*context.arena, *mesh.shader, model);
        if (SStageModelDrawState* s = entry->drawState; s != nullptr) {
            if (parameters.kind < kStageDrawKinds && mesh.subIndex < kStageDrawSubIndexes) ++s->counts[parameters.kind][mesh.subIndex];
            ++s->total;
        }
    }
    entry->material = GetStageDrawMaterial(mesh);
    entry->meshPointers[0] = mesh.vertices;
    entry->meshPointers[1] = mesh.subRecord != nullptr ? mesh.subRecord->data : nullptr;
    entry->meshPointers[2] = mesh.indices;
    entry->meshPointers[3] = mesh.declaration;
    // The entry keeps the mesh's address, so the mesh must stay in place for as long as the entry
    // is read.
    entry->mesh = &mesh;
    // Entries are linked at the head, so a list runs from newest to oldest: adding A and then B
    // gives B, A.
    entry->next = context.heads[list];
    context.heads[list] = entry;
    if (context.buckets != nullptr) {
        CountStageDrawEntry(*context.buckets, list, entry->pass == kStageDrawPassBlended, entry->depth);
    }
    return entry;
}
