// The graphics library's sound objects: the shared device and its slot, the wave-bank files'
// checks and the blocks they give back, the music player's last release and the sound-effect
// manager's references.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core_fixture.h"
#include "engine/io/input_stream.h"
#include "engine/system/allocator.h"
#include "sound/engine/sound_device.h"
#include "tests/sound/stream_fixture.h"
#include "tools/databuild/wave_bank_writer.h"

namespace {

// An 8 MiB heap behind the thread-safe allocator that CreateSoundDevice insists on. The block is
// declared first, so it outlives the allocator that manages it.
struct Heap {
    std::vector<std::uint8_t> block = std::vector<std::uint8_t>(8u << 20);
    vhgl::CSafeMemoryAllocator allocator;
    Heap() { EXPECT_TRUE(allocator.InitHeap(block.data(), block.size(), 4, 4, 16)); }
};

// The device is released in the destructor body, while the heap it came from and the fixture's
// core still exist. Tests must release the objects they made from the device before that.
struct Objects {
    soundtest::CoreFixture fixture{{0, 0, 2, 0, 1}};
    Heap heap;
    vhgl::CSoundDevice* device = nullptr;
    Objects() {
        vhgl::SSoundDeviceCreateParam param;
        // Gives the device the fixture's core, so the passes a test runs there also drive the
        // players made from this device.
        param.core = fixture.Core();
        device = vhgl::CreateSoundDevice(0, &param, &heap.allocator);
        EXPECT_NE(device, nullptr);
    }
    ~Objects() {
        if (device != nullptr) (void)device->Release();
    }
};

// The stream lives only for this call and reads the caller's bytes in place, so the object
// returned must have its own copy of the data. T is deduced from the reader, which lets header and
// data files share the helper.
template <typename T>
T* Read(const std::vector<std::uint8_t>& bytes, vhgl::IMemoryAllocator* heap,
        T* (*reader)(vhgl::IInputStream*, vhgl::IMemoryAllocator*)) {
    vhgl::CByteArrayInputStream stream;
    EXPECT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
    return reader(&stream, heap);
}

databuild::WrittenWaveBank OneCue() {
    databuild::WaveBank bank;
    databuild::WaveBankCue cue;
    databuild::WaveBankEntry entry;
    entry.length = 480;
    entry.data = databuild::PcmBytes(std::vector<std::int16_t>(480, 0x1000));
    cue.entries = {entry};
    bank.cues = {cue};
    return databuild::WriteWaveBank(bank);
}

// A device index is a slot with one shared, counted device. Release returns the references that
// remain, and the last one empties the slot.
TEST(SoundObjects, ASecondDeviceForIndexZeroSharesTheFirst) {
    Heap heap;
    const std::int32_t before = heap.allocator.GetUsedBlockCount();
    // No core is set here, so the device makes its own, which its last release must give back as
    // well; the block count at the end checks that.
    vhgl::SSoundDeviceCreateParam param;
    param.flags = vhsl::kCoreMasterLimiter | vhsl::kCoreEqualizer;
    param.categories = 1;
    vhgl::CSoundDevice* first = vhgl::CreateSoundDevice(0, &param, &heap.allocator);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->OwnsCore());
    EXPECT_TRUE(first->Core()->IsInitialised());
    // The second call takes a reference on the existing device and builds nothing new, so it needs
    // its own Release.
    vhgl::CSoundDevice* second = vhgl::CreateSoundDevice(0, &param, &heap.allocator);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->GetRefCount(), 2);
    EXPECT_EQ(second->Release(), 1);
    EXPECT_EQ(vhgl::GetSoundDevice(0), first);
    EXPECT_EQ(first->Release(), 0);
    EXPECT_EQ(vhgl::GetSoundDevice(0), nullptr);
    EXPECT_EQ(heap.allocator.GetUsedBlockCount(), before);

    vhgl::CMemoryAllocator plain;
    std::vector<std::uint8_t> block(1u << 20);
    ASSERT_TRUE(plain.InitHeap(block.data(), block.size(), 4, 4, 16));
    EXPECT_EQ(vhgl::CreateSoundDevice(0, &param, &plain), nullptr) << "a device needs a thread-safe allocator";
}

