/*
 * Builds a game-style archive in memory and writes it out as an index file, a data file and a
 * folder of loose files. The Add methods check and encode their input, then store it through Put
 * or PutFile, where a later item replaces an earlier one with the same number or name. Write lays
 * the entries out by number, and IndexImage computes offsets for that same layout, so the two must
 * agree on order and padding. BuildDemoArchive drives all this from a text listing, and writes
 * only after every line has been accepted.
 */
#include "tools/databuild/archive_writer.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/file.h"
#include "tools/databuild/demo_entries.h"

namespace databuild {
namespace {

// Entries start on 16-byte boundaries of the data file.
constexpr std::size_t kEntryAlignment = 16;

// Stores the lowest byte first whatever the host's byte order: 0x1234 with width 4 becomes 34 12
// 00 00. It overwrites in place, so the string must already reach at + width.
void PutLe(std::string& out, std::size_t at, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void AppendLe32(std::string& out, std::uint32_t value) {
    out.append(4, '\0');
    PutLe(out, out.size() - 4, value, 4);
}

// Rounds up to the alignment: 0 stays 0, 1 becomes 16, 16 stays 16 and 17 becomes 32.
std::size_t Padded(std::size_t n) { return (n + kEntryAlignment - 1) / kEntryAlignment * kEntryAlignment; }

}  // namespace

// Lays out a count, then an offset and size pair for each item, then the items back to back
// without padding. Offsets count from the start of the image. Two items of 5 and 3 bytes start at
// 4 + 8 * 2 = 20 and at 25, for 28 bytes in total.
std::string PackImage(const std::vector<std::string>& items) {
    std::string out;
    AppendLe32(out, static_cast<std::uint32_t>(items.size()));
    std::size_t offset = 4 + 8 * items.size();
    for (const std::string& item : items) {
        AppendLe32(out, static_cast<std::uint32_t>(offset));
        AppendLe32(out, static_cast<std::uint32_t>(item.size()));
        offset += item.size();
    }
    for (const std::string& item : items) out += item;
    return out;
}

// Removing any entry with the same number first keeps numbers unique, so each index record has at
// most one source and the sort in Ordered has no ties.
void ArchiveWriter::Put(Entry entry) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.number == entry.number; }),
                   entries_.end());
    entries_.push_back(std::move(entry));
}

void ArchiveWriter::PutFile(LooseFile file) {
    files_.erase(std::remove_if(files_.begin(), files_.end(), [&](const LooseFile& f) { return f.name == file.name; }),
                 files_.end());
    files_.push_back(std::move(file));
}

bool ArchiveWriter::AddStored(int entry, std::string bytes) {
    if (entry < 0 || entry >= kPackedEntryCount) return false;
    // Taken before the move below, which may leave the string empty.
    const auto size = static_cast<std::uint32_t>(bytes.size());
    Put({entry, std::move(bytes), size, false});
    return true;
}

bool ArchiveWriter::AddCompressed(int entry, const std::string& bytes, const ZpOptions& options) {
    if (entry < 0 || entry >= kPackedEntryCount || bytes.empty()) return false;
    std::string image;
    if (!WriteZpImage(bytes, options, &image)) return false;
    // The recorded size is that of the original bytes, not of the compressed image; the image's
    // own length only determines the space it takes in the data file.
    Put({entry, std::move(image), static_cast<std::uint32_t>(bytes.size()), true});
    return true;
}

bool ArchiveWriter::AddLoose(int entry, const std::string& bytes, const ZpOptions& options) {
    if (entry < kPackedEntryCount || entry >= kLastEntry) return false;
    std::string image;
    if (!WriteZpImage(bytes, options, &image)) return false;
    char name[32];
    // Loose files are numbered from the end of the packed range, so entry kPackedEntryCount itself
    // becomes D00000.bin.
    std::snprintf(name, sizeof name, "D%05d.bin", entry - kPackedEntryCount);
    PutFile({name, std::move(image)});
    return true;
}

