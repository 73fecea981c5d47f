// G1FX effect files and effect objects read through LoadEffectFile, playing instances, and the
// particle effect's block: copies, fades, steps and message routing. Files come from the builder's
// writer; the item operations of the particle lists are replaced by recording ones where a test
// needs items.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/block_pool.h"
#include "engine/effect/effect_object.h"
#include "engine/effect/particle_effect.h"
#include "engine/effect/particle_items.h"
#include "engine/io/input_stream.h"
#include "engine/system/allocator.h"
#include "tests/engine/effect/effect_fixture.h"
#include "tests/support/demo_folder.h"
#include "tests/support/effect_puff.h"
#include "tools/databuild/effect_source.h"
#include "tools/databuild/g1fx_writer.h"

namespace {

using databuild::G1fxContainer;
using databuild::G1fxEffect;
using databuild::G1fxFile;
using databuild::ParticleBlock;
using vhgl::CEffectObject;
using vhgl::CParticleEffect;

// The writer's result is checked with EXPECT, so a block it refuses is reported as a failure while
// the calling test runs on with the bytes it has.
std::string Block(const ParticleBlock& block) {
    std::string bytes;
    EXPECT_TRUE(databuild::WriteParticleBlock(block, &bytes));
    return bytes;
}

// Builds an effect whose particle block has its four lists empty, so the block is just the 72-byte
// header. With the default arguments it has fade mode 0, for which FadeOut does nothing.
G1fxEffect Particles(std::uint16_t fadeMode = 0, float fadeDuration = 0.0f) {
    ParticleBlock block;
    block.fadeMode = fadeMode;
    block.fadeDuration = fadeDuration;
    G1fxEffect effect;
    effect.block = Block(block);
    return effect;
}

// Two containers: the first with two effects, the second placed at (0, 12, 0) after 0.5 s with one.
G1fxFile TwoContainers() {
    // Most loading tests start from this file, and their numbers depend on it: effect (0, 0) fades
    // linearly over 2 s, (0, 1) exponentially over 1 s, and (1, 0) linearly over 1 s.
    G1fxFile file;
    // Bits above the low four are set on purpose, to show that loading drops them: 0xFFF3 & 0xF =
    // 3.
    file.flags = 0xFFF3;
    G1fxContainer first;
    first.effects = {Particles(1, 2.0f), Particles(2, 1.0f)};
    G1fxContainer second;
    // Element 13 is row 3, column 1 (3 * 4 + 1), the y translation, read back later as m[3][1].
    second.matrix[13] = 12.0f;
    second.timing.startDelay = 0.5f;
    second.timing.endTime = 6.0f;
    second.effects = {Particles(1, 1.0f)};
    file.containers = {first, second};
    return file;
}

// A caller that wants to damage a particular record passes a layout and gets the records' offsets
// in the written bytes. Without one only the bytes are returned.
std::string Bytes(const G1fxFile& file, databuild::G1fxLayout* layout = nullptr) {
    std::string bytes;
    EXPECT_TRUE(databuild::WriteG1fx(file, &bytes, layout));
    return bytes;
}

// Gives a test a block pool and checks that the test leaves the arena's block count as it found
// it. Objects and instances therefore have to be released before a test body ends.
class EffectFileTest : public zorel::test::EffectArenaTest {
protected:
    void SetUp() override {
        EffectArenaTest::SetUp();
        // Two baselines are kept: the count before the pool exists, put back for the base class in
        // TearDown, and the count with the pool in place, which the tests are held to.
        baseBlocks_ = usedBlocks_;
        pool_ = vhgl::CreateBlockPool(nullptr, 1u << 16);
        ASSERT_NE(pool_, nullptr);
        usedBlocks_ = Arena()->GetUsedBlockCount();
    }
    void TearDown() override {
        // Comes first, so that a recording table set by one test is not in force for the teardown
        // or for the next test.
        vhgl::test_hooks::SetParticleItemOps(nullptr);
        const std::int32_t afterPool = usedBlocks_;
        // Compared while the pool still exists, because the count was taken with it. Destroying
        // the pool first would shift the number.
        EXPECT_EQ(Arena()->GetUsedBlockCount(), afterPool);
        vhgl::DestroyBlockPool(pool_);
        // With the pool gone, the base class needs the count from before it was made.
        usedBlocks_ = baseBlocks_;
        EffectArenaTest::TearDown();
    }
    // Loads the first `size` bytes; the default npos is cut down to the whole string by std::min.
    // Tests pass temporaries such as Load(Bytes(file)), so the file's bytes are gone when the
    // returned object is used. The caller owns the one reference, or gets null if the file is
    // refused.
    CEffectObject* Load(const std::string& bytes, std::size_t size = std::string::npos) {
        vhgl::CByteArrayInputStream stream;
        EXPECT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(std::min(size, bytes.size()))));
        return vhgl::LoadEffectFile(&stream, nullptr, pool_);
    }
    // The cast is unchecked. It holds because the files loaded here carry particle effects only,
    // and the indices have to be within the container and effect counts.
    static CParticleEffect* ParticleOf(CEffectObject* object, std::uint32_t container, std::uint32_t effect) {
        return static_cast<CParticleEffect*>(object->GetContainer(container)->effects[effect]);
    }
    vhgl::S_EFFECT_BLOCK* pool_ = nullptr;
    std::int32_t baseBlocks_ = 0;
};