// A bank file starts with 12 bytes: a 4-byte magic, four version digits and, at offset 8, the
// total size with the header included.
TEST(SoundObjects, WaveBankFilesCheckTheirHeaderBeforeTakingABlock) {
    Heap heap;
    const databuild::WrittenWaveBank bank = OneCue();
    const std::vector<std::uint8_t> header = databuild::WrapBankFile("_HBW", bank.block);
    const std::vector<std::uint8_t> data = databuild::WrapBankFile("_DBW", bank.waveData);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool isHeader;
    };
    auto damaged = [](std::vector<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    std::vector<std::uint8_t> version = header;
    // Turns the version's last digit from 0 to 1.
    version[7] = '1';
    // A total of 11 is less than the header itself, so taking 12 from it would wrap to a huge
    // payload size. The short file ends one byte before its size word is complete.
    const Case bad[] = {
        {"version other than 0000", version, true},
        {"foreign magic", data, true},
        {"size word 4 larger than the file", damaged(data, 8, static_cast<std::uint32_t>(data.size() + 4)), false},
        {"a total of 11", damaged(header, 8, 11), true},
        {"short header", std::vector<std::uint8_t>(header.begin(), header.begin() + 11), true},
    };
    for (const Case& c : bad) {
        // Counted anew for each case, so a block kept by a refused file is charged to the right
        // one.
        const std::int32_t before = heap.allocator.GetUsedBlockCount();
        if (c.isHeader) {
            EXPECT_EQ(Read(c.bytes, &heap.allocator, &vhgl::ReadWaveBankHeaderFile), nullptr) << c.name;
        } else {
            EXPECT_EQ(Read(c.bytes, &heap.allocator, &vhgl::ReadWaveBankDataFile), nullptr) << c.name;
        }
        EXPECT_EQ(heap.allocator.GetUsedBlockCount(), before) << c.name;
    }
    vhgl::CSoundBankHeaderData* h = Read(header, &heap.allocator, &vhgl::ReadWaveBankHeaderFile);
    vhgl::CSoundBankData* d = Read(data, &heap.allocator, &vhgl::ReadWaveBankDataFile);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(h->PayloadSize(), bank.block.size());
    EXPECT_EQ(std::memcmp(h->Payload(), bank.block.data(), bank.block.size()), 0);
    // Wave data must start on a 16-byte boundary, and FromPayload must still find the object from
    // that address alone.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(d->Payload()) % 16, 0u);
    EXPECT_EQ(vhgl::CSoundBankData::FromPayload(d->Payload()), d);
    EXPECT_EQ(h->Release(), 0);
    EXPECT_EQ(d->Release(), 0);
    // A total of exactly 12 is the smallest valid file, one above the refused 11.
    const std::vector<std::uint8_t> empty = databuild::WrapBankFile("_HBW", {});
    vhgl::CSoundBankHeaderData* e = Read(empty, &heap.allocator, &vhgl::ReadWaveBankHeaderFile);
    ASSERT_NE(e, nullptr) << "a total of 12 gives an empty payload";
    EXPECT_EQ(e->PayloadSize(), 0u);
    EXPECT_EQ(e->Release(), 0);
}

