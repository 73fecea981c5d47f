// A shader with material accessories: CShaderDecorator<T> wraps any shader class T with the chain
// of accessories that its library's records (and the caller's extra records) name. The chain's
// memory lies right after the shader object; the accessories join their parameters to the
// shader's own block and take part in validation, activation, commit and texture binding.
#pragma once

#include <cstdint>

#include "engine/shader/shader.h"
#include "engine/shader/shader_accessory.h"

namespace vhgl {

// The accessories of a file's records: how many, and the bytes their objects take (each rounded
// up to 16). False, with nothing written, when a required record has no creator.
bool MeasureShaderAccessories(const CShaderFile& file, std::uint32_t* count, std::uint32_t* bytes);
// Builds the accessories of the file's records and then of the extra records in `memory`, linked
// in order; records without a creator are skipped. False when a creator fails; *head is the
// chain made so far. True when at least one accessory was made.
bool CreateShaderAccessories(void* memory, const CShaderFile& file, std::uint32_t extraCount,
                             const void* const* extraRecords, CShaderAccessory** head);
// Destroys every accessory from the head (their memory is the shader's).
void DestroyAccessoryChain(CShaderAccessory* head);
// The first accessory named `name` (27-based hash, then the name itself), or null.
[[nodiscard]] CShaderAccessory* FindShaderAccessory(CShaderAccessory* head, const char* name);
// The extra parameter blocks the accessories make, at most four; the number collected. A fifth
// block is given back and ends the collection, and `overflow` (when given) says so.
std::uint32_t CollectAccessoryResources(CShaderAccessory* head, S_SHADER_PARAMETER_BLOCK* list[4],
                                        IMemoryAllocator* allocator, bool* overflow = nullptr);
// Each accessory's declaration node after the one before; the last heads the own block's chain.
[[nodiscard]] const S_PARAMETER_RANGE* ApplyAccessoryChainSizes(CShaderAccessory* head, const S_PARAMETER_RANGE* node);

template <class T>
class CShaderDecorator : public T {
public:
    CShaderDecorator() = default;
    ~CShaderDecorator() override { DestroyAccessoryChain(accessories); }

    bool Activate() override {
        if (!T::Activate()) return false;
        for (CShaderAccessory* a = accessories; a != nullptr; a = a->next) {
            if (!a->OnActivate(*this)) return false;
        }
        return true;
    }
    void Deactivate() override {
        for (CShaderAccessory* a = accessories; a != nullptr; a = a->next) a->OnDeactivate(*this);
        T::Deactivate();
    }
    bool Commit() override {
        if ((this->state & kShaderResolveTechnique) != 0) (void)this->ResolveTechnique();
        this->state |= kShaderDecoratorCommit;
        this->RefreshVariant();
        for (CShaderAccessory* a = accessories; a != nullptr; a = a->next) a->UpdateParameters(*this);
        const bool ok = T::Commit();
        this->state &= ~kShaderDecoratorCommit;
        return ok;
    }
    [[nodiscard]] CShaderAccessory* FindAccessory(const char* name) const override {
        return FindShaderAccessory(accessories, name);
    }
    bool Validate() override {
        if (!T::Validate()) return false;
        for (CShaderAccessory* a = accessories; a != nullptr; a = a->next) {
            if (!a->InitParameters(*this)) return false;
        }
        return true;
    }
    void BindTextures(S_SAMPLER_REGISTERS& table) override {
        T::BindTextures(table);
        for (CShaderAccessory* a = accessories; a != nullptr; a = a->next) a->OnBindTextures(*this);
    }
    void SetTextureParameter(std::uint32_t kind, CDX9TexContext* value, void* texture) override {
        T::SetTextureParameter(kind, value, texture);
        for (CShaderAccessory* a = accessories; a != nullptr; a = a->next) a->SetTexture(kind, value, texture, *this);
    }
    bool SetTechnique(std::uint32_t technique) override { return T::SetTechnique(technique); }

    CShaderAccessory* accessories = nullptr;  // the chain; its memory follows the object
};

}  // namespace vhgl
