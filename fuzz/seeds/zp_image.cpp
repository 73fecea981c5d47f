// ".zp" images: the loose entries of the demo data, and small images of every shape the writer
// makes (one piece, several, a raw last piece, stored pieces).
#include <filesystem>
#include <string>

#include "fuzz/seed_writer.h"
#include "fuzz/support/fuzz_env.h"
#include "tools/databuild/zp_writer.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(sink.DataFolder() + "/res", error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 1 && name[0] == 'D') sink.Add("demo-" + name, zorel::fuzz::ReadWholeFile(entry.path()));
    }
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "pieces of the image " + std::to_string(i) + "\n";
    struct Shape {
        const char* label;
        databuild::ZpOptions options;
        std::string data;
    };
    const Shape shapes[] = {
        {"one-piece", {}, "a short image"},
        {"several-pieces", {4096, 6, false, -1}, text},
        {"raw-last-piece", {4096, 6, true, -1}, text},
        {"stored-pieces", {1024, 0, false, -1}, text.substr(0, 5000)},
    };
    for (const Shape& shape : shapes) {
        std::string image;
        if (!databuild::WriteZpImage(shape.data, shape.options, &image)) return false;
        sink.Add(shape.label, image.data(), image.size());
    }
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(zp_image, Write)
