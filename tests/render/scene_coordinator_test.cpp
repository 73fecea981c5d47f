// The scene coordinators' runs as the engine's depth sort orders them: by key (a primitive's
// technique) first, the opaque run up the buckets and the translucent run down them, a model's
// opaque and translucent draw items each in its own run, and the unit figures' bodies handing
// their items while a sprite quad is drawn whole.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "battle/figures/unit_main_model.h"
#include "engine/scene/model_data.h"
#include "engine/system/allocator.h"
#include "render/scene_coordinator.h"
#include "stage/objects/stage_model_object.h"

namespace zorel::test {
namespace {

// A coordinator of models of type T over a command area of its own.
template <class T>
class CAreaCoordinator : public vhgl::CSceneCoordinatorTemplate<vhgl::S_SG_PRIMSET<T, vhgl::S_SG_PRIMSET_DRAW_STATE>> {
public:
    CAreaCoordinator() { this->commands_ = &area_; }
    void Restart() {
        area_ = {words_.data(), words_.data(), 0, static_cast<std::uint32_t>(words_.size())};
        vhgl::CoordinatorSort::Reset(*this);
    }

private:
    vhgl::S_SG_COMMAND_AREA area_;
    alignas(16) std::array<std::uint32_t, 1024> words_{};
};

using CTestCoordinator = CAreaCoordinator<CStageModelObject>;

// A model of one mesh group: `opaque` first bindings, then translucent second ones, each drawn
// by the technique given.
template <class T = CStageModelObject>
struct SItemModel {
    SItemModel(std::vector<std::int16_t> opaque, std::vector<std::int16_t> translucent) {
        for (const std::int16_t t : opaque) bindings.push_back(Binding(t));
        for (const std::int16_t t : translucent) bindings.push_back(Binding(t));
        group.bindingCountA = static_cast<std::uint32_t>(opaque.size());
        group.bindingCountB = static_cast<std::uint32_t>(translucent.size());
        group.bindings = bindings.data();
        table = {1, {1, 0}, {0, 1}, &group};
        data.meshGroups = &table;
        object.attach.first.modelData = &data;
    }
    ~SItemModel() { object.attach.first.modelData = nullptr; }
    SItemModel(const SItemModel&) = delete;
    SItemModel& operator=(const SItemModel&) = delete;

    static vhgl::S_MATERIAL_BINDING Binding(std::int16_t technique) {
        vhgl::S_MATERIAL_BINDING b{};
        b.shaderIndex = technique;
        return b;
    }

    std::vector<vhgl::S_MATERIAL_BINDING> bindings;
    vhgl::S_MESH_GROUP group{};
    vhgl::S_MESH_GROUP_TABLE table{};
    vhgl::CModelData data;
    T object;
};

class SceneCoordinatorTest : public ::testing::Test {
protected:
    static constexpr std::size_t kHeapBytes = 1 << 20;

    void SetUp() override {
        block_ = std::aligned_alloc(64, kHeapBytes);
        ASSERT_NE(block_, nullptr);
        ASSERT_TRUE(heap_.InitHeap(block_, kHeapBytes, 4, 4, 16));
        ASSERT_TRUE(coordinator_.Setup(&heap_, 256, 64, 16));
        coordinator_.Restart();
    }
    void TearDown() override {
        coordinator_.ReleaseBuffers();
        heap_.DetachHeap();
        std::free(block_);
    }

    // The runs as (model, item) places.
    struct SPlace {
        const void* model;
        const void* item;
        bool operator==(const SPlace&) const = default;
    };
    static std::vector<SPlace> Places(const vhgl::S_SG_DRAW_ITEM* run, std::uint32_t count) {
        std::vector<SPlace> places;
        for (std::uint32_t i = 0; i < count; ++i) {
            places.push_back({run[i].node->primitive, run[i].primitive != nullptr ? run[i].primitive->data : nullptr});
        }
        return places;
    }
    std::vector<SPlace> Opaque() const { return Places(coordinator_.OpaqueRun(), coordinator_.OpaqueCount()); }
    std::vector<SPlace> Translucent() const {
        return Places(coordinator_.TranslucentRun(), coordinator_.TranslucentCount());
    }

