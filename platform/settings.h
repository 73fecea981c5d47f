// The stand-in for the registry keys of the current user: one small typed key-value file per key,
// under the XDG config folder. "Software\VarnHolt\Zorel\System Config" lives in
// <config>/VarnHolt/Zorel/System Config.
//
// The file is plain text, one value a line, in the order of the upper-cased names:
//     SCREEN_W = number 1280
//     TITLE = string "a \"quoted\" text\\ with \x0A control and \xA4\xA4 Big5 bytes"
// Names that are not plain ([A-Za-z0-9_.-]+) are written quoted like a string. Blank lines and
// lines starting with '#' are comments. A line that does not parse is ignored (only that line),
// and the next write rewrites the file without it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The key of the game's screen and sound settings.
inline constexpr const char* kSystemConfigKey = "Software\\VarnHolt\\Zorel\\System Config";

// The kinds of value: the registry's REG_DWORD and REG_SZ (opaque bytes, Big5 for the game).
enum class SettingType : std::uint8_t { Number, String };

// What a query found. Range checks belong to the callers.
enum class SettingResult : std::uint8_t {
    Ok,         // present with the asked type; the out value is set
    Missing,    // no value of that name (or the store is not open); the out value is untouched
    WrongType,  // present with another type; the out value is untouched
};

// The file that stands for a key path of the current user, or empty when the path is refused.
// The path must be "Software\" (any case) and at least one more piece; the pieces are separated by
// one backslash, become folders and the file name, and must each be 1-255 printable ASCII bytes
// other than '/', and neither "." nor "..". So a key can never reach outside the config folder.
[[nodiscard]] std::string SettingsFilePath(std::string_view keyPath);

// An open key: the values of its file, read when it opens.
//
// Every write re-reads the file, applies its one change and writes the whole file with
// WriteFileAtomically, so a torn write leaves the old file, and two stores open on the same key in
// one process never lose each other's writes. When the write fails, the store keeps the values it
// had. Queries answer from the values read by the last Open, Reload or write. One store is used by
// one thread at a time; the file work of all stores is serialised by one lock of the process.
class SettingsStore {
public:
    SettingsStore() = default;

    // Opens the key, creating its folders (0700) and an empty file when missing. False when the
    // path is refused or the file cannot be made or read; the store is then closed.
    [[nodiscard]] bool Open(std::string_view keyPath);
    void Close();
    [[nodiscard]] bool IsOpen() const { return !filePath_.empty(); }
    // The file of the open key (empty when not open).
    [[nodiscard]] const std::string& FilePath() const { return filePath_; }
    // Reads the file again; false (and no values) when it cannot be read.
    [[nodiscard]] bool Reload();

    // Names compare without regard to the case of ASCII letters (the trail byte of a Big5
    // character is never folded).
    [[nodiscard]] SettingResult QueryNumber(std::string_view name, std::uint32_t& out) const;
    [[nodiscard]] SettingResult QueryString(std::string_view name, std::string& out) const;
    [[nodiscard]] SettingResult QueryType(std::string_view name, SettingType& out) const;

    // Sets a value, replacing one of the same name whatever its type; a value that exists keeps the
    // spelling of its name. False when the store is not open, the name holds a NUL byte or is
    // longer than 16383 bytes, or the file cannot be written.
    [[nodiscard]] bool SetNumber(std::string_view name, std::uint32_t value);
    [[nodiscard]] bool SetString(std::string_view name, std::string_view value);
    // Removes a value. True when it is gone afterwards (a missing value needs no write); false when
    // the store is not open or the file cannot be written (the value then stays).
    [[nodiscard]] bool Delete(std::string_view name);

    // The names of the values, in their own spelling, in the file's order.
    [[nodiscard]] std::vector<std::string> ValueNames() const;
    // Lines of the file that the last read ignored because they did not parse.
    [[nodiscard]] std::size_t IgnoredLines() const { return ignoredLines_; }

    // One value as the file holds it.
    struct Value {
        std::string name;  // the spelling it was first written with
        SettingType type = SettingType::Number;
        std::uint32_t number = 0;
        std::string text;
    };
    using ValueMap = std::map<std::string, Value>;  // keyed by the upper-cased name

private:
    [[nodiscard]] bool Write(std::string_view name, const Value* value);

    std::string keyPath_;
    std::string filePath_;
    ValueMap values_;
    std::size_t ignoredLines_ = 0;
};

}  // namespace platform
