// What the depth-sort tests and bench share: an allocator that hands out blocks of exactly the
// asked size (so that the address checker sees any write past the sort's buffer) and counts them,
// a shader that logs what the draw asks of it, a model that logs its primitive draws, and a rig
// that builds primitive sets of given keys over a scene.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "engine/scene/depth_sort_buckets.h"
#include "engine/scene/scene.h"
#include "engine/shader/shader.h"
#include "engine/system/allocator.h"

namespace zorel::test {

class ExactBlockAllocator final : public vhgl::IMemoryAllocator {
public:
    ~ExactBlockAllocator() override {
        for (auto& [p, size] : sizes_) ::operator delete(p, std::align_val_t{16});
    }

    bool refuse = false;
    std::uint32_t allocations = 0;
    std::vector<vhgl::S_ALLOC_TAG> tags;
    std::vector<std::int32_t> sizes;

    std::int32_t GetLargestFreeSize() const override { return 0; }
    std::int32_t GetTaggedSize(std::uint32_t) const override { return 0; }
    std::int32_t GetUsedSize() const override { return 0; }
    std::int32_t GetHeapSize() const override { return 0; }
    void* Alloc(std::int32_t size, vhgl::S_ALLOC_TAG tag) override { return AllocAligned(size, 16, tag); }
    void* AllocAligned(std::int32_t size, std::int32_t alignment, vhgl::S_ALLOC_TAG tag) override {
        ++allocations;
        if (refuse || size < 0 || alignment > 16) return nullptr;
        void* p = ::operator new(static_cast<std::size_t>(size == 0 ? 1 : size), std::align_val_t{16});
        sizes_[p] = size;
        tags.push_back(tag);
        sizes.push_back(size);
        return p;
    }
    void* Realloc(void*, std::int32_t, vhgl::S_ALLOC_TAG) override { return nullptr; }
    void* ReallocAligned(void*, std::int32_t, std::int32_t, vhgl::S_ALLOC_TAG) override { return nullptr; }
    void Free(void* pointer) override {
        if (pointer == nullptr) return;
        sizes_.erase(pointer);
        ::operator delete(pointer, std::align_val_t{16});
    }
    std::int32_t GetUsedBlockCount() const override { return static_cast<std::int32_t>(sizes_.size()); }
    std::int32_t GetPeakSize() const override { return 0; }
    void ResetPeakSize() override {}
    std::int32_t GetBlockSize(const void* pointer) const override {
        const auto it = sizes_.find(const_cast<void*>(pointer));
        return it == sizes_.end() ? 0 : it->second;
    }
    bool IsThreadSafe() const override { return false; }
    vhgl::S_ALLOC_TAG* GetBlockTag(const void*) const override { return nullptr; }

private:
    std::map<void*, std::int32_t> sizes_;
};

// A shader that logs begin, end, passes and finishing, and may refuse to begin or a pass.
class LoggingShader final : public vhgl::CShader {
public:
    LoggingShader() = default;
    std::string name;
    std::vector<std::string>* log = nullptr;
    std::uint32_t passes = 1;
    bool refuseBegin = false;
    std::uint32_t refusePassFrom = 0xFFFFFFFFu;

    bool Activate() override {
        Note("begin " + name);
        return !refuseBegin;
    }
    void Deactivate() override { Note("end " + name); }
    [[nodiscard]] std::uint32_t GetPassCount() const override { return passes; }
    bool BeginPass(std::uint32_t pass) override {
        Note("pass " + std::to_string(pass));
        return pass < refusePassFrom;
    }
    void EndPass() override {}
    void EndPasses() override { Note("finish " + name); }

private:
    void Note(const std::string& s) {
        if (log != nullptr) log->push_back(s);
    }
};

// A model whose primitives log their labels ("<model>.<primitive index>") when drawn; with a
// null log it only counts.
struct LoggingModel {
    std::string name;
    std::vector<std::string>* log = nullptr;
    std::uint64_t draws = 0;
    // When set, each draw logs the value too ("<label>@<value>"): a device state to watch.
    const std::uint32_t* watch = nullptr;

