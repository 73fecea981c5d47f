/*
 * Opens stage data files and steps over sections that their reader does not use. Open loads an
 * archive entry and passes it to OpenBytes, which reads the header and leaves the archive at the
 * first section. The skip functions advance that same archive, checking each count against the
 * bytes left before trusting it.
 */
#include "stage/core/stage_file.h"

#include <cstring>

#include "app/data_archive.h"
#include "app/game_heap.h"

std::uint32_t CFileHeader::Magic(const char* four) {
    std::uint32_t value = 0;
    // Starts from the last character so that the first ends in the low byte: "NGTS" becomes
    // 0x5354474E. The cast keeps a char above 127 from sign-extending over the other bytes.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(four[i]);
    return value;
}

bool CFileHeader::Read(CArchive& archive) {
    std::uint32_t word = 0;
    archive.Transfer32(magic);
    archive.Transfer32(word);
    // Unpacks the low byte first, which restores the characters' order in the file.
    for (int i = 0; i < 4; ++i) version[i] = static_cast<char>((word >> (8 * i)) & 0xFF);
    return !archive.Failed();
}

bool CFileHeader::IsVersion(const char* four) const {
    for (int i = 0; i < 4; ++i) {
        if (version[i] != four[i]) return false;
    }
    return true;
}

CStageFile::~CStageFile() {
    if (buffer_ != nullptr) GameHeapFree(buffer_);
}

bool CStageFile::Open(int entry) {
    const std::uint32_t size = GetArchiveEntrySize(entry);
    if (size == 0) return false;
    buffer_ = LoadArchiveEntry(entry, nullptr, 0, 0);
    if (buffer_ == nullptr) return false;
    // The buffer stays owned by this object even if the header is refused; the destructor frees
    // it.
    return OpenBytes(static_cast<const std::uint8_t*>(buffer_), size);
}

bool CStageFile::OpenBytes(const std::uint8_t* data, std::uint32_t size) {
    if (data == nullptr || !archive.OpenReadOnly(ArchiveMode::Read, size, data)) return false;
    return header.Read(archive);
}

bool SkipStageRecords(CArchive& archive, std::uint64_t count, std::uint64_t size) {
    if (archive.Failed()) return false;
    const std::uint64_t bytes = count * size;
    // Dividing avoids a product that could wrap. Only once this passes is bytes known to be exact
    // and used.
    if (size != 0 && count > archive.Remaining() / size) {
        archive.Fail();
        return false;
    }
    std::uint8_t sink[256];
    for (std::uint64_t left = bytes; left > 0;) {
        // 600 bytes go in runs of 256, 256 and 88.
        const auto run = static_cast<std::uint32_t>(left < sizeof sink ? left : sizeof sink);
        archive.TransferRun8(sink, run);
        left -= run;
    }
    return !archive.Failed();
}

bool SkipCurveNetwork(CArchive& archive) {
    std::uint32_t groups = 0;
    archive.Transfer32(groups);
    // Every group holds at least its two 16-bit words.
    if (archive.Failed() || groups > archive.Remaining() / 4) {
        archive.Fail();
        return false;
    }
    for (std::uint32_t g = 0; g < groups; ++g) {
        std::uint16_t points = 0;
        std::uint16_t value = 0;
        archive.Transfer16(points);
        archive.Transfer16(value);
        if (!SkipStageRecords(archive, points, 16)) return false;
    }
    std::uint32_t curves = 0;
    archive.Transfer32(curves);
    // A curve takes at least 16 bytes: three 4-byte words and its index count.
    if (archive.Failed() || curves > archive.Remaining() / 16) {
        archive.Fail();
        return false;
    }
    for (std::uint32_t c = 0; c < curves; ++c) {
        if (!SkipStageRecords(archive, 3, 4)) return false;
        std::uint32_t indexes = 0;
        archive.Transfer32(indexes);
        if (!SkipStageRecords(archive, indexes, 2)) return false;
    }
    return !archive.Failed();
}