TEST_F(EffectFileTest, LoadsContainersEffectsAndBlocks) {
    CEffectObject* object = Load(Bytes(TwoContainers()));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetRefCount(), 1);
    EXPECT_EQ(object->GetContainerCount(), 2u);
    EXPECT_EQ(object->flags, 3u) << "the file's low four flag bits only";
    // Load passes a null allocator, and the object ends up with the arena.
    EXPECT_EQ(object->allocator, Arena());
    vhgl::CEffectContainer* second = object->GetContainer(1);
    EXPECT_EQ(second->matrix.m[3][1], 12.0f);
    EXPECT_EQ(second->timing.startDelay, 0.5f);
    EXPECT_EQ(second->timing.endTime, 6.0f);
    EXPECT_EQ(second->GetAttachment(0), second);
    EXPECT_EQ(object->GetContainer(0)->effectCount, 2u);
    CParticleEffect* effect = ParticleOf(object, 0, 1);
    EXPECT_EQ(effect->kind, 1);
    EXPECT_EQ(effect->owner, object->GetContainer(0));
    // The effect and its block share one allocation, with the block at a fixed distance behind the
    // effect. The clone test further down relies on the same 128 bytes.
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(effect->block) - reinterpret_cast<std::uint8_t*>(effect), 128);
    EXPECT_EQ(effect->block->size, 72u);
    EXPECT_EQ(effect->block->word4, 1u) << "set when it was 0";
    // The block points back at its effect. A copy has to get its own pointer here, which the
    // instance tests check.
    EXPECT_EQ(effect->block->effect, effect);
    EXPECT_EQ(effect->block->fadeMode, 2);
    EXPECT_EQ(effect->block->fadeLevel, 1.0f);
    (void)object->Release();
}

// The version has to be exactly "5200", and the data offset may not point into the 24-byte header.
// An offset beyond 24 is allowed and just skips bytes.
TEST_F(EffectFileTest, HeaderCases) {
    const struct {
        const char* name;
        std::string version;
        std::uint32_t dataOffset;
        bool loads;
    } cases[] = {
        {"5200 at 24", "5200", 24, true}, {"5200 at 32", "5200", 32, true}, {"5100", "5100", 24, false},
        {"5201", "5201", 24, false},      {"offset 20", "5200", 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        G1fxFile file = TwoContainers();
        file.version = c.version;
        std::string bytes;
        // Offsets from 24 up go through the writer, which places the records there. The offset 20
        // is patched into a finished file instead: its low byte is at 20, and since 24 fits in one
        // byte, changing that byte alone turns the word into 20.
        if (c.dataOffset >= 24) {
            file.dataOffset = c.dataOffset;
            bytes = Bytes(file);
            // The skipped bytes are not read: fill them.
            for (std::uint32_t i = 24; i < c.dataOffset; ++i) bytes[i] = 'x';
        } else {
            bytes = Bytes(file);
            bytes[20] = static_cast<char>(c.dataOffset);
        }
        CEffectObject* object = Load(bytes);
        EXPECT_EQ(object != nullptr, c.loads);
        if (object != nullptr) {
            // The second container's count comes out right only if reading began at the given
            // offset, so this also covers the skipped bytes of the 32 case.
            EXPECT_EQ(object->GetContainer(1)->effectCount, 1u);
            (void)object->Release();
        }
    }
    // The unread header words may hold anything.
    G1fxFile file = TwoContainers();
    file.word8 = 0xFFFFFFFF;
    file.word12 = 0xABCD;
    CEffectObject* object = Load(Bytes(file));
    ASSERT_NE(object, nullptr);
    (void)object->Release();

    // A file with no containers is valid: it loads as an object that is finished from the start.
    // Its flags are masked like the others, 0x1C & 0xF = 0xC.
    G1fxFile none;
    none.flags = 0x1C;
    object = Load(Bytes(none));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetContainerCount(), 0u);
    EXPECT_EQ(object->flags, 0xCu);
    EXPECT_TRUE(object->IsFinished());
    (void)object->Release();
}

