// A scripted run of the three drawing kinds: particles placed over the first two seconds, stepped
// 120 frames at 1/30 s with size and alpha operators and a frame animation, culled every frame by
// a fixed camera. The live and registered counts and a digest of every live particle's fields,
// frame by frame, must match the golden file; a mismatch writes the new run beside it for review.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/effect_draw_list.h"
#include "engine/system/matrix.h"
#include "tests/engine/effect/element_fixture.h"
#include "tests/support/demo_folder.h"

namespace {

using vhgl::S_EFFECT_ELEMENT;
using zorel::test::ElementTest;

struct Counter final : vhgl::IEffectEngine {
    // The draw list itself does not matter to the run, so a registration is just counted; the
    // golden line holds the number for one frame.
    void Register(const void*, float, std::uintptr_t) override { ++count; }
    int count = 0;
};

// Size from 1 to 3 and alpha from 1 to 0 over the life, the alpha byte from the alpha float.
std::vector<std::string> Operators(std::int32_t age, std::int32_t life, std::int32_t alphaFloat) {
    using databuild::AnimatorBytes;
    using databuild::AnimatorOperator;
    // The offsets of age, life and alpha float are arguments because the quad layout keeps them
    // elsewhere than the billboards do. The size field at 0x34 and the alpha byte at 0x33 are at
    // the same place in all three kinds.
    return {
        AnimatorOperator(1, 0x34, age, life, 0, 0.0f, AnimatorBytes(0, {0.0f, 1.0f, 1.0f, 2.0f})),
        databuild::WrapperOperator(8, 0x33, AnimatorOperator(1, alphaFloat, age, life, 0, 0.0f,
                                                             AnimatorBytes(0, {0.0f, 1.0f, 1.0f, -1.0f}))),
    };
}

std::vector<std::array<float, 4>> FourFrames() {
    // Four quarters of the texture side by side, each as left, top, right and bottom; the right
    // edge of one frame is the left edge of the next.
    return {{0, 0, 0.25f, 1}, {0.25f, 0, 0.5f, 1}, {0.5f, 0, 0.75f, 1}, {0.75f, 0, 1, 1}};
}

vhgl::S_EFFECT_CAMERA FixedCamera() {
    const float n = 1.0f, f = 100.0f, a = 4.0f / 3.0f;
    const float e = 0.5773503f * f;  // tan(30 degrees) x far
    vhgl::S_MATRIX p{};
    // This is the usual perspective matrix with every term divided by the far distance, so W is
    // the distance over 100: 0.01 at the near plane, 0.2 at 20 units and 1 at the far plane. The
    // clip test is unaffected, since x, y, z and W shrink alike.
    p.m[0][0] = 1.0f / (a * e);
    p.m[1][1] = 1.0f / e;
    p.m[2][2] = -(n + f) / ((f - n) * f);
    p.m[2][3] = -1.0f / f;
    p.m[3][2] = -2.0f * n / (f - n);
    vhgl::S_EFFECT_CAMERA camera{};
    camera.projection = p;
    // Vectors are rows here, with the translation in the fourth row, so the view matrix stands on
    // the left and the projection on the right.
    camera.cull = vhgl::MatrixMultiply(vhgl::MatrixLookAtRH({0, 2, -20}, {0, 0, 0}, {0, 1, 0}), p);
    return camera;
}

// This is the 64-bit FNV-1a step, exclusive or and then multiply, with the hash passed in so that
// several elements can be chained. It depends on order, so a change in the page order or in the
// live list changes the digest even when the particles are the same.
std::uint64_t Digest(S_EFFECT_ELEMENT* e, std::uint64_t h) {
    for (vhgl::S_PARTICLE_PAGE* page = e->pages; page != nullptr; page = page->NextPage()) {
        for (vhgl::S_PAGE_RECORD* r = page->LiveHead(); r != nullptr; r = r->next) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(r);
            // The record header is left out because it holds links, which are addresses and differ
            // from one run to the next.
            for (std::uint32_t i = 0x20; i < e->RecordSize(); ++i) h = (h ^ bytes[i]) * 0x100000001B3ull;
        }
    }
    return h;
}

