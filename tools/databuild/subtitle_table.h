// The film subtitle table (archive entry 1066): a typed table of 40 rows per film, each a start
// and an end time (16-bit, 1/60 s of film time) and the subtitle's text (up to two lines).
#pragma once

#include <string>
#include <vector>

namespace databuild {

struct DemoSubtitle {
    int film = 0;   // 0-34
    int index = 0;  // 0-39
    int start = 0;  // 1/60 s
    int end = 0;
    std::string text;  // code page 950, lines split by '\n'
};

// "FILM INDEX START END TEXT" lines ('#' comments, UTF-8 text, '|' between two lines); false with
// a message on a bad line.
[[nodiscard]] bool ReadSubtitleSource(const std::string& text, std::vector<DemoSubtitle>& out, std::string* error);
// 35 films of 40 rows; rows without a subtitle are 0, 0 and empty.
[[nodiscard]] bool WriteSubtitleTable(const std::vector<DemoSubtitle>& subtitles, std::string* image);

// The entry kind "subtitles <source>".
[[nodiscard]] bool BuildSubtitleTable(const std::string& demoFolder, const std::vector<std::string>& args,
                                      std::string* bytes, std::string* error);

}  // namespace databuild
