// Writes the game's data archive: the index "DATA0.ZRL", the data file "DATA1.ZRL" and the
// folder of loose entries "res".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

inline constexpr int kPackedEntryCount = 1207;  // entries 0-1206 live in the packed archive
inline constexpr int kIndexRecordSize = 32;

class ArchiveWriter {
public:
    // Stores an entry of the packed archive unchanged; false for a number outside 0-1206.
    [[nodiscard]] bool AddStored(int entry, std::string bytes);

    // Writes "DATA0.ZRL", "DATA1.ZRL" and the "res" folder into the output folder.
    [[nodiscard]] bool Write(const std::string& outFolder) const;

    // The index image: one 32-byte record per packed entry.
    [[nodiscard]] std::string IndexImage(std::uint64_t* dataSize = nullptr) const;

private:
    struct Entry {
        int number;
        std::string bytes;
    };
    std::vector<Entry> entries_;
};

}  // namespace databuild
