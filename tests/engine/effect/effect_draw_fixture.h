// A draw context over a small vertex area and record list, with the camera looking down +z
// (right +x, up +y), for the tests of the primitive emitters and the vertex writers.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/effect/effect_draw_context.h"
#include "engine/effect/effect_primitive.h"

namespace zorel::test {

// Gives a test a draw context whose output lands in plain vectors, so that written vertices and
// records can be read back. Reset builds the context, memory, camera and budget together; a test
// then fills a primitive from Billboard or Quad, draws it, and reads the result through Vertex or
// records_. Calling Reset again in the middle of a test starts the counters from nothing.
class EffectDrawTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(64, 16); }

    // The vectors get their size before their addresses are handed out, since a later assign could
    // move them. With 0 vertices the context gets a null area.
    void Reset(std::uint32_t vertices, std::uint32_t records) {
        context_ = {};
        vhgl::InitDrawContext(&context_);
        vertexArea_.assign(vertices * sizeof(vhgl::S_EFFECT_VERTEX), 0);
        records_.assign(records, vhgl::S_EFFECT_DRAW_RECORD{});
        list_ = {};
        list_.records = records_.data();
        list_.capacity = records;
        SetCamera({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0});
        context_.header.eye = {0, 0, -10, 1};
        vhgl::ResetDrawBudget(&context_, vertexArea_.empty() ? nullptr : vertexArea_.data(),
                              static_cast<std::uint32_t>(vertexArea_.size()), &list_);
    }

    void SetCamera(vhgl::S_VECTOR4 right, vhgl::S_VECTOR4 up, vhgl::S_VECTOR4 forward) {
        context_.header.right = right;
        context_.header.up = up;
        context_.header.forward = forward;
        // The packed axes derive from the three just set, so changing the camera without this step
        // would leave them stale.
        vhgl::EncodeCameraVectors(&context_.header);
    }

    [[nodiscard]] vhgl::S_EFFECT_VERTEX Vertex(std::uint32_t i) const {
        vhgl::S_EFFECT_VERTEX v;
        // Copied out by bytes, because the area is a byte vector.
        std::memcpy(&v, vertexArea_.data() + i * sizeof v, sizeof v);
        return v;
    }

    static vhgl::S_PRIM_BILLBOARD Billboard(std::uint16_t drawType = 0, float width = 2, float height = 4) {
        vhgl::S_PRIM_BILLBOARD b{};
        b.head.kind = 0;
        b.head.drawType = drawType;
        b.head.blendIndex = 1;
        b.head.intensity = 200;
        b.colour = 0x80402010u;
        b.width = width;
        b.height = height;
        b.uv[0] = 0.0f;
        b.uv[1] = 0.0f;
        b.uv[2] = 1.0f;
        b.uv[3] = 1.0f;
        b.centre = {0, 0, 0, 1};
        return b;
    }

    static vhgl::S_PRIM_QUAD Quad(std::uint16_t drawType = 0) {
        vhgl::S_PRIM_QUAD q{};
        q.head.kind = 2;
        q.head.drawType = drawType;
        q.head.blendIndex = 1;
        q.colour = 0xFF808080u;
        q.width = 2;
        q.height = 2;
        q.uv[2] = 1.0f;
        q.uv[3] = 1.0f;
        for (int i = 0; i < 4; ++i) q.placement.m[i][i] = 1.0f;
        return q;
    }

    vhgl::S_EFFECT_DRAW_CONTEXT context_{};
    vhgl::S_EFFECT_RECORD_LIST list_{};
    std::vector<std::uint8_t> vertexArea_;
    std::vector<vhgl::S_EFFECT_DRAW_RECORD> records_;
};

}  // namespace zorel::test
