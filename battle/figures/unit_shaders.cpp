// The figures' shaders of the cloth draw section (see figure_draw.h): the pack of entry 251, the
// one-on-one scenes' shader files, the sprites' replace colour and the highlight's rim colour.
#include <cstring>

#include "app/archive_pack.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "battle/figures/billboard_shader.h"
#include "battle/figures/figure_draw.h"
#include "engine/device/graphics_device.h"
#include "engine/io/input_stream.h"
#include "engine/scene/scene.h"
#include "engine/shader/decorated_shader_make.h"
#include "engine/shader/parameter_block.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/standard_shader.h"
#include "engine/system/system.h"
#include "render/view_set.h"

namespace {

// The one parameter the billboard shader declares for itself, a float4 flagged for both stages.
// LoadUnitShadersFrom looks it up and SetReplaceColour sets it under the same string, so the name
// has to change in all three places at once.
const vhgl::S_PARAMETER_DESC kReplaceColourParameters[1] = {
    {"vReplaceColor", vhgl::kParameterVertexStage | vhgl::kParameterPixelStage, vhgl::kParameterFloat4, 0},
};
const vhgl::S_PARAMETER_RANGE kReplaceColourDeclaration{nullptr, 0, 1, kReplaceColourParameters};

}  // namespace

// Stands outside the unnamed namespace because a specialisation must belong to the template's own
// namespace. It also has to come before MakeUnitShader is instantiated with
// CBillboardStandardShader further down. The returned pointer stays valid because the declaration
// is a constant of static lifetime.
template <>
struct vhgl::SDecoratedDeclarations<CBillboardStandardShader> {
    static const S_PARAMETER_RANGE* Get() { return &kReplaceColourDeclaration; }
};

namespace {

// A shader of class T over the library bytes, made for the graphics device with the library's
// default allocator; null without a device or for bytes that are no library it can use.
template <class T>
vhgl::CShader* MakeUnitShader(const void* bytes, std::uint32_t size) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    vhgl::IMemoryAllocator* allocator = vhgl::GetDefaultAllocator();
    // Everything is tested before the stream is opened, so a missing archive item (null bytes) or
    // one under four bytes ends here with null and nothing to undo.
    if (device == nullptr || allocator == nullptr || bytes == nullptr || size < 4) return nullptr;
    vhgl::CByteArrayInputStream stream;
    if (!stream.Open(bytes, 0, size)) return nullptr;
    vhgl::CShaderFile* file = vhgl::CreateShaderFile(&stream, allocator, allocator);
    // The stream reads straight from the caller's bytes and is let go as soon as the file object
    // exists. Callers free those bytes right after this function returns.
    stream.Reset();
    // The maker takes over the file's reference.
    return file != nullptr ? vhgl::CreateDecoratedShader<T>(device, file, allocator) : nullptr;
}

// The shader into the technique table under the key: its slot, or 64 when the table is full
// (the shader is then dropped: nobody could give its slot back).
std::int32_t RegisterUnitShader(std::int32_t key, vhgl::CShader* shader) {
    // On success no Release follows: the reference from the shader's creation now belongs to the
    // table, and ReleaseSlots gives it up through RemoveTechniqueShader.
    const std::uint32_t slot = AddTechniqueShader(key, shader);
    if (slot >= kTechniqueSlots) {
        (void)shader->Release();
        return kNoUnitShaderSlot;
    }
    return static_cast<std::int32_t>(slot);
}

template <std::size_t N>
void ReleaseSlots(std::array<std::int32_t, N>& slots) {
    // Each slot is set back to kNoUnitShaderSlot, so a second release finds nothing to remove and
    // a later load fills the slot again.
    for (std::int32_t& slot : slots) {
        // The scene's override cleared and the table's reference, ours, dropped.
        if (slot >= 0 && slot < static_cast<std::int32_t>(kTechniqueSlots)) RemoveTechniqueShader(static_cast<std::uint32_t>(slot));
        slot = kNoUnitShaderSlot;
    }
}

}  // namespace

