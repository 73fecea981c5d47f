// The officer editor's data file "editdata.zrl" for the demo: the 262144-byte image that the game
// reads from the user's save folder, with the historical officers' edits cleared and the
// registered officers (700-849) of a source file filled in.
//
// The source (demo/editor/registered.txt) gives one registered officer a line:
//   officer <700-849> family=<text> given=<text> birthYear=<year> deathYear=<year> <field>=<value> ...
// texts in UTF-8 (stored as code page 950, cut nowhere: a text too long for its field is an error),
// numbers within their fields' ranges, "none" for an id or a byte that names nothing. The other
// fields: reading, secondName, secondReading, profile (texts); sex, face, profileCodeB, birthplace,
// ability (four), aptitude (three), tactic, skillLevel (up to twenty), skill, juushinSkill,
// familyHead, father, mother, spouse, swornGroup, linked, profileCodeE, profileCodeF,
// profileSwitch (three), profileCodeG, profileCodeH, repute (three), compatibilityModel.
// A slot the source does not name is written as the editor leaves a cleared one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

inline constexpr std::uint32_t kEditDataImageSize = 262144;
inline constexpr const char* kDemoEditDataSource = "editor/registered.txt";
// Where the builder puts the demo's file, below its output folder: the file to copy into a
// user's save folder for the demo's registered officers.
inline constexpr const char* kDemoEditDataFolder = "demo_save";
inline constexpr const char* kEditDataFile = "editdata.zrl";

// One registered officer of a source: his id and the 1118 bytes of his record as the editor's
// data file holds it (the six texts at their widths, then the profile).
struct RegisteredOfficerBytes {
    int id = 0;
    std::string bytes;
};
// The source's officers in line order. False (with the file, line and reason in *error) for a
// line that does not parse.
[[nodiscard]] bool ParseRegisteredOfficers(const std::string& source, const std::string& sourceName,
                                           std::vector<RegisteredOfficerBytes>* out, std::string* error);

// The image of the source's registered officers. False (with the file, line and reason in
// *error) for a line that does not parse.
[[nodiscard]] bool EditDataImage(const std::string& source, const std::string& sourceName, std::string* image,
                                 std::string* error);

// Reads the demo folder's source and writes the image to <out>/demo_save/editdata.zrl.
[[nodiscard]] bool BuildDemoEditData(const std::string& demoFolder, const std::string& outFolder, std::string* error);

}  // namespace databuild
