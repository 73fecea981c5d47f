// What the grass tests share: a headless device, a grass scene over a field of the tests' own (a
// 128 x 128 grid of 200-unit cells, 150 blocks, 1024 blades a block, draw distance 5000, a budget
// of 10485760 bytes, seed base 12345, unlimited blocks and edge blending) or a caller's, and
// cameras. The battle stage's own scene is tested over the stage (tests/stage).
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/device/stream.h"
#include "engine/nature/grass_scene.h"
#include "engine/scene/camera.h"
#include "engine/scene/model_attachment.h"
#include "engine/system/allocator.h"
#include "tests/engine/graphics_device_fixture.h"

namespace zorel::test {

// Rolling hills: the ground height at (x, z).
inline float Hills(float x, float z, std::uintptr_t) { return 300.0f * std::sin(x / 1500.0f) + 200.0f * std::cos(z / 900.0f); }

class GrassTest : public GraphicsDeviceTest {
protected:
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        MakeDevice();
        vhgl::grass::ResetGrassRandom();
    }
    void TearDown() override {
        if (scene_ != nullptr) scene_->Release();
        scene_ = nullptr;
        EXPECT_EQ(system_->GetCurrentAllocator()->GetTaggedSize(vhgl::kAllocCategoryEnvironment), 0);
        GraphicsDeviceTest::TearDown();
    }

    // The field: 128 x 128 cells of 200 units.
    static vhgl::grass::S_GRASS_SCENE_PARAMS FieldParams() {
        vhgl::grass::S_GRASS_SCENE_PARAMS p;
        p.extentX = 100.0f * 256.0f;
        p.extentZ = 100.0f * 256.0f;
        p.unitScale = 0.01f;
        p.rows = 128;
        p.columns = 128;
        p.maxBlocks = 150;
        p.drawDistance = 5000.0f;
        p.memoryBudget = 10485760;
        return p;
    }

    void MakeScene(const vhgl::grass::S_GRASS_SCENE_PARAMS& p, std::uint32_t blades = 1024, bool fieldFlags = true) {
        scene_ = vhgl::grass::CScene::Create(device_, nullptr, p, blades);
        ASSERT_NE(scene_, nullptr);
        if (fieldFlags) {
            scene_->unlimitedBlocks = 1;
            scene_->seedBase = 12345;
            scene_->edgeBlending = 1;
        }
    }

    // One kind of two elements and a kind of one, laid out in bands of 16 columns (kind 0 every
    // fourth band).
    void PlantBands() {
        kindA_ = scene_->AddResource(2, 2);
        kindB_ = scene_->AddResource(2, 2);
        ASSERT_NE(kindA_, 0);
        ASSERT_NE(kindB_, 0);
        vhgl::grass::CGrassResource* a = scene_->GetResource(kindA_);
        ASSERT_NE(a->AddElement({0, 0, 20, 10, 40, 30, 8, 1.5f, 0.5f}), nullptr);
        ASSERT_NE(a->AddElement({0, 1, 10, 5, 60, 20, 4, 1.2f, 0.8f}), nullptr);
        ASSERT_NE(scene_->GetResource(kindB_)->AddElement({1, 0, 30, 10, 30, 10, 6, 0.7f, 1.4f}), nullptr);
        for (std::uint32_t r = 0; r < scene_->rows; ++r) {
            for (std::uint32_t c = 0; c < scene_->columns; ++c) {
                const std::uint32_t band = (c / 16) % 4;
                const std::uint8_t kind = band == 3 ? 0 : band == 1 ? kindB_ : kindA_;
                ASSERT_TRUE(scene_->SetCellKind(r, c, kind));
            }
        }
    }

    static vhgl::S_CAMERA Camera(vhgl::S_VECTOR4 eye, vhgl::S_VECTOR4 target, float farClip = 20000.0f,
                                 float fov = 0.9f) {
        vhgl::CCamera c;
        c.SetLookAt(eye, target, *vhgl::GetUpVector(), 0.0f, fov, 10.0f, farClip, 16.0f / 9.0f, 1.0f);
        return static_cast<const vhgl::S_CAMERA&>(c);
    }

    // The bytes of a block's vertex stream, FNV-1a.
    static std::uint64_t HashBlock(vhgl::grass::CBlock* block) {
        std::uint64_t h = 14695981039346656037ull;
        if (block == nullptr || block->slot == nullptr) return 0;
        const auto* bytes = static_cast<const std::uint8_t*>(block->slot->stream->Lock(0, 0, 0));
        if (bytes == nullptr) return 0;
        for (std::uint32_t i = 0; i < block->bladeCount * vhgl::grass::kBladeBytes; ++i) {
            h = (h ^ bytes[i]) * 1099511628211ull;
        }
        (void)block->slot->stream->Unlock();
        return h;
    }

    vhgl::grass::CScene* scene_ = nullptr;
    std::uint8_t kindA_ = 0;
    std::uint8_t kindB_ = 0;
};

}  // namespace zorel::test