TEST_F(ElementTest, AScriptedRunMatchesItsGoldenFile) {
    databuild::ElementItem billboard = zorel::test::Billboard(0);
    // Each element receives 2 particles a frame for 60 frames, 120 in all, so it is allowed to
    // grow. The first and third take pages from the pool and the second allocates its own, which
    // puts both ways into the run.
    billboard.flags |= vhgl::kElementGrowFromPool;
    billboard.layerFlags = vhgl::kLayerLifetimeKill | vhgl::kLayerAlphaKill | vhgl::kLayerCullKill;
    billboard.operators = Operators(0x6C, 0x68, 0x70);
    billboard.frames = databuild::TextureFrames(1, 8.0f, FourFrames());
    databuild::ElementItem rotated = zorel::test::Billboard(1);
    rotated.flags |= vhgl::kElementGrowOwnPages;
    rotated.layerFlags = vhgl::kLayerLifetimeKill;
    rotated.operators = Operators(0x6C, 0x68, 0x70);
    rotated.frames = databuild::TextureFrames(2, 4.0f, FourFrames());
    databuild::ElementItem quad = zorel::test::Billboard(2);
    quad.flags |= vhgl::kElementGrowFromPool;
    quad.layerFlags = vhgl::kLayerLifetimeKill | vhgl::kLayerAlphaKill;
    // The quad's fields lie 0x30 further on than the billboards': age at 0x9C, life at 0x98 and
    // the alpha float at 0xA0.
    quad.operators = Operators(0x9C, 0x98, 0xA0);
    quad.frames = databuild::TextureFrames(3, 2.0f, FourFrames());
    vhgl::CParticleEffect* effect = Load({billboard, rotated, quad});
    ASSERT_NE(effect, nullptr);
    const vhgl::S_EFFECT_CAMERA camera = FixedCamera();

    std::ostringstream run;
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        // A small generator of the test's own keeps the run repeatable whatever else draws random
        // numbers. The product wraps at 32 bits, and bits 8 to 23 divided by 65536 give a value
        // from 0 up to but not including 1.
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xFFFF) / 65536.0f;
    };
    for (int frame = 0; frame < 120; ++frame) {
        if (frame < 60) {
            for (std::uint32_t k = 0; k < 3; ++k) {
                S_EFFECT_ELEMENT* e = ElementOf(effect, k);
                for (int i = 0; i < 2; ++i) {
                    // Each declarator is finished before the next begins, so the draws go to x, y
                    // and z in a fixed order. Merging them into the arguments of one call would
                    // leave the order open and could change the golden run.
                    const float x = (next() - 0.5f) * 40.0f, y = (next() - 0.5f) * 20.0f, z = (next() - 0.5f) * 20.0f;
                    const float life = 0.5f + 2.0f * next();
                    std::uint8_t* p = vhgl::TakeParticle(e);
                    ASSERT_NE(p, nullptr);
                    // The age is not set below; it comes from the template, where it is zero.
                    std::memcpy(p + 0x20, e->Template() + 0x20, e->RecordSize() - 0x20);
                    if (k < 2) {
                        const float pos[4] = {x, y, z, 1.0f};
                        std::memcpy(p + 0x50, pos, 16);
                        Set(p, 0x68, life);
                        Set(p, 0x70, 1.0f);
                        // Both branches draw exactly one number, so the sequence for the particles
                        // that follow does not depend on the kind.
                        Set(p, 0x3C, next() * 6.0f);
                    } else {
                        const float u[4] = {1, 0, 0, 0}, v[4] = {0, next(), 1, 0}, centre[4] = {x, y, z, 1.0f};
                        std::memcpy(p + 0x50, u, 16);
                        std::memcpy(p + 0x60, v, 16);
                        std::memcpy(p + 0x80, centre, 16);
                        Set(p, 0x98, life);
                        Set(p, 0xA0, 1.0f);
                    }
                }
            }
        }
        // The order of step, draw and count is part of the golden file. The cull during drawing
        // can remove billboards, so the live count is taken after it.
        effect->Advance(1.0f / 30.0f);
        Counter counter;
        effect->RegisterDraw(&counter, const_cast<vhgl::S_EFFECT_CAMERA*>(&camera));
        std::int32_t live = 0, bytes = 0;
        effect->CountParticles(&live, &bytes);
        // The digest starts afresh each frame with the FNV offset basis and then runs through the
        // three elements, so a difference can be traced to the first frame in which it appears.
        std::uint64_t digest = 0xCBF29CE484222325ull;
        for (std::uint32_t k = 0; k < 3; ++k) digest = Digest(ElementOf(effect, k), digest);
        char line[96];
        std::snprintf(line, sizeof line, "frame %3d live %3d registered %3d bytes %6d digest %016llx\n", frame, live,
                      counter.count, bytes, static_cast<unsigned long long>(digest));
        run << line;
    }
    const std::string path = zorel::test::DemoFolder() + "/../tests/engine/effect/element_run.golden";
    std::ifstream in(path);
    std::stringstream golden;
    golden << in.rdbuf();
    // A golden file that cannot be opened reads as an empty string, so the test then fails as well
    // and writes the run as a .new file.
    if (golden.str() != run.str()) {
        std::ofstream(path + ".new") << run.str();
        ADD_FAILURE() << "the run differs from " << path << "; the new run is beside it (.new)";
    }
    // Everything dies by the end: the last particles were placed with at most 2.5 s to live.
    std::int32_t live = 0, bytes = 0;
    // The last particles are placed about 2 s into the run and live at most 2.5 s, so they are
    // gone by about 4.5 s. The 120 frames cover 4 s and these 60 carry the effect to 6 s.
    for (int i = 0; i < 60; ++i) effect->Advance(1.0f / 30.0f);
    effect->CountParticles(&live, &bytes);
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(effect->IsBusy());
}

}  // namespace