    void* block_ = nullptr;
    vhgl::CMemoryAllocator heap_;
    CTestCoordinator coordinator_;
};

TEST_F(SceneCoordinatorTest, NodesGoUpTheBucketsWhenOpaqueAndDownThemWhenTranslucent) {
    // Two models in bucket 5 and one in bucket 9, all of one technique: the opaque run takes the
    // later-added of bucket 5 first; the translucent run starts at bucket 9 and takes the
    // earlier-added of bucket 5 before the later one.
    SItemModel<> first({0}, {});
    SItemModel<> second({0}, {});
    SItemModel<> far({0}, {});
    for (const std::uint32_t mode : {vhgl::kDrawNodeOpaque, vhgl::kDrawNodeTranslucent}) {
        SCOPED_TRACE(mode);
        coordinator_.Restart();
        ASSERT_TRUE(coordinator_.AddPrimitive(&first.object, 5, mode, nullptr));
        ASSERT_TRUE(coordinator_.AddPrimitive(&far.object, 9, mode, nullptr));
        ASSERT_TRUE(coordinator_.AddPrimitive(&second.object, 5, mode, nullptr));
        vhgl::CoordinatorSort::Sort(coordinator_);
        const std::vector<SPlace> up = {{&second.object, &second.bindings[0]},
                                        {&first.object, &first.bindings[0]},
                                        {&far.object, &far.bindings[0]}};
        const std::vector<SPlace> down = {{&far.object, &far.bindings[0]},
                                          {&first.object, &first.bindings[0]},
                                          {&second.object, &second.bindings[0]}};
        if (mode == vhgl::kDrawNodeOpaque) {
            EXPECT_EQ(Opaque(), up);
            EXPECT_TRUE(Translucent().empty());
        } else {
            EXPECT_TRUE(Opaque().empty());
            EXPECT_EQ(Translucent(), down);
        }
        EXPECT_EQ(coordinator_.DepthSort().EntriesUsed(), 3u) << "one draw entry a node";
    }
}

TEST_F(SceneCoordinatorTest, AnItemsTechniqueOrdersBeforeItsBucket) {
    SItemModel<> near({1}, {});
    SItemModel<> far({0}, {});
    ASSERT_TRUE(coordinator_.AddPrimitive(&near.object, 0, vhgl::kDrawNodeOpaque, nullptr));
    ASSERT_TRUE(coordinator_.AddPrimitive(&far.object, 255, vhgl::kDrawNodeOpaque, nullptr));
    vhgl::CoordinatorSort::Sort(coordinator_);
    const std::vector<SPlace> expected = {{&far.object, &far.bindings[0]}, {&near.object, &near.bindings[0]}};
    EXPECT_EQ(Opaque(), expected);
}

TEST_F(SceneCoordinatorTest, AModelsOpaqueAndTranslucentItemsEachGoToTheirRun) {
    // Two opaque items and one translucent one. An opaque node splits them between the runs;
    // a translucent node puts them all in the translucent run; either way each keeps its order.
    SItemModel<> model({3, 4}, {5});
    const std::vector<SPlace> opaqueItems = {{&model.object, &model.bindings[0]}, {&model.object, &model.bindings[1]}};
    const std::vector<SPlace> translucentItem = {{&model.object, &model.bindings[2]}};
    ASSERT_TRUE(coordinator_.AddPrimitive(&model.object, 7, vhgl::kDrawNodeOpaque, nullptr));
    vhgl::CoordinatorSort::Sort(coordinator_);
    EXPECT_EQ(Opaque(), opaqueItems);
    EXPECT_EQ(Translucent(), translucentItem);

    coordinator_.Restart();
    ASSERT_TRUE(coordinator_.AddPrimitive(&model.object, 7, vhgl::kDrawNodeTranslucent, nullptr));
    vhgl::CoordinatorSort::Sort(coordinator_);
    EXPECT_TRUE(Opaque().empty());
    const std::vector<SPlace> all = {opaqueItems[0], opaqueItems[1], translucentItem[0]};
    EXPECT_EQ(Translucent(), all);
}

TEST_F(SceneCoordinatorTest, AModelWithoutItsPrimitivesIsOneWholePlace) {
    CStageModelObject bare;
    ASSERT_TRUE(coordinator_.AddPrimitive(&bare, 3, vhgl::kDrawNodeOpaque, nullptr));
    vhgl::CoordinatorSort::Sort(coordinator_);
    const std::vector<SPlace> whole = {{&bare, nullptr}};
    EXPECT_EQ(Opaque(), whole);
}

TEST(SceneCoordinatorFigures, AFiguresBodyHandsItsItemsAndASpriteQuadIsDrawnWhole) {
    constexpr std::size_t kHeapBytes = 1 << 20;
    void* block = std::aligned_alloc(64, kHeapBytes);
    ASSERT_NE(block, nullptr);
    vhgl::CMemoryAllocator heap;
    ASSERT_TRUE(heap.InitHeap(block, kHeapBytes, 4, 4, 16));
    {
        CAreaCoordinator<CUnitMainModelObject> coordinator;
        ASSERT_TRUE(coordinator.Setup(&heap, 128, 64, 16));
        coordinator.Restart();
        SItemModel<CUnitMainModelObject> body({2}, {6});
        SItemModel<CUnitMainModelObject> sprite({16}, {});
        sprite.object.spriteQuad = true;
        ASSERT_TRUE(coordinator.AddPrimitive(&body.object, 4, vhgl::kDrawNodeOpaque, nullptr));
        ASSERT_TRUE(coordinator.AddPrimitive(&sprite.object, 4, vhgl::kDrawNodeOpaque, nullptr));
        vhgl::CoordinatorSort::Sort(coordinator);
        ASSERT_EQ(coordinator.OpaqueCount(), 2u);
        EXPECT_EQ(coordinator.OpaqueRun()[0].node->primitive, &sprite.object) << "drawn whole, under key 0";
        EXPECT_EQ(coordinator.OpaqueRun()[0].primitive->data, nullptr);
        EXPECT_EQ(coordinator.OpaqueRun()[1].primitive->data, &body.bindings[0]);
        ASSERT_EQ(coordinator.TranslucentCount(), 1u);
        EXPECT_EQ(coordinator.TranslucentRun()[0].primitive->data, &body.bindings[1]);
        coordinator.ReleaseBuffers();
    }
    heap.DetachHeap();
    std::free(block);
}

}  // namespace
}  // namespace zorel::test