// One bad record refuses the whole file, and whatever was built for the valid records around it
// has to be given back.
TEST_F(EffectFileTest, RefusedRecordsLeaveNothing) {
    const std::int32_t before = Arena()->GetUsedBlockCount();
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing. Each one
        // damages a fresh TwoContainers file, so the cases do not add up.
        void (*spoil)(G1fxFile& file);
    };
    const Case cases[] = {
        {"kind 2", [](G1fxFile& f) { f.containers[1].effects[0].kind = 2; }},
        {"block below its header", [](G1fxFile& f) { f.containers[0].effects[1].block.resize(64); }},
        {"block with an item",
         [](G1fxFile& f) {
             ParticleBlock block;
             // The explicit length 16 is needed because the item is mostly zero bytes, at which a
             // plain C string would end. Its first byte, 0x10, is the item's own size of 16.
             block.lists[2] = {std::string("\x10\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16)};
             f.containers[1].effects[0].block = Block(block);
         }},
        {"block size beyond the file",
         [](G1fxFile& f) {
             std::string& b = f.containers[1].effects[0].block;
             // Byte 2 of the little-endian size word: 72 becomes 0x100048, or 1,048,648 bytes, far
             // more than the file has.
             b[2] = 0x10;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G1fxFile file = TwoContainers();
        c.spoil(file);
        EXPECT_EQ(Load(Bytes(file)), nullptr);
        EXPECT_EQ(Arena()->GetUsedBlockCount(), before);
    }
    // Counts the stream cannot hold are refused before memory is taken for them.
    std::string bytes = Bytes(TwoContainers());
    // Top byte of the container count at 16: 2 becomes 0x7F000002, over two billion containers.
    bytes[19] = 0x7F;
    EXPECT_EQ(Load(bytes), nullptr);
    databuild::G1fxLayout layout;
    bytes = Bytes(TwoContainers(), &layout);
    // Top byte of the first container's effect count, the word 80 bytes into its record: 2 becomes
    // 0x40000002. The container count is valid here, so the refusal has to come from the inner
    // count.
    bytes[layout.containers[0] + 83] = 0x40;
    EXPECT_EQ(Load(bytes), nullptr);
    EXPECT_EQ(Arena()->GetUsedBlockCount(), before);
}

// Cuts the file after each possible byte, so the stream runs dry in the header, in a container
// record, between records and inside a block in turn. ASSERT stops at the first length that goes
// wrong and prints it.
TEST_F(EffectFileTest, EveryTruncationGivesNullAndLeavesTheAllocatorAsItWas) {
    const std::string bytes = Bytes(TwoContainers());
    const std::int32_t before = Arena()->GetUsedBlockCount();
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        ASSERT_EQ(Load(bytes, size), nullptr) << size;
        ASSERT_EQ(Arena()->GetUsedBlockCount(), before) << size;
    }
    // The full length still loads, which shows that the refusals above came from the missing
    // bytes.
    CEffectObject* whole = Load(bytes);
    ASSERT_NE(whole, nullptr);
    (void)whole->Release();
}

TEST_F(EffectFileTest, AnInstanceIsItsOwnAndOutlivesItsPrototype) {
    CEffectObject* prototype = Load(Bytes(TwoContainers()));
    ASSERT_NE(prototype, nullptr);
    CEffectObject* instance = vhgl::Instantiate(prototype, nullptr, pool_);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetRefCount(), 1);
    EXPECT_EQ(instance->flags, prototype->flags);
    ASSERT_EQ(instance->GetContainerCount(), 2u);
    for (std::uint32_t c = 0; c < 2; ++c) {
        const vhgl::CEffectContainer* a = prototype->GetContainer(c);
        const vhgl::CEffectContainer* b = instance->GetContainer(c);
        // Compared bit for bit, so the copied matrix and timing may not differ even by rounding.
        EXPECT_EQ(std::memcmp(&a->matrix, &b->matrix, sizeof a->matrix), 0);
        EXPECT_EQ(std::memcmp(&a->timing, &b->timing, sizeof a->timing), 0);
        EXPECT_EQ(a->effectCount, b->effectCount);
    }
    // The copy's block is its own: stepping and fading it leaves the prototype's bytes alone.
    CParticleEffect* original = ParticleOf(prototype, 0, 0);
    CParticleEffect* copy = ParticleOf(instance, 0, 0);
    EXPECT_NE(copy->block, original->block);
    EXPECT_EQ(copy->block->effect, copy);
    EXPECT_EQ(copy->owner, instance->GetContainer(0));
    // A snapshot of the prototype's whole block, fade state and back pointer included. A byte
    // changed through the instance shows up in the comparison after the steps.
    const std::string before(reinterpret_cast<const char*>(original->block), original->block->size);
    for (std::uint32_t c = 0; c < 2; ++c) {
        instance->GetContainer(c)->Restart();
        instance->GetContainer(c)->SetActive(true);
        instance->GetContainer(c)->FadeOut();
    }
    // Five steps of 0.5 s make 2.5 s, past the 2 s linear fade of effect (0, 0): the level reaches
    // 0 in the fourth step and has to stay there in the fifth.
    for (int i = 0; i < 5; ++i) instance->GetContainer(0)->Advance(0.5f);
    EXPECT_EQ(copy->block->fadeLevel, 0.0f);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(original->block), original->block->size), before);

    (void)prototype->Release();
    // The prototype has been released by now, so a step that still reached into its memory would
    // be using a freed block.
    instance->GetContainer(1)->Advance(0.1f);
    EXPECT_EQ(ParticleOf(instance, 1, 0)->block->effect, ParticleOf(instance, 1, 0));
    (void)instance->Release();
}

