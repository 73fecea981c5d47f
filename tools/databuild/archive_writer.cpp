#include "tools/databuild/archive_writer.h"

#include <algorithm>

#include "platform/file.h"

namespace databuild {
namespace {

void PutLe(std::string& out, std::size_t at, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

bool ArchiveWriter::AddStored(int entry, std::string bytes) {
    if (entry < 0 || entry >= kPackedEntryCount) return false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.number == entry; }),
                   entries_.end());
    entries_.push_back({entry, std::move(bytes)});
    return true;
}

std::string ArchiveWriter::IndexImage(std::uint64_t* dataSize) const {
    std::string index(static_cast<std::size_t>(kPackedEntryCount) * kIndexRecordSize, '\0');
    std::uint64_t offset = 0;
    std::vector<const Entry*> ordered;
    for (const Entry& e : entries_) ordered.push_back(&e);
    std::sort(ordered.begin(), ordered.end(), [](const Entry* a, const Entry* b) { return a->number < b->number; });
    for (const Entry* e : ordered) {
        const std::size_t at = static_cast<std::size_t>(e->number) * kIndexRecordSize;
        PutLe(index, at + 0, offset, 8);
        PutLe(index, at + 8, e->bytes.size(), 4);
        PutLe(index, at + 16, 1, 4);  // present
        offset += e->bytes.size();
    }
    if (dataSize != nullptr) *dataSize = offset;
    return index;
}

bool ArchiveWriter::Write(const std::string& outFolder) const {
    if (!platform::CreateFolders(outFolder) || !platform::CreateFolders(platform::JoinPath(outFolder, "res"))) {
        return false;
    }
    const std::string index = IndexImage();
    std::vector<const Entry*> ordered;
    for (const Entry& e : entries_) ordered.push_back(&e);
    std::sort(ordered.begin(), ordered.end(), [](const Entry* a, const Entry* b) { return a->number < b->number; });
    std::string data;
    for (const Entry* e : ordered) data += e->bytes;
    return platform::WriteFileAtomically(platform::JoinPath(outFolder, "DATA0.ZRL"), index.data(), index.size()) &&
           platform::WriteFileAtomically(platform::JoinPath(outFolder, "DATA1.ZRL"), data.data(), data.size());
}

}  // namespace databuild
