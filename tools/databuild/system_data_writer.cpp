/*
 * Builds the 4096-byte system data image and writes it to the demo's output folder.
 * SystemDataImage first lays down zeros, the section tags and the default options, then applies
 * the source line by line to the play record. A line starts with a name that is looked up first
 * among the counters and then among the kinds, which decides how the numbers after it are stored.
 * The error pointer must not be null in these functions, as it is written without a check.
 */
#include "tools/databuild/system_data_writer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "platform/file.h"
#include "tools/databuild/edit_data_writer.h"

namespace databuild {

namespace {

constexpr std::size_t kSystemImageSize = 4096;
constexpr std::size_t kSystemTagSize = 32;
constexpr std::size_t kSystemPlayConfigSize = 512;
// The sections: the environment's tag, the options' tag, the options and their end tag, then the
// play record's tag and the record, each section on a 32-byte boundary.
constexpr std::size_t kSystemPlayConfigAt = 2 * kSystemTagSize;
// The options start at 64, so this is 576, the record's tag lies at 608 and the record itself at
// 640.
constexpr std::size_t kSystemEndTagAt = kSystemPlayConfigAt + kSystemPlayConfigSize;
constexpr std::size_t kSystemRecordTagAt = kSystemEndTagAt + kSystemTagSize;
constexpr std::size_t kSystemRecordAt = kSystemRecordTagAt + kSystemTagSize;
// The first start's notice has been shown.
constexpr std::size_t kSystemFirstStartByte = 240;

// Where each kind's bytes lie in the play record, and its numbers' range.
struct SSystemRecordKind {
    const char* name;
    // The byte for number 0, even where the range starts at 1: achievement 1 is byte 1602 of the
    // record.
    std::size_t offset;
    int first;
    int last;
};
// The ranges must not overlap each other or the counters. Events end at byte 1877, the two
// counters take 1878 to 1881, and films start at 1882. The last film is record byte 1916, or image
// byte 2556, well inside the image.
constexpr SSystemRecordKind kSystemRecordKinds[] = {
    {"officers", 100, 0, 1299},
    {"achievements", 1601, 1, 42},
    {"events", 1778, 0, 99},
    {"films", 1882, 0, 34},
};

// The play record's counters: one number each, a little-endian word at its offset.
struct SSystemRecordCounter {
    const char* name;
    std::size_t offset;
};
constexpr SSystemRecordCounter kSystemRecordCounters[] = {
    {"duels", 1878},
    {"debates", 1880},
};
constexpr int kSystemCounterLimit = 65535;

// A whole word of digits within first-last.
bool SystemNumber(const std::string& word, int first, int last, int* n) {
    // stoi stops quietly at the first character that is no digit, so the count of used characters
    // is compared with the length to refuse "12x". It throws for words without a number and for
    // values beyond an int, and both are turned into false.
    std::size_t used = 0;
    try {
        *n = std::stoi(word, &used);
    } catch (...) {
        return false;
    }
    return used == word.size() && *n >= first && *n <= last;
}

// A counter's line: exactly one number of 0-65535 into its word.
bool SystemCounterLine(const SSystemRecordCounter& counter, std::istringstream& words, const std::string& where,
                       std::string* image, std::string* error) {
    std::string word;
    std::string extra;
    int n = -1;
    // The last read has to fail, since a second word on the line is an error.
    if (!(words >> word) || !SystemNumber(word, 0, kSystemCounterLimit, &n) || (words >> extra)) {
        *error = where + counter.name + " takes one number of 0-" + std::to_string(kSystemCounterLimit);
        return false;
    }
    // The low byte goes first: 1000 is stored as E8 03.
    const std::size_t at = kSystemRecordAt + counter.offset;
    (*image)[at] = static_cast<char>(static_cast<std::uint8_t>(n & 0xff));
    (*image)[at + 1] = static_cast<char>(static_cast<std::uint8_t>(n >> 8));
    return true;
}

// Copies the name without its terminating zero, so the image must already be sized and zeroed; the
// rest of the 32-byte tag then stays zero.
void SystemTag(std::string* image, std::size_t at, const char* name) {
    std::memcpy(image->data() + at, name, std::strlen(name));
}

// The options as a new player's system data holds them.
void SystemDefaultOptions(std::string* image) {
    // Positions count from the start of the options, so option 227 is image byte 291. They must
    // stay below 512, where the end tag begins.
    auto option = [image](std::size_t n, int value) {
        (*image)[kSystemPlayConfigAt + n] = static_cast<char>(static_cast<std::uint8_t>(value));
    };
    for (std::size_t i = 2; i <= 5; ++i) option(i, 9);
    for (std::size_t i = 26; i <= 225; ++i) option(i, 255);
    option(227, 1);
    option(228, 100);
    option(230, 1);
    option(249, 1);
    option(kSystemFirstStartByte, 1);
}

}  // namespace

bool SystemDataImage(const std::string& source, const std::string& sourceName, std::string* image, std::string* error) {
    // Must come first: everything after it writes at fixed offsets into this buffer. Whatever the
    // string held before is replaced.
    image->assign(kSystemImageSize, '\0');
    SystemTag(image, 0, "Environment");
    SystemTag(image, kSystemTagSize, "Play Config");
    SystemTag(image, kSystemEndTagAt, "End");
    SystemTag(image, kSystemRecordTagAt, "PlayRecord");
    SystemDefaultOptions(image);
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::string where = sourceName + ":" + std::to_string(number) + ": ";
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind)) continue;
        const SSystemRecordCounter* counter = nullptr;
        for (const SSystemRecordCounter& c : kSystemRecordCounters)
            if (kind == c.name) counter = &c;
        // A counter uses up its whole line. If the same counter comes again, the later number
        // replaces the earlier one.
        if (counter != nullptr) {
            if (!SystemCounterLine(*counter, words, where, image, error)) return false;
            continue;
        }
        const SSystemRecordKind* found = nullptr;
        for (const SSystemRecordKind& k : kSystemRecordKinds)
            if (kind == k.name) found = &k;
        if (found == nullptr) {
            *error = where + "no kind \"" + kind + "\"";
            return false;
        }
        std::string word;
        // A kind's line may list any number of entries, and each sets its own byte to 1, so a
        // repeated number changes nothing.
        while (words >> word) {
            int n = -1;
            if (!SystemNumber(word, found->first, found->last, &n)) {
                *error = where + kind + " takes " + std::to_string(found->first) + "-" + std::to_string(found->last) +
                         ", not \"" + word + "\"";
                return false;
            }
            (*image)[kSystemRecordAt + found->offset + static_cast<std::size_t>(n)] = 1;
        }
    }
    return true;
}

bool BuildDemoSystemData(const std::string& demoFolder, const std::string& outFolder, std::string* error) {
    const std::string path = platform::JoinPath(demoFolder, kDemoSystemDataSource);
    std::string source;
    if (!platform::ReadWholeFile(path, source)) {
        *error = "cannot read " + path;
        return false;
    }
    std::string image;
    // The image is complete before the folder is touched, so a bad source line leaves the output
    // as it was.
    if (!SystemDataImage(source, kDemoSystemDataSource, &image, error)) return false;
    const std::string folder = platform::JoinPath(outFolder, kDemoEditDataFolder);
    const std::string file = platform::JoinPath(folder, kSystemDataFile);
    if (!platform::CreateFolders(folder) || !platform::WriteFileAtomically(file, image.data(), image.size())) {
        *error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace databuild