// A playing instance is one block of its allocator: its containers, their effect arrays and its
// particle effects (each block 128 bytes behind its effect) lie in it, and only the pages an
// element makes on its own are blocks of their own. An allocator too small for any part of it
// gives null and is left as it was.
TEST_F(EffectFileTest, AnInstanceIsOneBlockAndAShortAllocatorIsLeftAsItWas) {
    std::vector<G1fxFile> files;
    std::string error;
    ASSERT_TRUE(databuild::ParseEffectSource(zorel::test::kPuffEffectSource, &files, &error)) << error;
    G1fxFile file = files[0];
    // The container is duplicated before its effect is, so the first container ends up with one
    // effect more than the second. The copies then cover both several containers and several
    // effects in one container, with three elements in total.
    file.containers.push_back(file.containers[0]);
    file.containers[0].effects.push_back(file.containers[0].effects[0]);
    CEffectObject* prototype = Load(Bytes(file));
    ASSERT_NE(prototype, nullptr);
    vhgl::ReleasePrototypePools(prototype);

    // Counted after ReleasePrototypePools, so that what the call frees does not blur the
    // difference measured across Instantiate.
    const std::int32_t before = Arena()->GetUsedBlockCount();
    CEffectObject* instance = vhgl::Instantiate(prototype, nullptr, pool_);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(Arena()->GetUsedBlockCount() - before, 1 + 3) << "the instance, and a page for each of its elements";
    const auto* start = reinterpret_cast<const std::uint8_t*>(instance);
    // `end` moves past each copy by its CopyBytes(). The next effect has to start at or after it,
    // so overlapping parts or a size reported too large fail the walk.
    const std::uint8_t* end = start;
    for (std::uint32_t c = 0; c < 2; ++c) {
        for (std::uint32_t e = 0; e < instance->GetContainer(c)->effectCount; ++e) {
            SCOPED_TRACE(testing::Message() << "container " << c << " effect " << e);
            CParticleEffect* copy = ParticleOf(instance, c, e);
            const auto* at = reinterpret_cast<const std::uint8_t*>(copy);
            EXPECT_GE(at, end) << "after the containers and the part before it";
            // Alignment is measured from the start of the instance, since the parts are laid out
            // inside its one block.
            EXPECT_EQ((at - start) % 16, 0);
            EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(copy->block) - at, 128);
            EXPECT_EQ(copy->block->effect, copy);
            EXPECT_EQ(copy->owner, instance->GetContainer(c));
            end = at + copy->CopyBytes();
        }
    }
    instance->GetContainer(0)->Restart();
    instance->GetContainer(0)->SetActive(true);
    // Four steps of 0.25 s play one second. The particles are then counted in effect (0, 1), the
    // duplicated one, to show that a second effect in the block works as well.
    for (int i = 0; i < 4; ++i) instance->GetContainer(0)->Advance(0.25f);
    std::int32_t live = 0;
    std::int32_t bytes = 0;
    ParticleOf(instance, 0, 1)->CountParticles(&live, &bytes);
    EXPECT_GT(live, 0) << "the copy plays";
    (void)instance->Release();
    // Releasing the instance has to return the pages of its elements as well as its own block.
    EXPECT_EQ(Arena()->GetUsedBlockCount(), before);

    std::vector<std::uint8_t> memory(16u << 10);
    int refused = 0;
    // Tries heaps from 256 bytes up to 16 KiB in steps of 16, at most 1009 sizes, and stops at the
    // first one that holds an instance. The small steps make the allocator run out at different
    // points of the copy, so the cleanup is tested after each of them.
    for (std::size_t size = 256; size <= memory.size(); size += 16) {
        SCOPED_TRACE(size);
        // A new heap is set up over the same memory for each size, so nothing is carried over from
        // the attempt before.
        vhgl::CMemoryAllocator heap;
        ASSERT_TRUE(heap.InitHeap(memory.data(), size, 4, 4, 16));
        CEffectObject* made = vhgl::Instantiate(prototype, &heap, pool_);
        if (made != nullptr) {
            (void)made->Release();
            EXPECT_EQ(heap.GetUsedBlockCount(), 0);
            break;
        }
        ++refused;
        // Blocks and bytes both have to be back at 0, or a failed attempt has left something
        // behind.
        ASSERT_EQ(heap.GetUsedBlockCount(), 0);
        ASSERT_EQ(heap.GetUsedSize(), 0);
    }
    // Guards against a start size that already fits, with which the refusals would never have been
    // tested.
    EXPECT_GT(refused, 0);
    (void)prototype->Release();
}

