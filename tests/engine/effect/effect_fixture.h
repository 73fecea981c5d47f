// One arena for every effect test: the graphics library's system object over a single block, so
// that its default allocator serves the effects, their pages and the block pool, and every
// self-relative offset between them fits in 32 bits. Teardown puts the effects' process-wide
// state back as a fresh process has it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/effect/effect_expression.h"
#include "engine/effect/effect_random.h"
#include "engine/system/system.h"

namespace zorel::test {

class EffectArenaTest : public ::testing::Test {
protected:
    static constexpr std::size_t kArenaSize = 16u << 20;

    void SetUp() override {
        block_ = static_cast<std::uint8_t*>(std::aligned_alloc(64, kArenaSize));
        ASSERT_NE(block_, nullptr);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kArenaSize, &params);
        ASSERT_NE(system_, nullptr);
        vhgl::ResetEffectRandom();
        vhgl::test_hooks::ResetExpressionRegisters();
        usedBlocks_ = Arena()->GetUsedBlockCount();
    }

    void TearDown() override {
        vhgl::ResetEffectRandom();
        vhgl::test_hooks::ResetExpressionRegisters();
        if (system_ != nullptr) {
            EXPECT_EQ(Arena()->GetUsedBlockCount(), usedBlocks_) << "memory left in the arena";
            system_->Release();
        }
        std::free(block_);
    }

    [[nodiscard]] vhgl::IMemoryAllocator* Arena() const { return system_->GetCurrentAllocator(); }

    std::uint8_t* block_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
    std::int32_t usedBlocks_ = 0;
};

}  // namespace zorel::test
