/*
 * Parses numbered text lines into vectors indexed by row, and packs three such vectors into nested
 * archives as one-column tables. ParseTextSource and TextContainerImage do not call each other:
 * the caller parses its sources first and passes the filled vectors on. Nothing is kept between
 * calls, and both signal failure by returning false.
 */
#include "tools/databuild/text_writer.h"

#include <cstdlib>

#include "tools/databuild/archive_writer.h"
#include "tools/databuild/xls_writer.h"

namespace databuild {

namespace {

// A text's index becomes its row number because rows are added in order. An empty text still takes
// a row, so the texts after it keep their numbers.
bool TableImage(const std::vector<std::string>& texts, std::string* image) {
    XlsWriter writer({kXlsColumnString});
    for (const std::string& text : texts) {
        const std::size_t row = writer.AddRow();
        if (!writer.SetString(row, 0, text)) return false;
    }
    return writer.Build(image);
}

// One pass from left to right, so a doubled backslash is used up before the character after it is
// looked at: two backslashes and an n give one backslash and the letter n, not a line break. An
// unknown escape or a lone backslash at the end stays as written.
std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == 'n') { out += '\n'; ++i; continue; }
            if (next == 'e') { out += '\033'; ++i; continue; }
            if (next == '\\') { out += '\\'; ++i; continue; }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

bool TextContainerImage(const std::vector<std::string>& gameTexts, const std::vector<std::string>& systemTexts,
                        const std::vector<std::string>& mapScreenTexts, std::string* image) {
    std::string tables[3];
    if (!TableImage(gameTexts, &tables[0]) || !TableImage(systemTexts, &tables[1]) ||
        !TableImage(mapScreenTexts, &tables[2]))
        return false;
    // The tables are told apart only by their position in the inner pack, so their order must
    // stay. The caller's image is set only once all three are built.
    const std::string inner = PackImage({tables[0], tables[1], tables[2]});
    *image = PackImage({inner});
    return true;
}

bool ParseTextSource(const std::string& source, std::vector<std::string>* texts, std::string* error) {
    std::size_t start = 0;
    int lineNo = 0;
    // A row has one text: a second line for it would silently take the first one's place.
    std::vector<bool> given;
    while (start <= source.size()) {
        std::size_t end = source.find('\n', start);
        if (end == std::string::npos) end = source.size();
        std::string line = source.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') {
            if (end == source.size()) break;
            continue;
        }
        char* after = nullptr;
        const long row = std::strtol(line.c_str(), &after, 10);
        // Rejects a line without leading digits and one like "12abc"; "12" alone is valid and
        // gives row 12 an empty text. A number too big for long comes back from strtol as its
        // limit and fails the range test.
        if (after == line.c_str() || row < 0 || row > 65534 || (*after != ' ' && *after != '\0')) {
            if (error != nullptr) *error = "line " + std::to_string(lineNo) + ": " + line;
            return false;
        }
        const auto at = static_cast<std::size_t>(row);
        if (given.size() <= at) given.resize(at + 1, false);
        if (given[at]) {
            if (error != nullptr) *error = "line " + std::to_string(lineNo) + ": row " + std::to_string(row) + " is given twice";
            return false;
        }
        given[at] = true;
        // Only the first space separates; further spaces belong to the text.
        const std::string text = *after == ' ' ? Unescape(std::string(after + 1)) : std::string();
        // Grows but never shrinks: row 5 on an empty vector makes six texts, 0 to 4 empty.
        if (texts->size() <= static_cast<std::size_t>(row)) texts->resize(static_cast<std::size_t>(row) + 1);
        (*texts)[static_cast<std::size_t>(row)] = text;
        if (end == source.size()) break;
    }
    return true;
}

}  // namespace databuild