TEST_F(EffectFileTest, TheDemoEffectsLoad) {
    std::string pack;
    std::string error;
    ASSERT_TRUE(databuild::BuildEffectsEntry(zorel::test::DemoFolder(), {"effects/first.txt"}, &pack, &error)) << error;
    std::uint32_t count = 0;
    // The pack opens with the number of effects, followed by an offset and a size for the first of
    // them at bytes 4 and 8. memcpy reads the words without needing the string's data to be
    // aligned.
    std::memcpy(&count, pack.data(), 4);
    ASSERT_GE(count, 1u);
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    std::memcpy(&offset, pack.data() + 4, 4);
    std::memcpy(&size, pack.data() + 8, 4);
    CEffectObject* object = Load(pack.substr(offset, size));
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->GetContainerCount(), 2u);
    EXPECT_GT(object->GetContainer(1)->timing.startDelay, 0.0f);
    // These counts describe effects/first.txt in the demo folder. Adding or removing an element or
    // a burst there means changing them here.
    EXPECT_EQ(vhgl::ParticleListCount(ParticleOf(object, 0, 0)->block, vhgl::ParticleList::kElements), 3u);
    EXPECT_EQ(vhgl::ParticleListCount(ParticleOf(object, 1, 0)->block, vhgl::ParticleList::kElements), 2u);
    EXPECT_EQ(vhgl::ParticleListCount(ParticleOf(object, 0, 0)->block, vhgl::ParticleList::kBursts), 1u);
    CEffectObject* playing = vhgl::Instantiate(object, nullptr, pool_);
    ASSERT_NE(playing, nullptr);
    for (std::uint32_t c = 0; c < 2; ++c) {
        playing->GetContainer(c)->Restart();
        playing->GetContainer(c)->SetActive(true);
        playing->GetContainer(c)->WarmUp();
    }
    EXPECT_FALSE(playing->IsFinished());
    for (std::uint32_t c = 0; c < 2; ++c) playing->GetContainer(c)->FadeOut();
    // The cap of 200 frames at 1/30 s, about 6.7 s, keeps a fade that does not end from hanging
    // the test. The check after the loop then reports it.
    for (int frame = 0; frame < 200 && !playing->IsFinished(); ++frame) {
        for (std::uint32_t c = 0; c < 2; ++c) playing->GetContainer(c)->Advance(1.0f / 30);
    }
    EXPECT_TRUE(playing->IsFinished()) << "the fades end the demo effect";
    (void)playing->Release();
    (void)object->Release();
}

// --- the particle block -------------------------------------------------------------------------

