// The common parts of the stage's data files: the 8-byte header (a four-character magic read as
// one little-endian word, a four-character version compared character by character), the opening
// of an archive entry, and the sections that a part not built yet passes over by their counts.
#pragma once

#include <cstdint>

#include "app/archive.h"
#include "stage/core/stage_base.h"

class CFileHeader : public CStageBase {
public:
    // The magic word of four characters ("NGTS" is the bytes N, G, T, S).
    [[nodiscard]] static std::uint32_t Magic(const char* four);

    // Reads both words; false when the archive runs out.
    [[nodiscard]] bool Read(CArchive& archive);
    // True when all four characters equal the given ones.
    [[nodiscard]] bool IsVersion(const char* four) const;
    [[nodiscard]] bool Is(const char* magic, const char* version) const {
        return this->magic == Magic(magic) && IsVersion(version);
    }

    std::uint32_t magic = 0;
    char version[4] = {};
};

// A stage file loaded whole from the data archive, with a read archive over it after its header.
// The buffer goes back to the game heap with the object.
class CStageFile : public CStageBase {
public:
    CStageFile() = default;
    ~CStageFile();
    // False when the entry is empty or missing, cannot be loaded, or holds no whole header.
    [[nodiscard]] bool Open(int entry);
    // The same over bytes the caller keeps.
    [[nodiscard]] bool OpenBytes(const std::uint8_t* data, std::uint32_t size);

    CFileHeader header;
    CArchive archive;

private:
    void* buffer_ = nullptr;
};

// Passes over count items of size bytes; false (the archive failed) when they run past its end.
[[nodiscard]] bool SkipStageRecords(CArchive& archive, std::uint64_t count, std::uint64_t size);
// A curve network (point groups, then curves), checked and passed over.
[[nodiscard]] bool SkipCurveNetwork(CArchive& archive);
