// The officer editor's tables: the random-name table and the face owners.
//
// The random-name table (archive entry 1065), a typed table of one name a row:
//   column 0 u16 value, 1 string name (Big5, at most two characters), 2 string second text,
//   3-6 signed bytes: family flag, given flag, male flag, female flag.
// The source (demo/editor/random_names.txt) gives one name a line:
//   <name> <family 0/1> <given 0/1> <male 0/1> <female 0/1>
// names in UTF-8; '#' starts a comment.
#pragma once

#include <string>
#include <vector>

namespace databuild {

// The image of the source's names. False with the line and the reason in *error.
[[nodiscard]] bool RandomNameTableImage(const std::string& source, std::string* image, std::string* error);

// Archive kind "name_table <source>".
[[nodiscard]] bool BuildRandomNameTableEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                             std::string* bytes, std::string* error);

// The face-owner table (archive entry 1047): one signed 16-bit officer id a face, at face - 1,
// for the faces 1-1400; -1 where the source names none. The source gives one face a line:
//   <face 1-1400> <officer 0-1299>
[[nodiscard]] bool FaceOwnerTableImage(const std::string& source, std::string* image, std::string* error);
// Archive kind "face_owners <source>".
[[nodiscard]] bool BuildFaceOwnerTableEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                            std::string* bytes, std::string* error);

// A table of the encyclopaedia's gallery (archive entries 985, 1042 and 1044): rows x width
// signed 16-bit values, -1 where the source gives none. Each source line fills one row from a
// column on:
//   <row> <value> [<value> ...]
// values -1..32767, at most width - first of them.
[[nodiscard]] bool GalleryTableImage(const std::string& source, int width, int rows, int first, std::string* image,
                                     std::string* error);
// Archive kind "gallery_table <source> <width> <rows> <first column>".
[[nodiscard]] bool BuildGalleryTableEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                          std::string* bytes, std::string* error);

}  // namespace databuild
