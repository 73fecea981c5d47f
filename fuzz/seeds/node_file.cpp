// Node files: the demo data's (archive entry 316) and a few from the writer: a dead end, a
// four-way node, a chain of road points, and one cut short.
#include <string>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/node_file_writer.h"

namespace {

bool Add(zorel::fuzz::SeedSink& sink, const std::string& label, const std::string& source) {
    databuild::NodeFile file;
    std::string error;
    if (!databuild::ParseNodeSource(source, &file, &error)) return false;
    const std::string bytes = databuild::NodeFileImage(file);
    sink.Add(label, bytes.data(), bytes.size());
    return true;
}

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(316);
    if (demo.empty()) return false;
    sink.Add("demo", demo.data(), demo.size());
    sink.Add("demo-cut", demo.data(), demo.size() / 2);
    return Add(sink, "dead-end", "target 0 0 0\ntarget 1 900 0\npoint a 300 0\npoint b 0 400\nroad 0 a 1\nroad 0 b\ncity 0 0\n") &&
           Add(sink, "four-way",
               "target 0 500 500\ntarget 1 0 500\ntarget 2 1000 500\ntarget 3 500 0\ntarget 4 500 1000\n"
               "road 0 1 flags=2\nroad 0 2 flags=16\nroad 0 3\nroad 0 4\n") &&
           Add(sink, "chain", "target 0 0 0\ntarget 470 5000 0\npoint a 1000 0\npoint b 2000 0\npoint c 3000 0\n"
                              "road 0 a b c 470\ncity 470 0\n");
}

}  // namespace

ZOREL_FUZZ_SEEDS(node_file, Write)