// Builds two levels of PackImage: the outer one holds one image per content item, and each of
// those starts with a header part followed by the item's own parts. Any bad item returns before
// PutFile, leaving the writer unchanged.
bool ArchiveWriter::AddContentFile(int fileNumber, const std::vector<ContentItem>& items) {
    if (fileNumber < 0 || fileNumber > 999999 || items.empty()) return false;
    std::vector<std::string> packed;
    for (const ContentItem& item : items) {
        if (item.looseEntries.size() > 255) return false;
        std::string header;
        AppendLe32(header, item.contentNumber);
        AppendLe32(header, static_cast<std::uint32_t>(item.looseEntries.size()));
        for (int loose : item.looseEntries) {
            if (loose < kPackedEntryCount || loose > kLastEntry) return false;
            // Each loose entry takes eight header bytes, its number relative to the packed range
            // and a zero word. With the two leading words, two loose entries make a header of 24
            // bytes.
            AppendLe32(header, static_cast<std::uint32_t>(loose - kPackedEntryCount));
            AppendLe32(header, 0);
        }
        std::vector<std::string> parts{header};
        parts.insert(parts.end(), item.items.begin(), item.items.end());
        packed.push_back(PackImage(parts));
    }
    char name[32];
    std::snprintf(name, sizeof name, "%06d.bin", fileNumber);
    PutFile({name, PackImage(packed)});
    return true;
}

// The pointers refer into entries_, so they hold only until the next change to it.
std::vector<const ArchiveWriter::Entry*> ArchiveWriter::Ordered() const {
    std::vector<const Entry*> ordered;
    for (const Entry& e : entries_) ordered.push_back(&e);
    std::sort(ordered.begin(), ordered.end(), [](const Entry* a, const Entry* b) { return a->number < b->number; });
    return ordered;
}

std::string ArchiveWriter::IndexImage(std::uint64_t* dataSize) const {
    // Starts with every record zeroed, so a number without an entry keeps a present field of 0.
    // The record's position is the entry number itself, which is why the Add methods check the
    // range.
    std::string index(static_cast<std::size_t>(kPackedEntryCount) * kIndexRecordSize, '\0');
    std::uint64_t offset = 0;
    for (const Entry* e : Ordered()) {
        const std::size_t at = static_cast<std::size_t>(e->number) * kIndexRecordSize;
        PutLe(index, at + 0, offset, 8);
        PutLe(index, at + 8, e->size, 4);
        PutLe(index, at + 16, 1, 4);  // present
        PutLe(index, at + 24, e->compressed ? 1 : 0, 8);
        // Advances by the padded length of the stored bytes, not by e->size. Entries of 20 and 5
        // stored bytes get offsets 0 and 32, and the total is 48.
        offset += Padded(e->bytes.size());
    }
    if (dataSize != nullptr) *dataSize = offset;
    return index;
}

bool ArchiveWriter::Write(const std::string& outFolder) const {
    const std::string res = platform::JoinPath(outFolder, "res");
    if (!platform::CreateFolders(outFolder) || !platform::CreateFolders(res)) return false;
    const std::string index = IndexImage();
    std::string data;
    // Must repeat the order and padding used by IndexImage, or the offsets in the index would
    // point at the wrong bytes.
    for (const Entry* e : Ordered()) {
        data += e->bytes;
        data.append(Padded(e->bytes.size()) - e->bytes.size(), '\0');
    }
    if (!platform::WriteFileAtomically(platform::JoinPath(outFolder, "DATA0.ZRL"), index.data(), index.size()) ||
        !platform::WriteFileAtomically(platform::JoinPath(outFolder, "DATA1.ZRL"), data.data(), data.size())) {
        return false;
    }
    for (const LooseFile& f : files_) {
        if (!platform::WriteFileAtomically(platform::JoinPath(res, f.name), f.bytes.data(), f.bytes.size())) {
            return false;
        }
    }
    return true;
}

namespace {

// Returns false so that callers can report and leave in one statement; a null error pointer just
// drops the message.
bool Fail(std::string* error, const std::string& message) {
    if (error != nullptr) *error = message;
    return false;
}

// Takes plain digits only, so signs and 0x are refused. The nine-digit limit keeps std::stol from
// overflowing even where long has 32 bits.
bool ParseNumber(const std::string& word, long max, long* value) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos || word.size() > 9) return false;
    *value = std::stol(word);
    return *value <= max;
}

}  // namespace

