// Packs of items, as the game reads them: an image in memory checked and adopted without being
// owned, each item read to its last byte; and the same image as a stored entry of an archive of
// that one entry, loaded whole and opened index-only with its items read from the archive one by
// one.
//
// Checks, beyond the sanitizers: adopting accepts exactly the images that check, and a refused
// one keeps nothing; every item lies inside the image; the index-only route and the whole load
// accept exactly what the check accepts, and give the image's own count, sizes and item bytes;
// no read of the archive fails; the game heap ends as it began.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/archive_pack.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_archive.h"
#include "fuzz/support/fuzz_env.h"
#include "platform/clock.h"

namespace {

constexpr int kEntry = 1;  // stored at the start of "DATA1.ZRL"
// Items read from the archive one by one: every one of a pack up to this count, else this many
// from each end.
constexpr std::uint32_t kLoadedItems = 32;

std::vector<std::uint8_t> g_index;

std::uint32_t Word(const std::uint8_t* data, std::size_t at) { return zorel::fuzz::InputWord(data, at + 4, at); }

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    const std::string folder = zorel::fuzz::FuzzRoot() + "/pack";
    std::filesystem::create_directories(folder);
    SetDataArchiveFolder(folder);
    platform::SetClockSource(&zorel::fuzz::NoRetryClock());
    // The record of the entry; its size is the input's.
    g_index.assign(static_cast<std::size_t>(kPackedEntryCount) * kArchiveRecordSize, 0);
    g_index[kEntry * kArchiveRecordSize + 16] = 1;
}

void Touch(const void* bytes, std::size_t size) {
    const auto* p = static_cast<const volatile std::uint8_t*>(bytes);
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) sum = static_cast<std::uint8_t>(sum + p[i]);
    (void)sum;
}

// The pack in memory, as a reader of an entry already loaded takes it.
void ReadAdopted(std::uint8_t* data, std::size_t size, bool checks) {
    CArchivePack pack;
    const bool adopted = pack.Adopt(data, size, nullptr, false);
    ZOREL_FUZZ_CHECK(adopted == checks);
    if (!adopted) {
        ZOREL_FUZZ_CHECK(pack.Bytes() == nullptr && pack.GetCount() == 0 && pack.GetItem(0) == nullptr);
        return;
    }
    const std::uint32_t count = pack.GetCount();
    ZOREL_FUZZ_CHECK(count == Word(data, 0) && !pack.IsIndexOnly());
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto* item = static_cast<const std::uint8_t*>(pack.GetItem(i));
        const std::uint32_t itemSize = pack.GetItemSize(i);
        ZOREL_FUZZ_CHECK(item != nullptr && item >= data && itemSize <= size &&
                         static_cast<std::size_t>(item - data) <= size - itemSize);
        Touch(item, itemSize);
    }
    ZOREL_FUZZ_CHECK(pack.GetItem(count) == nullptr && pack.GetItemSize(count) == 0);
    pack.Release();
    ZOREL_FUZZ_CHECK(pack.Bytes() == nullptr && pack.GetCount() == 0);
}

// The same pack as an archive entry.
void ReadFromArchive(const std::uint8_t* data, std::size_t size, bool checks) {
    for (std::size_t i = 0; i < 4; ++i) {
        g_index[kEntry * kArchiveRecordSize + 8 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    }
    ZOREL_FUZZ_CHECK(zorel::fuzz::WriteWholeFile(ArchiveIndexPath(), g_index.data(), g_index.size()));
    ZOREL_FUZZ_CHECK(zorel::fuzz::WriteWholeFile(ArchiveDataPath(), data, size));
    ZOREL_FUZZ_CHECK(OpenDataArchive());

    CArchivePack whole;
    ZOREL_FUZZ_CHECK(whole.Load(kEntry) == checks);
    if (checks) {
        ZOREL_FUZZ_CHECK(whole.Entry() == kEntry && whole.GetCount() == Word(data, 0));
        for (std::uint32_t i = 0; i < whole.GetCount(); ++i) {
            const std::uint32_t offset = Word(data, 4 + 8 * static_cast<std::size_t>(i));
            ZOREL_FUZZ_CHECK(whole.GetItemSize(i) == Word(data, 8 + 8 * static_cast<std::size_t>(i)));
            ZOREL_FUZZ_CHECK(std::memcmp(whole.GetItem(i), data + offset, whole.GetItemSize(i)) == 0);
        }
    }
    whole.Release();

    CArchivePack index;
    const bool opened = index.OpenIndex(kEntry);
    ZOREL_FUZZ_CHECK(opened == checks);
    if (!opened) {
        ZOREL_FUZZ_CHECK(index.Bytes() == nullptr && index.GetCount() == 0 && index.LoadItem(0, nullptr) == nullptr);
        zorel::fuzz::CloseFuzzArchive();
        return;
    }
    const std::uint32_t count = index.GetCount();
    ZOREL_FUZZ_CHECK(index.IsIndexOnly() && count == Word(data, 0));
    for (std::uint32_t i = 0; i < count; ++i) {
        ZOREL_FUZZ_CHECK(index.GetItem(i) == nullptr);
        ZOREL_FUZZ_CHECK(index.GetItemSize(i) == Word(data, 8 + 8 * static_cast<std::size_t>(i)));
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (count > 2 * kLoadedItems && i == kLoadedItems) i = count - kLoadedItems;
        const std::uint32_t offset = Word(data, 4 + 8 * static_cast<std::size_t>(i));
        const std::uint32_t itemSize = Word(data, 8 + 8 * static_cast<std::size_t>(i));
        void* item = index.LoadItem(i, nullptr);
        if (itemSize == 0) {
            ZOREL_FUZZ_CHECK(item == nullptr);
            continue;
        }
        ZOREL_FUZZ_CHECK(item != nullptr && std::memcmp(item, data + offset, itemSize) == 0);
        GameHeapFree(item);
        // Into a buffer of the caller's, exactly the item's size.
        std::vector<std::uint8_t> buffer(itemSize);
        ZOREL_FUZZ_CHECK(index.LoadItem(i, buffer.data()) == buffer.data());
        ZOREL_FUZZ_CHECK(std::memcmp(buffer.data(), data + offset, itemSize) == 0);
    }
    ZOREL_FUZZ_CHECK(index.LoadItem(count, nullptr) == nullptr);
    index.Release();
    zorel::fuzz::CloseFuzzArchive();
}

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark mark;
    const bool checks = CheckPackImage(data, size);
    // The pack reads the bytes it adopts but never writes them; the engine's input stays as given.
    ReadAdopted(const_cast<std::uint8_t*>(data), size, checks);
    ReadFromArchive(data, size, checks);
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(archive_pack, SetUp, Run)