CBillboardStandardShader::~CBillboardStandardShader() = default;

vhgl::CShader* CreateBillboardShader(const void* bytes, std::uint32_t size) {
    return MakeUnitShader<CBillboardStandardShader>(bytes, size);
}

bool CClothDrawSection::LoadUnitShaderPack() {
    std::uint32_t size = 0;
    void* bytes = LoadArchiveData(kUnitShaderPackEntry, &size);
    // The answer tells only whether the entry could be read; how many shaders came out of it is
    // not reported.
    if (bytes == nullptr) return false;
    (void)LoadUnitShadersFrom(bytes, size);
    GameHeapFree(bytes);
    return true;
}

bool CClothDrawSection::LoadUnitShadersFrom(const void* bytes, std::uint32_t size) {
    CArchivePack pack;
    // The bytes stay the caller's: LoadUnitShaderPack frees them after this returns. The
    // const_cast only serves Adopt's parameter type.
    if (!pack.Adopt(const_cast<void*>(bytes), size, nullptr, false)) return false;
    for (int item = 0; item < kUnitShaderCount; ++item) {
        std::int32_t& slot = packSlots_[static_cast<std::size_t>(item)];
        // A slot already filled, by an earlier call or by AdoptUnitShaderSlot, is kept. Calling
        // again therefore retries just the items that are still empty, without registering a
        // shader twice.
        if (slot != kNoUnitShaderSlot) continue;
        const auto k = static_cast<std::uint32_t>(item);
        const bool replace = item == kUnitReplaceColourItem;
        vhgl::CShader* shader = replace ? CreateBillboardShader(pack.GetItem(k), pack.GetItemSize(k))
                                        : MakeUnitShader<vhgl::CStandardShader>(pack.GetItem(k), pack.GetItemSize(k));
        // One unusable item does not stop the others: its slot stays empty and the call still
        // answers true.
        if (shader == nullptr) continue;
        slot = RegisterUnitShader(item, shader);
        // The slot is tested before the pointer is kept, because RegisterUnitShader has released
        // the shader when the table was full. replaceShader_ holds no reference of its own and
        // lives as long as the table's entry.
        if (replace && slot != kNoUnitShaderSlot) {
            replaceShader_ = shader;
            const vhgl::S_SHADER_PARAMETER_BLOCK* own = shader->GetOwnBlock();
            // Without an own block the index becomes -1, which SetReplaceColour takes as nothing
            // to set.
            replaceConstant_ = own != nullptr ? vhgl::FindParameter(own->declarations, "vReplaceColor") : -1;
        }
    }
    return true;
}

void CClothDrawSection::ReleaseUnitShaders() {
    // Removing the slots drops the reference that replaceShader_ relies on, so the pointer and its
    // parameter index are cleared in the same call.
    ReleaseSlots(packSlots_);
    replaceShader_ = nullptr;
    replaceConstant_ = -1;
}

// An adopted slot counts as loaded: LoadUnitShadersFrom passes over the item, and
// ReleaseUnitShaders removes it from the technique table like one made here. Ownership of the
// table entry therefore comes with it.
void CClothDrawSection::AdoptUnitShaderSlot(int item, std::int32_t slot) {
    if (item >= 0 && item < kUnitShaderCount) packSlots_[static_cast<std::size_t>(item)] = slot;
}

bool CClothDrawSection::LoadOneOnOneShaders() {
    // Each file is an archive entry of its own, unlike the pack. The first entry that cannot be
    // read or made into a shader ends the loop with false; slots filled before it stay, and a
    // later call resumes at the empty ones.
    for (int file = 0; file < kOneOnOneShaderCount; ++file) {
        std::int32_t& slot = oneOnOneSlots_[static_cast<std::size_t>(file)];
        if (slot != kNoUnitShaderSlot) continue;
        std::uint32_t size = 0;
        void* bytes = LoadArchiveData(kOneOnOneShaderFirstEntry + file, &size);
        if (bytes == nullptr) return false;
        vhgl::CShader* shader = MakeUnitShader<vhgl::CStandardShader>(bytes, size);
        GameHeapFree(bytes);
        if (shader == nullptr) return false;
        slot = RegisterUnitShader(kOneOnOneShaderFirstKey + file, shader);
    }
    return true;
}