    void DrawPrimitive(const vhgl::S_SG_PRIMITIVE& primitive, vhgl::CShader*, const vhgl::DrawEntry&) {
        ++draws;
        if (log == nullptr) return;
        const std::string& label = *static_cast<const std::string*>(primitive.data);
        log->push_back(watch != nullptr ? label + "@" + std::to_string(*watch) : label);
    }
    void LoadBoneMatrices(const vhgl::S_SG_PRIMITIVE&, vhgl::CShader*) {
        if (log != nullptr) log->push_back(name + " bones");
    }
};

using LoggingPrimset = vhgl::S_SG_PRIMSET<LoggingModel, vhgl::S_SG_PRIMSET_DRAW_STATE>;

// Primitive sets over logging models, a node arena and a scene whose shader table holds one
// logging shader per key (a key's shader is named "s<key>").
class DepthSortRig {
    using CShaderPtr = vhgl::CShader*;

public:
    explicit DepthSortRig(std::size_t arenaBytes = 64 * 1024) : arenaBlock_(arenaBytes) {
        arena.begin = arenaBlock_.data();
        arena.capacity = arenaBlock_.size();
        scene = vhgl::CreateScene(nullptr, &allocator);
        for (std::uint32_t k = 0; k < kShaders; ++k) {
            shaders[k].name = "s" + std::to_string(k);
            shaders[k].log = &log;
            if (scene != nullptr) scene->drawShaders[k] = &shaders[k];
        }
        context.scene = scene;
    }
    ~DepthSortRig() {
        if (scene == nullptr) return;
        // The shaders are the rig's own: the scene must not release them.
        for (CShaderPtr& s : scene->drawShaders) s = nullptr;
        (void)scene->Release();
    }
    DepthSortRig(const DepthSortRig&) = delete;
    DepthSortRig& operator=(const DepthSortRig&) = delete;

    // A set named name whose group (0, subgroup) holds primitives of the opaque keys, then of
    // the translucent keys; primitive i draws as "<name>.<i>".
    LoggingPrimset& MakeSet(const std::string& name, const std::vector<std::int16_t>& opaqueKeys,
                            const std::vector<std::int16_t>& translucentKeys, std::uint8_t subgroup = 0,
                            bool logDraws = true) {
        LoggingModel& model = models_.emplace_back();
        model.name = name;
        model.log = logDraws ? &log : nullptr;
        std::vector<vhgl::S_SG_PRIMITIVE>& prims = primitives_.emplace_back();
        for (std::int16_t k : opaqueKeys) prims.push_back({k, vhgl::kPrimitivePlain, 0, nullptr});
        for (std::int16_t k : translucentKeys) prims.push_back({k, vhgl::kPrimitivePlain, 0, nullptr});
        for (std::size_t i = 0; i < prims.size(); ++i) {
            prims[i].data = &labels_.emplace_back(name + "." + std::to_string(i));
        }
        LoggingPrimset& set = sets_.emplace_back();
        set.SetModel(&model);
        set.index = subgroup;
        auto& group = set.groups[0][subgroup % vhgl::kPrimSubgroupCount];
        group.opaque = static_cast<std::uint16_t>(opaqueKeys.size());
        group.translucent = static_cast<std::uint16_t>(translucentKeys.size());
        group.primitives = prims.data();
        return set;
    }

    // Primitive i of the set's group (0, 0), to change its kind or cull mode.
    static vhgl::S_SG_PRIMITIVE& Primitive(LoggingPrimset& set, std::size_t i) {
        return const_cast<vhgl::S_SG_PRIMITIVE&>(set.groups[0][0].primitives[i]);
    }

    // What the draw logged of the primitives alone (their labels hold a dot).
    [[nodiscard]] std::vector<std::string> Draws() const {
        std::vector<std::string> out;
        for (const std::string& s : log) {
            if (s.find('.') != std::string::npos) out.push_back(s);
        }
        return out;
    }

    // The labels of the pairs' primitives, "/none" added for a pair without an entry.
    static std::vector<std::string> Names(const vhgl::DrawPair* pairs, std::uint32_t count) {
        std::vector<std::string> out;
        for (std::uint32_t i = 0; i < count; ++i) {
            const vhgl::DrawPair& p = pairs[i];
            std::string label = p.primitive != nullptr ? *static_cast<const std::string*>(p.primitive->data) : "?";
            out.push_back(p.entry == nullptr ? label + "/none" : label);
        }
        return out;
    }

    static constexpr std::uint32_t kShaders = 8;
    ExactBlockAllocator allocator;
    vhgl::S_SG_NODE_ARENA arena;
    vhgl::CScene* scene = nullptr;
    LoggingShader shaders[kShaders];
    std::vector<std::string> log;
    vhgl::S_SG_DRAW_CONTEXT context;

private:
    std::vector<std::uint8_t> arenaBlock_;
    std::deque<std::string> labels_;
    std::deque<LoggingModel> models_;
    std::deque<std::vector<vhgl::S_SG_PRIMITIVE>> primitives_;
    std::deque<LoggingPrimset> sets_;
};

}  // namespace zorel::test
