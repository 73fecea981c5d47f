// Writes the game's data archive: the index "DATA0.ZRL", the data file "DATA1.ZRL" and the
// folder of loose entries and additional-content files "res".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/databuild/zp_writer.h"

namespace databuild {

inline constexpr int kPackedEntryCount = 1207;  // entries 0-1206 live in the packed archive
inline constexpr int kLastEntry = 2715;
inline constexpr int kIndexRecordSize = 32;

// An archive pack: a 32-bit count, (offset, size) pairs counted from the start, then the items.
[[nodiscard]] std::string PackImage(const std::vector<std::string>& items);

// One content item of an additional-content file: its header names the content number and the
// loose entries it supplies; more items may follow the header in its pack.
struct ContentItem {
    std::uint32_t contentNumber = 0;
    std::vector<int> looseEntries;  // entry numbers 1207-2715
    std::vector<std::string> items;
};

class ArchiveWriter {
public:
    // Stores an entry of the packed archive unchanged; false for a number outside 0-1206.
    [[nodiscard]] bool AddStored(int entry, std::string bytes);
    // Stores an entry of the packed archive as a ".zp" image; the index keeps its size before
    // compression. False for a number outside 0-1206, empty data or data the image cannot hold.
    [[nodiscard]] bool AddCompressed(int entry, const std::string& bytes, const ZpOptions& options = {});
    // A loose entry 1207-2714: "res/D%05d.bin" (entry - 1207) holding a ".zp" image of the data.
    [[nodiscard]] bool AddLoose(int entry, const std::string& bytes, const ZpOptions& options = {});
    // An additional-content file "res/%06d.bin": a pack of content items, each a pack whose item
    // 0 is the header. False for a file number outside 0-999999 or a loose entry out of range.
    [[nodiscard]] bool AddContentFile(int fileNumber, const std::vector<ContentItem>& items);

    // Writes "DATA0.ZRL", "DATA1.ZRL" and the "res" folder into the output folder.
    [[nodiscard]] bool Write(const std::string& outFolder) const;

    // The index image: one 32-byte record per packed entry.
    [[nodiscard]] std::string IndexImage(std::uint64_t* dataSize = nullptr) const;

private:
    struct Entry {
        int number;
        std::string bytes;       // as stored in "DATA1.ZRL"
        std::uint32_t size;      // the index size
        bool compressed;
    };
    struct LooseFile {
        std::string name;  // below "res"
        std::string bytes;
    };
    void Put(Entry entry);
    void PutFile(LooseFile file);
    [[nodiscard]] std::vector<const Entry*> Ordered() const;

    std::vector<Entry> entries_;
    std::vector<LooseFile> files_;
};

// Builds the demo archive from a listing in the demo folder ("archive.txt") into the output
// folder. Each line is empty, a comment from '#', or one of
//   <entry> stored <file>
//   <entry> compressed <file> [<piece size>]
//   <entry> loose <file> [<piece size>]
//   content <file number> <content number> [<loose entry> ...]
//   <entry> built <kind> [<argument> ...]   (bytes made by a builder of demo_entries.h, compressed)
// with files named relative to the demo folder. False (and a message in *error) for a line
// that does not parse, a file that cannot be read or an archive that cannot be written.
[[nodiscard]] bool BuildDemoArchive(const std::string& demoFolder, const std::string& outFolder,
                                    std::string* error = nullptr);

}  // namespace databuild