// AddBank takes one reference on the header and one on the data, so the caller keeps its own and
// must release both.
TEST(SoundObjects, TheManagerHoldsOneReferencePerBankFile) {
    Objects objects;
    const vhsl::SSePlayerCreateParams record{0, 1, 2, 8, 8, 0};
    vhgl::CSoundEffectManager* manager = objects.device->CreateSeManager(&record, nullptr);
    ASSERT_NE(manager, nullptr);
    const databuild::WrittenWaveBank bank = OneCue();
    vhgl::IMemoryAllocator* heap = &objects.heap.allocator;
    vhgl::CSoundBankHeaderData* h = Read(databuild::WrapBankFile("_HBW", bank.block), heap, &vhgl::ReadWaveBankHeaderFile);
    vhgl::CSoundBankData* d = Read(databuild::WrapBankFile("_DBW", bank.waveData), heap, &vhgl::ReadWaveBankDataFile);
    ASSERT_TRUE(manager->AddBank(0, 0, h, d));
    EXPECT_EQ(h->GetRefCount(), 2);
    EXPECT_EQ(d->GetRefCount(), 2);

    // The damage is inside the payload, so the file reader accepts it and the refusal has to come
    // from AddBank.
    std::vector<std::uint8_t> foreign = bank.block;
    foreign[0] = 'X';
    vhgl::CSoundBankHeaderData* bad = Read(databuild::WrapBankFile("_HBW", foreign), heap, &vhgl::ReadWaveBankHeaderFile);
    ASSERT_NE(bad, nullptr);
    // The data object is already in use by bank 0, so its count must stay at 2: the refusal may
    // undo only what this call took.
    EXPECT_FALSE(manager->AddBank(0, 1, bad, d));
    EXPECT_EQ(bad->GetRefCount(), 1) << "a refused pair keeps only the caller's references";
    EXPECT_EQ(d->GetRefCount(), 2);
    EXPECT_EQ(bad->Release(), 0);

    EXPECT_TRUE(manager->RemoveBank(0, 0));
    EXPECT_EQ(h->GetRefCount(), 1);
    ASSERT_TRUE(manager->AddBank(0, 1, h, d));
    // Bank 1 is still loaded here. The two releases below return 0 only if the manager has dropped
    // its references.
    EXPECT_EQ(manager->Release(), 0) << "the last release removes every bank";
    EXPECT_EQ(h->Release(), 0);
    EXPECT_EQ(d->Release(), 0);
}

TEST(SoundObjects, TheMusicPlayersLastReleaseStopsItAtOnce) {
    Objects objects;
    // Ten seconds of sound far outlast the 40 passes below, so the later silence comes from the
    // release and not from the end of the stream.
    zorel::test::MemoryStream music(soundtest::ConstantWave(48000 * 10, 0x20));
    vhgl::CSoundStreamPlayer* player = objects.device->CreateStreamPlayer(nullptr);
    ASSERT_NE(player, nullptr);
    vhsl::SStreamPlayRecord record;
    ASSERT_EQ(player->Player()->Play(&music.file, 0, &record), 0);
    // The number of passes before a stream is heard is not fixed, so the loop commits and runs one
    // at a time until the output rises, and the check after it catches a stream that stays silent.
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(objects.fixture.Core()->Commit(0), 0);
        objects.fixture.Run(1);
        if (objects.fixture.Peaks()[0] > 0.0f) break;
    }
    ASSERT_GT(objects.fixture.Peaks()[0], 0.0f);
    // Taken while the music plays, so the drop of one below is the player's own block.
    const std::int32_t blocks = objects.heap.allocator.GetUsedBlockCount();
    EXPECT_EQ(player->Release(), 0);
    EXPECT_EQ(objects.heap.allocator.GetUsedBlockCount(), blocks - 1);
    // One pass without a commit must be enough for silence, and by then the file must no longer be
    // referenced, since its memory goes at the end of the test.
    objects.fixture.Run(1);
    for (float peak : objects.fixture.Peaks()) EXPECT_EQ(peak, 0.0f);
    EXPECT_FALSE(music.file.IsReferenced());

    vhgl::CSoundInMemoryStreamPlayer* voices = objects.device->CreateVoicePlayer(2, nullptr);
    ASSERT_NE(voices, nullptr);
    EXPECT_EQ(voices->Player()->ChannelCount(), 2u);
    EXPECT_EQ(voices->Release(), 0);
}

}  // namespace
