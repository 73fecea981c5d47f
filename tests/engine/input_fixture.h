// What the keyboard and mouse tests share: a system object over a small block, the headless input
// feed back at its start state, and counted references that release themselves.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/input/input_desc.h"
#include "engine/system/system.h"
#include "platform/headless/input_feed.h"
#include "platform/input.h"

namespace zorel::test {

template <class T>
struct ReleaseRef {
    void operator()(T* object) const { object->Release(); }
};
// One counted reference, dropped when the holder goes.
template <class T>
using Ref = std::unique_ptr<T, ReleaseRef<T>>;

class InputDeviceTest : public ::testing::Test {
protected:
    static constexpr std::size_t kBlockSize = 256 * 1024;

    void SetUp() override {
        platform::HeadlessInput::Reset();
        block_ = static_cast<std::uint8_t*>(std::aligned_alloc(64, kBlockSize));
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kBlockSize, &params);
        ASSERT_NE(system_, nullptr);
    }

    void TearDown() override {
        EXPECT_EQ(InputMemory(), 0) << "a device was not given back";
        if (system_ != nullptr) system_->Release();
        std::free(block_);
        platform::HeadlessInput::Reset();
    }

    // The description the game passes: non-exclusive, foreground.
    vhgl::S_INPUT_DEVICE_DESC Desc() {
        vhgl::S_INPUT_DEVICE_DESC desc;
        desc.input = &input_;
        desc.cooperativeFlags = platform::kCooperativeNonExclusive | platform::kCooperativeForeground;
        return desc;
    }

    // Bytes in use under the input-device category.
    [[nodiscard]] std::int32_t InputMemory() const {
        return system_ != nullptr ? system_->GetCurrentAllocator()->GetTaggedSize(vhgl::kAllocCategoryInput) : 0;
    }

    platform::InputSystem input_;
    vhgl::CDX9System* system_ = nullptr;
    std::uint8_t* block_ = nullptr;
};

}  // namespace zorel::test