TEST_F(EffectFileTest, LinearFade) {
    CEffectObject* object = Load(Bytes(TwoContainers()));
    ASSERT_NE(object, nullptr);
    CParticleEffect* effect = ParticleOf(object, 0, 0);  // linear, 2 s
    // The effect is driven directly and not through its container, so the container's timing plays
    // no part in the numbers.
    effect->FadeOut();
    ASSERT_EQ(effect->block->fading, 1);
    // The level is 1 - fadeTime / 2, so each 0.5 s step takes off 0.25. These values are exact in
    // binary, which is why EXPECT_EQ will do.
    for (const float level : {0.75f, 0.5f, 0.25f}) {
        effect->Advance(0.5f);
        EXPECT_EQ(effect->block->fadeLevel, level);
        EXPECT_EQ(effect->timing.state & vhgl::kEffectEnabled, 1u);
    }
    effect->Advance(0.5f);
    EXPECT_EQ(effect->block->fadeLevel, 0.0f);
    EXPECT_EQ(effect->timing.state & vhgl::kEffectEnabled, 0u) << "disabled in the step that reaches 0";
    EXPECT_EQ(effect->block->fading, 0);
    EXPECT_FALSE(effect->IsBusy());

    // A restart resets the fade.
    effect->Restart();
    EXPECT_EQ(effect->block->fadeLevel, 1.0f);
    // SetFadeLevel during the fade moves the ramp.
    effect->FadeOut();
    effect->SetFadeLevel(0.5f);
    // The fade time is worked back from the level: (1 - 0.5) * 2 s = 1 s. The next half second
    // brings it to 1.5 s and the level to 0.25.
    EXPECT_EQ(effect->block->fadeTime, 1.0f);
    effect->Advance(0.5f);
    EXPECT_EQ(effect->block->fadeLevel, 0.25f);
    // FadeOut from a level resumes there.
    effect->Restart();
    effect->SetFadeLevel(0.5f);
    EXPECT_EQ(effect->block->fadeTime, 0.0f) << "not fading: only the level";
    effect->FadeOut();
    // FadeOut does the same conversion when it starts, so level 0.5 of a 2 s fade resumes at 1 s
    // and does not jump back to full.
    EXPECT_EQ(effect->block->fadeTime, 1.0f);
    (void)object->Release();
}

TEST_F(EffectFileTest, ExponentialFadeAndNoFade) {
    CEffectObject* object = Load(Bytes(TwoContainers()));
    ASSERT_NE(object, nullptr);
    CParticleEffect* effect = ParticleOf(object, 0, 1);  // exponential, 1 s
    effect->FadeOut();
    EXPECT_EQ(effect->block->fadeTime, 0.0f);
    float level = 1.0f;
    for (int i = 0; i < 5; ++i) {
        effect->Advance(0.1f);
        // The expected level is built up with the same formula: each 0.1 s step takes off 3 * 0.1
        // / 1 = 30 % of what is left, giving 0.7, 0.49, 0.343 and so on. Rounding may differ
        // slightly, hence EXPECT_FLOAT_EQ.
        level = level - level * 3.0f * 0.1f / 1.0f;
        EXPECT_FLOAT_EQ(effect->block->fadeLevel, level);
    }
    effect->FadeOut();  // already fading: nothing changes
    EXPECT_FLOAT_EQ(effect->block->fadeLevel, level);
    while ((effect->timing.state & vhgl::kEffectEnabled) != 0) effect->Advance(0.1f);
    // This fade approaches 0 without reaching it, so the effect switches itself off once the level
    // is tiny. At 0.7 per step, the 32nd power is the first below this limit.
    EXPECT_LT(effect->block->fadeLevel, 1.1920929e-05f);
    (void)object->Release();

    G1fxFile file;
    file.containers.resize(1);
    file.containers[0].effects = {Particles(0, 2.0f)};
    object = Load(Bytes(file));
    ASSERT_NE(object, nullptr);
    effect = ParticleOf(object, 0, 0);
    // Mode 0 ignores FadeOut even though a duration of 2 s is set. The 10 s step shows that no
    // fade is running unseen.
    effect->FadeOut();
    EXPECT_EQ(effect->block->fading, 0);
    effect->Advance(10.0f);
    EXPECT_EQ(effect->timing.state & vhgl::kEffectEnabled, 1u);
    EXPECT_FALSE(effect->IsBusy()) << "no items: nothing shows";
    (void)object->Release();
}

// Recording item operations: each call notes the list, the item's first byte and the operation.
std::vector<std::string> g_calls;
// Answers isAlive for every element at once. The recording lambdas capture nothing, so they reach
// this switch and the log through globals. A test that raises it has to set it back to 0.
int g_elementsAlive = 0;

// Reads the number from byte 4, where Item() puts it: "frame" for item 10 becomes "frame10".
std::string Note(const char* op, std::uint8_t* item) { return std::string(op) + std::to_string(item[4]); }