void CClothDrawSection::ReleaseOneOnOneShaders() { ReleaseSlots(oneOnOneSlots_); }

std::int32_t CClothDrawSection::UnitShaderSlot(int item) const {
    // An item out of range gets the same answer as one not loaded, so callers need a single test.
    return item >= 0 && item < kUnitShaderCount ? packSlots_[static_cast<std::size_t>(item)] : kNoUnitShaderSlot;
}

std::int32_t CClothDrawSection::OneOnOneShaderSlot(int file) const {
    return file >= 0 && file < kOneOnOneShaderCount ? oneOnOneSlots_[static_cast<std::size_t>(file)] : kNoUnitShaderSlot;
}

void CClothDrawSection::SetReplaceColour(int side) {
    // Does nothing until the billboard shader is registered and its parameter found. Side 0 gives
    // blue, every other value red.
    if (replaceShader_ == nullptr || replaceConstant_ < 0) return;
    static constexpr float kBlue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    static constexpr float kRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    (void)replaceShader_->SetUserParameter(replaceConstant_, vhgl::kParameterFloat4, 1, side == 0 ? kBlue : kRed,
                                           "vReplaceColor");
}

void CClothDrawSection::ApplyRimColour(vhgl::CShader& shader, const CUnitMainModelObject& object, int buffer) const {
    // A shader without the "Rim" accessory is left alone, and so is one whose object has no rim
    // slot: cRim then keeps the value it had.
    if (shader.FindAccessory("Rim") == nullptr) return;
    // The index is brought into the array's range: a negative buffer reads slot 0, and a buffer
    // equal to kClothDisplayBuffers wraps round to 0. RimColour is given the buffer unwrapped.
    const std::uint16_t entry = object.rimSlots[static_cast<std::size_t>(buffer < 0 ? 0 : buffer % kClothDisplayBuffers)];
    if (entry == kNoRimSlot) return;
    const float* colour = RimColour(buffer, entry);
    if (colour != nullptr) (void)shader.SetParameterByName("cRim", vhgl::kParameterFloat4, 1, colour);
}

// Differs from ApplyRimColour in the case without a colour: here cRim is written as zero, so a
// colour set for an earlier object does not carry over to this one.
void CClothDrawSection::DrawRimColour(vhgl::CShader& shader, const CUnitMainModelObject& object, int buffer) const {
    if (shader.FindAccessory("Rim") == nullptr) return;
    const std::uint16_t entry = object.rimSlots[static_cast<std::size_t>(buffer < 0 ? 0 : buffer % kClothDisplayBuffers)];
    if (entry != kNoRimSlot && RimColour(buffer, entry) != nullptr) {
        ApplyRimColour(shader, object, buffer);
        return;
    }
    constexpr float kNoRim[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    (void)shader.SetParameterByName("cRim", vhgl::kParameterFloat4, 1, kNoRim);
}

void CClothDrawSection::BindUnitShaders(vhgl::CScene& scene) const {
    const TechniqueShaderTable& table = GetTechniqueShaderTable();
    // Passes over empty slots and table entries without a shader or a technique index. The index
    // is tested as signed first, since the cast would turn -1 into a huge technique number.
    auto bind = [&](std::int32_t slot) {
        if (slot < 0 || slot >= static_cast<std::int32_t>(kTechniqueSlots)) return;
        const auto at = static_cast<std::size_t>(slot);
        if (table.shader[at] != nullptr && table.techniqueIndex[at] >= 0)
            scene.SetPassShader(static_cast<std::uint32_t>(table.techniqueIndex[at]), table.shader[at]);
    };
    // The pack goes first, so if a one-on-one shader names the same technique, its call to the
    // scene comes last.
    for (std::int32_t slot : packSlots_) bind(slot);
    for (std::int32_t slot : oneOnOneSlots_) bind(slot);
}
