// The demo's system data file "sysdata.zrl": the 4096-byte image that the game reads from the
// user folder, stored plain, with the play options at their defaults (the first start's notice
// already shown) and a play record of what a player of the demo has met and seen.
//
// The source (demo/library/play_record.txt) gives one kind a line, then its numbers:
//   officers <0-1299>...      officers met (the officer encyclopaedia shows them)
//   events <0-99>...          story events seen
//   films <0-34>...           films seen
//   achievements <1-42>...    achievements unlocked
//   duels <0-65535>           duels fought (achievement 9's count), one number
//   debates <0-65535>         debates held (achievement 10's count), one number
// "#" starts a comment; a kind may come on several lines.
#pragma once

#include <string>

namespace databuild {

inline constexpr const char* kDemoSystemDataSource = "library/play_record.txt";
inline constexpr const char* kSystemDataFile = "sysdata.zrl";

// The image of the source. False (with the file, line and reason in *error) for a line that does
// not parse or a number out of its kind's range.
[[nodiscard]] bool SystemDataImage(const std::string& source, const std::string& sourceName, std::string* image,
                                   std::string* error);

// Reads the demo folder's source and writes the image to <out>/demo_save/sysdata.zrl.
[[nodiscard]] bool BuildDemoSystemData(const std::string& demoFolder, const std::string& outFolder, std::string* error);

}  // namespace databuild