bool BuildDemoArchive(const std::string& demoFolder, const std::string& outFolder, std::string* error) {
    std::string listing;
    const std::string listingPath = platform::JoinPath(demoFolder, "archive.txt");
    if (!platform::ReadWholeFile(listingPath, listing)) return Fail(error, "cannot read " + listingPath);
    ArchiveWriter archive;
    std::istringstream lines(listing);
    std::string line;
    // Counts blank and comment lines too, so the number in a message matches the listing.
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        const std::string where = listingPath + ":" + std::to_string(number) + ": ";
        long a = 0;
        long b = 0;
        // Checked first because this form starts with a keyword where the others have an entry
        // number.
        if (w[0] == "content") {
            if (w.size() < 3 || !ParseNumber(w[1], 999999, &a) || !ParseNumber(w[2], 0xFFFFFF, &b)) {
                return Fail(error, where + "content <file number> <content number> [<loose entry> ...]");
            }
            ContentItem item;
            item.contentNumber = static_cast<std::uint32_t>(b);
            for (std::size_t i = 3; i < w.size(); ++i) {
                long loose = 0;
                if (!ParseNumber(w[i], kLastEntry, &loose)) return Fail(error, where + "bad loose entry " + w[i]);
                item.looseEntries.push_back(static_cast<int>(loose));
            }
            if (!archive.AddContentFile(static_cast<int>(a), {item})) return Fail(error, where + "bad content file");
            continue;
        }
        // Comes before the general form, whose limit of four words would refuse a builder with
        // several arguments.
        if (w.size() >= 3 && w[1] == "built") {
            if (!ParseNumber(w[0], kLastEntry, &a)) return Fail(error, where + "bad entry " + w[0]);
            std::string bytes;
            std::string why;
            const std::vector<std::string> args(w.begin() + 3, w.end());
            if (!BuildDemoEntry(w[2], demoFolder, args, &bytes, &why)) return Fail(error, where + why);
            const int entry = static_cast<int>(a);
            // The number alone decides the destination here: below kPackedEntryCount the result
            // goes into the data file, otherwise it becomes a loose file.
            const bool added = entry < kPackedEntryCount ? archive.AddCompressed(entry, bytes)
                                                         : archive.AddLoose(entry, bytes);
            if (!added) return Fail(error, where + "cannot add entry " + w[0]);
            continue;
        }
        if (w.size() < 3 || w.size() > 4 || !ParseNumber(w[0], kLastEntry, &a)) {
            return Fail(error, where + "<entry> stored|compressed|loose <file> [<piece size>]");
        }
        ZpOptions options;
        if (w.size() == 4) {
            // Stored entries are not cut into pieces, so a size on such a line is an error; so is
            // a size of zero.
            if (w[1] == "stored" || !ParseNumber(w[3], kZpMaxPieceSize, &b) || b == 0) {
                return Fail(error, where + "bad piece size");
            }
            options.pieceSize = static_cast<std::uint32_t>(b);
        }
        std::string bytes;
        const std::string source = platform::JoinPath(demoFolder, w[2]);
        if (!platform::ReadWholeFile(source, bytes)) return Fail(error, where + "cannot read " + source);
        const int entry = static_cast<int>(a);
        // Stays false for an unknown storage word, so that case ends in the same message as a
        // refused entry.
        bool added = false;
        if (w[1] == "stored") {
            added = archive.AddStored(entry, std::move(bytes));
        } else if (w[1] == "compressed") {
            added = archive.AddCompressed(entry, bytes, options);
        } else if (w[1] == "loose") {
            added = archive.AddLoose(entry, bytes, options);
        }
        if (!added) return Fail(error, where + "cannot add entry " + w[0] + " as " + w[1]);
    }
    if (!archive.Write(outFolder)) return Fail(error, "cannot write the archive into " + outFolder);
    return true;
}

}  // namespace databuild