vhgl::S_PARTICLE_ITEM_OPS RecordingOps() {
    using Item = vhgl::S_PARTICLE_ITEM_OPS::Item;
    // Starts from the empty table, so an operation not replaced below keeps its entry from there.
    vhgl::S_PARTICLE_ITEM_OPS ops = vhgl::EmptyParticleItemOps();
    ops.resetContinuousEmitter = [](vhgl::S_PARTICLE_BLOCK*, Item i) { g_calls.push_back(Note("reset-emitter", i)); };
    ops.updateEmitterFrame = [](vhgl::S_PARTICLE_BLOCK*, Item i, float) { g_calls.push_back(Note("frame", i)); };
    ops.runEmissionStep = [](vhgl::S_PARTICLE_BLOCK*, Item i, float) { g_calls.push_back(Note("emit-step", i)); };
    ops.emitCount = [](vhgl::S_PARTICLE_BLOCK*, Item i, float n, float) {
        // The count is logged times ten, so a fraction would show: 2 is noted as x20, an unrounded
        // 2.9 would be x29.
        g_calls.push_back(Note("emit", i) + "x" + std::to_string(static_cast<int>(n * 10)));
    };
    ops.restartEmitter = [](vhgl::S_PARTICLE_BLOCK*, Item i) { g_calls.push_back(Note("restart-burst", i)); };
    ops.clearRuntime = [](vhgl::S_PARTICLE_BLOCK*, Item i) { g_calls.push_back(Note("clear", i)); };
    ops.restartElement = [](vhgl::S_PARTICLE_BLOCK*, Item i) { g_calls.push_back(Note("restart-element", i)); };
    ops.updateElement = [](vhgl::S_PARTICLE_BLOCK*, Item i, float, int) { g_calls.push_back(Note("element", i)); };
    ops.resetFieldInstance = [](vhgl::S_PARTICLE_BLOCK*, Item i) { g_calls.push_back(Note("reset-field", i)); };
    ops.stepField = [](vhgl::S_PARTICLE_BLOCK*, Item i, float) { g_calls.push_back(Note("field", i)); };
    ops.isAlive = [](vhgl::S_PARTICLE_BLOCK*, Item) { return g_elementsAlive > 0; };
    // One handler serves the four message slots. It returns the item's number, so the result of
    // HandleMessage tells which item's answer was passed on.
    auto message = [](vhgl::S_PARTICLE_BLOCK*, Item i, std::uint32_t, vhgl::EffectArgument, int) {
        g_calls.push_back(Note("message", i));
        return static_cast<int>(i[4]);
    };
    ops.continuousEmitterMessage = message;
    ops.emitterMessage = message;
    ops.elementMessage = message;
    ops.fieldMessage = message;
    return ops;
}

// An item of 16 bytes: size, kind, then its number at byte 4 (over the kind's low byte).
std::string Item(std::uint8_t number) {
    std::string item(16, '\0');
    item[0] = 16;
    item[4] = static_cast<char>(number);
    return item;
}

