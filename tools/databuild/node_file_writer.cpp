/*
 * Reads a road graph from text and writes it as the packed little-endian node file. BuildNodeEntry
 * gets the text from ReadLandNodeSource, ParseNodeSource turns it into a NodeFile and
 * NodeFileImage lays that out as bytes. Parsing takes two passes: nodes are stored as they come
 * while roads wait, because a point's element index starts after the last target and is unknown
 * until the source ends. The road curves are laid last, from the finished graph.
 */
#include "tools/databuild/node_file_writer.h"

#include <map>
#include <sstream>

#include "tools/databuild/land_nodes.h"

namespace databuild {

namespace {

void NodePut16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// Low half first: 0x12345678 is written as 78 56 34 12.
void NodePut32(std::string& out, std::uint32_t v) {
    NodePut16(out, v & 0xFFFF);
    NodePut16(out, v >> 16);
}

// A node always takes 20 bytes: id 2, a zero byte, kind 1, x and z 4 each, and four neighbours of
// 2. Negative coordinates go out in two's complement.
void PutNode(std::string& out, const NodeFileNode& node) {
    NodePut16(out, node.id);
    out.push_back('\0');
    out.push_back(static_cast<char>(node.kind));
    NodePut32(out, static_cast<std::uint32_t>(node.x));
    NodePut32(out, static_cast<std::uint32_t>(node.z));
    // Empty neighbour slots are filled with 0xFFFF to keep the size fixed.
    for (std::size_t i = 0; i < 4; ++i) NodePut16(out, i < node.neighbours.size() ? node.neighbours[i] : 0xFFFF);
}

// The whole word must be a number: "12ab" fails because only two characters are used. Base 0 takes
// 0x10 as 16 and 010 as 8. stoll throws on text and on overflow, and both come back as false.
bool ToInt(const std::string& word, long long* value) {
    if (word.empty()) return false;
    std::size_t used = 0;
    try {
        *value = std::stoll(word, &used, 0);
    } catch (...) {
        return false;
    }
    return used == word.size();
}

}  // namespace

std::string NodeFileImage(const NodeFile& file) {
    std::string out = "NGTS0010";
    // Both counts come before both lists. Targets must be written before points, since the
    // neighbour indexes count through them in that order.
    NodePut32(out, static_cast<std::uint32_t>(file.targets.size()));
    NodePut32(out, static_cast<std::uint32_t>(file.points.size()));
    for (const NodeFileNode& node : file.targets) PutNode(out, node);
    for (const NodeFileNode& node : file.points) PutNode(out, node);
    out += CurveNetworkImage(file.curves);
    NodePut32(out, static_cast<std::uint32_t>(file.routeRanges.size()));
    for (const NodeFileRouteRange& r : file.routeRanges) {
        NodePut16(out, r.group);
        NodePut16(out, r.first);
        NodePut16(out, r.last);
    }
    NodePut32(out, static_cast<std::uint32_t>(file.routes.size()));
    // Each route takes 19 bytes with no padding: 4 + 4 + 2 + 2 + 4 + 3.
    for (const NodeFileRoute& route : file.routes) {
        NodePut32(out, static_cast<std::uint32_t>(route.x));
        NodePut32(out, static_cast<std::uint32_t>(route.z));
        NodePut16(out, route.nodeA);
        NodePut16(out, route.nodeB);
        NodePut32(out, route.value);
        for (std::uint8_t b : route.bytes) out.push_back(static_cast<char>(b));
    }
    NodePut32(out, static_cast<std::uint32_t>(file.nodeCity.size()));
    for (const auto& [node, city] : file.nodeCity) {
        NodePut32(out, node);
        NodePut16(out, city);
    }
    return out;
}

// *file is cleared first and filled as lines are read, so after false it can hold part of a graph.
bool ParseNodeSource(const std::string& source, NodeFile* file, std::string* error) {
    *file = NodeFile();
    // A road kept until all nodes are known, so it may name nodes given further down; its line is
    // kept for messages.
    struct Pending {
        std::vector<std::string> names;
        std::uint8_t flags = 0;
        int line = 0;
    };
    std::map<std::string, std::pair<bool, std::size_t>> byName;  // (is target, position)
    std::vector<Pending> roads;
    std::istringstream lines(source);
    std::string text;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(lines, text)) {
        ++lineNo;
        if (const std::size_t hash = text.find('#'); hash != std::string::npos) text.resize(hash);
        std::istringstream words(text);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        long long a = 0;
        long long b = 0;
        long long c = 0;
        if (w[0] == "target" || w[0] == "point") {
            const bool target = w[0] == "target";
            if (w.size() < 4 || !ToInt(w[2], &b) || !ToInt(w[3], &c)) return fail(w[0] + " <id> <x> <z>");
            NodeFileNode node;
            node.x = static_cast<std::int32_t>(b);
            node.z = static_cast<std::int32_t>(c);
            if (target) {
                if (!ToInt(w[1], &a) || a < 0 || a > 0xFFFF) return fail("a target needs a node id");
                node.id = static_cast<std::uint16_t>(a);
            } else {
                // Points are numbered by position: the first gets 2500, the third 2502. The name
                // from the source serves only to look the node up.
                node.id = static_cast<std::uint16_t>(2500 + file->points.size());
            }
            for (std::size_t i = 4; i < w.size(); ++i) {
                if (w[i].rfind("kind=", 0) == 0 && ToInt(w[i].substr(5), &a)) {
                    node.kind = static_cast<std::uint8_t>(a);
                } else {
                    return fail("unknown word " + w[i]);
                }
            }
            // The position is taken before the push_back below, so it is the index the node is
            // about to get. Targets and points share one set of names, and the key is the word as
            // written: a road must spell a target's id the same way.
            if (!byName.emplace(w[1], std::make_pair(target, target ? file->targets.size() : file->points.size())).second) {
                return fail(w[1] + " given twice");
            }
            (target ? file->targets : file->points).push_back(node);
        } else if (w[0] == "road") {
            Pending road;
            road.line = lineNo;
            for (std::size_t i = 1; i < w.size(); ++i) {
                if (w[i].rfind("flags=", 0) == 0) {
                    if (!ToInt(w[i].substr(6), &a)) return fail("flags=<number>");
                    road.flags = static_cast<std::uint8_t>(a);
                } else {
                    road.names.push_back(w[i]);
                }
            }
            if (road.names.size() < 2) return fail("a road joins two nodes or more");
            roads.push_back(road);
        } else if (w[0] == "city") {
            if (w.size() != 3 || !ToInt(w[1], &a) || !ToInt(w[2], &b)) return fail("city <node id> <city id>");
            file->nodeCity.emplace_back(static_cast<std::uint32_t>(a), static_cast<std::uint16_t>(b));
        } else {
            return fail("unknown statement " + w[0]);
        }
    }
    const std::size_t targets = file->targets.size();
    for (const Pending& road : roads) {
        // fail reads lineNo, so it is set back to the road's own line.
        lineNo = road.line;
        std::vector<std::pair<bool, std::size_t>> chain;
        for (const std::string& name : road.names) {
            const auto found = byName.find(name);
            if (found == byName.end()) return fail("no node " + name);
            chain.push_back(found->second);
        }
        // The references stay valid because no node is added in this pass.
        auto nodeAt = [&](const std::pair<bool, std::size_t>& n) -> NodeFileNode& {
            return n.first ? file->targets[n.second] : file->points[n.second];
        };
        auto element = [&](const std::pair<bool, std::size_t>& n) {
            // With 3 targets, the second point is element 3 + 1 = 4.
            return static_cast<std::uint16_t>(n.first ? n.second : targets + n.second);
        };
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            // The file keeps four neighbours a node: a fifth road would be cut off on one side.
            if (nodeAt(chain[i]).neighbours.size() >= 4) return fail("node " + road.names[i] + " has four roads already");
            // Both ends are checked before either is changed, so each link is always entered on
            // both sides.
            if (nodeAt(chain[i + 1]).neighbours.size() >= 4) return fail("node " + road.names[i + 1] + " has four roads already");
            nodeAt(chain[i]).neighbours.push_back(element(chain[i + 1]));
            nodeAt(chain[i + 1]).neighbours.push_back(element(chain[i]));
        }
        NodeFileRoad laid;
        for (const auto& n : chain) laid.elements.push_back(element(n));
        // Only the two ends decide; the nodes between may be of either sort.
        laid.route = chain.front().first && chain.back().first;
        file->roads.push_back(laid);
        if (laid.route) {
            NodeFileRoute route;
            const NodeFileNode& first = nodeAt(chain.front());
            const NodeFileNode& last = nodeAt(chain.back());
            // With 5 nodes this is index 2, the true middle; with 4 it is also index 2, the later
            // of the two middle ones.
            const NodeFileNode& middle = nodeAt(chain[chain.size() / 2]);
            // A road of two nodes has none between, so the link is placed halfway: x 100 and 301
            // give 200 by integer division.
            route.x = chain.size() > 2 ? middle.x : (first.x + last.x) / 2;
            route.z = chain.size() > 2 ? middle.z : (first.z + last.z) / 2;
            // These are node ids, unlike the neighbours and road elements, which are element
            // indexes.
            route.nodeA = first.id;
            route.nodeB = last.id;
            route.bytes[0] = road.flags;
            file->routes.push_back(route);
        }
    }
    LayRoadCurves(file, [](float, float) { return 0.0f; });
    return true;
}

bool BuildNodeEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                    std::string* error) {
    std::string source;
    if (!ReadLandNodeSource(demoFolder, args, &source, error)) return false;
    NodeFile file;
    std::string why;
    // The reason goes to a string of its own so that the source's name can be put before it.
    if (!ParseNodeSource(source, &file, &why)) {
        *error = args[0] + ": " + why;
        return false;
    }
    *bytes = NodeFileImage(file);
    return true;
}

}  // namespace databuild