// Drives one particle effect with recorded operations and compares the log after each action. The
// log is cleared before each one, so an expected list holds the calls of that action alone.
TEST_F(EffectFileTest, StepsWalkTheListsInOrderAndMessagesFindTheirItems) {
    const vhgl::S_PARTICLE_ITEM_OPS ops = RecordingOps();
    vhgl::test_hooks::SetParticleItemOps(&ops);
    ParticleBlock block;
    // The tens digit stands for the list and the units digit for the position in it: 31 is the
    // second item of list 2.
    block.lists[0] = {Item(10), Item(11)};
    block.lists[1] = {Item(20)};
    block.lists[2] = {Item(30), Item(31)};
    block.lists[3] = {Item(40)};
    G1fxEffect record;
    record.block = Block(block);
    std::string bytes = std::string(4, '\0') + G1fxFile{}.version;  // placeholder, replaced below
    // Only the effect record after its kind word goes to the particle effect's entry.
    bytes = std::string(64, '\0') + std::string(16, '\0') + record.block;
    float one = 1.0f;
    std::memcpy(&bytes[0], &one, 4);
    // The made-up items have a sound layout but fail the full check, so the effect is created
    // straight from its record and not through Load, which refuses such a block.
    ASSERT_TRUE(vhgl::CheckParticleBlockLayout(reinterpret_cast<const std::uint8_t*>(record.block.data()),
                                               static_cast<std::uint32_t>(record.block.size())));
    EXPECT_FALSE(vhgl::CheckParticleBlock(reinterpret_cast<const std::uint8_t*>(record.block.data()),
                                          static_cast<std::uint32_t>(record.block.size())))
        << "no item kind is known yet";

    // The container is the owner handed to the effect and its clone, so it is declared ahead of
    // both and outlives them.
    vhgl::CEffectContainer container;
    container.allocator = Arena();
    vhgl::CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
    g_calls.clear();
    CParticleEffect* effect = vhgl::CreateParticleEffect(&stream, Arena(), &container, pool_, false);
    ASSERT_NE(effect, nullptr);
    // Creation goes through the lists from 0 to 3 and starts each item once.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"reset-emitter10", "reset-emitter11", "restart-burst20",
                                                 "restart-element30", "restart-element31", "reset-field40"}));
    g_calls.clear();
    effect->Advance(0.1f);
    // The order within a step matters: emitter frames, then fields, then elements, and emission
    // last, so elements are updated before the step emits anything new. The burst in list 1 gets
    // no call in this step.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"frame10", "frame11", "field40", "element30", "element31",
                                                 "emit-step10", "emit-step11"}));

    // A copy clears each element's run-time state before restarting it.
    g_calls.clear();
    vhgl::CEffect* copy = effect->Clone(&container, Arena(), pool_);
    ASSERT_NE(copy, nullptr);
    // Clearing and restarting alternate per element; it is not one pass of clears followed by one
    // of restarts.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"reset-emitter10", "reset-emitter11", "restart-burst20", "clear30",
                                                 "restart-element30", "clear31", "restart-element31",
                                                 "reset-field40"}));
    copy->Release();

    // Counts: 2.9 emits 2 from every continuous emitter; 0 and below nothing.
    g_calls.clear();
    effect->MessageOp4(2.9f);
    effect->MessageOp4(0.0f);
    effect->MessageOp4(-3.0f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"emit10x20", "emit11x20"}));

    // The top byte of a code is the item's index, with 0xFF for the whole list, and byte 1 picks
    // the list: 0x91 to 0x94 are lists 0 to 3, and 0x95 is list 2 again. So 0x01009100 reaches
    // item 11. A message to a whole list returns the last item's answer, 11 and not 10, and a
    // message nobody takes returns 0.
    const struct {
        std::uint32_t code;
        std::vector<std::string> calls;
        int result;
    } routes[] = {
        {0xFF009100, {"message10", "message11"}, 11},
        {0x01009100, {"message11"}, 11},
        {0x00009200, {"message20"}, 20},
        {0xFF009300, {"message30", "message31"}, 31},
        {0xFF009500, {"message30", "message31"}, 31},
        {0x01009500, {"message31"}, 31},
        {0x00009400, {"message40"}, 40},
        {0x02009300, {}, 0},  // beyond the list: nobody
        {0x01009200, {}, 0},
        {0x00009600, {}, 0},
    };
    for (const auto& r : routes) {
        g_calls.clear();
        EXPECT_EQ(effect->HandleMessage(r.code, 0, 0), r.result) << std::hex << r.code;
        EXPECT_EQ(g_calls, r.calls) << std::hex << r.code;
    }
    // Byte 1 0x80 is the effect's own.
    (void)effect->HandleMessage(0x00008000, 0, 0);
    EXPECT_EQ(effect->timing.state & vhgl::kEffectEnabled, 0u);

    // Busy while an element lives, whatever the level.
    g_elementsAlive = 1;
    effect->block->fadeLevel = 0.0f;
    EXPECT_TRUE(effect->IsBusy());
    g_elementsAlive = 0;
    EXPECT_FALSE(effect->IsBusy());
    effect->Release();
}

TEST_F(EffectFileTest, BlockLayoutCheck) {
    ParticleBlock block;
    block.lists[0] = {Item(1)};
    block.lists[2] = {Item(2), Item(3)};
    std::string good = Block(block);
    auto check = [](const std::string& b) {
        return vhgl::CheckParticleBlockLayout(reinterpret_cast<const std::uint8_t*>(b.data()),
                                              static_cast<std::uint32_t>(b.size()));
    };
    // The undamaged block has to pass first, otherwise the refusals below would prove nothing.
    ASSERT_TRUE(check(good));
    // Each case overwrites one 32-bit word at byte `at`: 0 is the block's size, 16 the first
    // list's count, 32 its table offset, and 80 an item's entry in a table.
    const struct {
        const char* name;
        std::size_t at;
        std::uint32_t value;
    } spoils[] = {
        {"size not the block's", 0, 400},
        {"count beyond the table's room", 16, 50},
        {"table before the header", 32, static_cast<std::uint32_t>(-8)},
        {"table misaligned", 32, 2},
        {"item outside", 80, 0x1000},
        {"item misaligned", 80, 4},
    };
    for (const auto& s : spoils) {
        // Works on a new copy each time, so a refusal comes from this one word.
        std::string bad = good;
        std::memcpy(&bad[s.at], &s.value, 4);
        EXPECT_FALSE(check(bad)) << s.name;
    }
    // An element whose size reaches past the block.
    std::string bad = good;
    std::int32_t entry = 0;
    std::memcpy(&entry, &bad[80], 4);
    // The entry at 80 is an offset counted from 80 itself, so the item starts at 80 + entry. Its
    // first word is its size.
    const std::size_t element = 80 + static_cast<std::size_t>(entry);
    const std::uint32_t huge = 0x10000;
    std::memcpy(&bad[element], &huge, 4);
    EXPECT_FALSE(check(bad)) << "element size";
    // 64 bytes are less than the 72-byte header, so the check has to refuse the block by its
    // length.
    EXPECT_FALSE(check(good.substr(0, 64)));
}

}  // namespace
