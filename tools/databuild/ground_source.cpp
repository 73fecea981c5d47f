/*
 * Turns a line-based text description of a landscape into a ground section. ParseGroundSource
 * fills a GroundSource; BuildGround then sets up a Shaper over it, samples the height of each grid
 * point, derives normals from those heights, classifies the cells, lays the painted cells over the
 * result and finally sets the coarse water levels. Points and cells are both stored x first, but a
 * column of points has height + 1 entries and a column of cells has height. The steps in
 * BuildGround build on one another, so their order matters.
 */
#include "tools/databuild/ground_source.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace databuild {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint8_t kNoArea = 255;

// A raised cosine: 1 at distance 0, 0.5 at 0.5 and 0 from 1 on, level at both ends so that a shape
// joins the ground round it without a crease.
double Bump(double d) { return d >= 1.0 ? 0.0 : 0.5 * (1.0 + std::cos(kPi * d)); }

// The distance of a point from a segment, and where along it (0..1) the nearest point lies.
double SegmentDistance(double x, double z, double x0, double z0, double x1, double z1, double* along) {
    const double dx = x1 - x0;
    const double dz = z1 - z0;
    const double len2 = dx * dx + dz * dz;
    // A segment of no length counts as its first point, which avoids a division by zero.
    double t = len2 > 0.0 ? ((x - x0) * dx + (z - z0) * dz) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    if (along != nullptr) *along = t;
    return std::hypot(x - (x0 + t * dx), z - (z0 + t * dz));
}

// A coast is the endless line through its two points, not just the stretch between them.
struct Coast {
    double x0, z0, x1, z1, wobble;
    // Positive on land, negative in the sea, in cells from the coast.
    [[nodiscard]] double Inland(double x, double z) const {
        const double dx = x1 - x0;
        const double dz = z1 - z0;
        const double len = std::hypot(dx, dz);
        // The cross product over the length gives the signed distance from the line. For a coast
        // from (0, 0) to (10, 0), the point (5, 3) gives 30 / 10 = 3, so land lies towards larger
        // z; swapping the two ends swaps land and sea.
        const double side = len > 0.0 ? (dx * (z - z0) - dz * (x - x0)) / len : 0.0;
        // The three sines together stay within -3 and 3, so the coast shifts by at most the wobble
        // in either direction.
        const double w = wobble * (std::sin(x * 0.031) + std::sin(z * 0.047 + 1.0) + std::sin((x + z) * 0.013 + 2.0)) / 3.0;
        return side - w;
    }
};

struct Lake {
    double x, z, r;
    int level;
};

// Answers questions about the landscape at any point, between grid points too. It keeps a
// reference to the source and pointers to the numbers of its shapes, so the source must outlive it
// and its shapes must not change meanwhile.
class Shaper {
public:
    Shaper(const GroundSource& s, const std::vector<std::pair<double, double>>& cities) : s_(s) {
        for (const GroundShape& shape : s.shapes) {
            // The fixed indices rely on the parser having checked how many numbers each shape
            // carries; a source put together by hand must keep to the same counts.
            if (shape.what == "coast") coasts_.push_back({shape.v[0], shape.v[1], shape.v[2], shape.v[3], shape.v[4]});
            if (shape.what == "lake") lakes_.push_back({shape.v[0], shape.v[1], shape.v[2], static_cast<int>(shape.v[3])});
            // The shapes that raise the ground, in their order, their kinds told apart once here
            // rather than by name at every point.
            const Relief kind = shape.what == "hill"      ? Relief::kHill
                                : shape.what == "ridge"   ? Relief::kRidge
                                : shape.what == "plateau" ? Relief::kPlateau
                                                          : Relief::kNone;
            if (kind != Relief::kNone) reliefs_.push_back({kind, &shape.v});
        }
        // Each city stands on the ground as the shapes leave it at its middle.
        for (const auto& [x, z] : cities) {
            // A city off the grid is left out altogether and flattens nothing, even near the
            // border.
            if (x < 0 || z < 0 || x > s.width || z > s.height) continue;
            // Raw needs the coasts, lakes and reliefs, so this runs after the shapes are sorted.
            // It does not look at cities, so their order has no influence on their heights. The
            // floor of two steps above the sea keeps a city dry where the shapes would put it
            // under water.
            cities_.push_back({x, z, std::max(Raw(x, z), static_cast<double>(s.seaLevel + 2))});
        }
    }

    // The smallest value over all coasts: a point is land only when it lies on the landward side
    // of each one. Without coasts the result is 1e9, so nothing is sea.
    [[nodiscard]] double Inland(double x, double z) const {
        double inland = 1e9;
        for (const Coast& c : coasts_) inland = std::min(inland, c.Inland(x, z));
        return inland;
    }
    // Where lakes overlap, the first one in the source wins. The margin widens the circle, which
    // BuildGround uses for the shore; null means no lake.
    [[nodiscard]] const Lake* LakeAt(double x, double z, double margin = 0.0) const {
        for (const Lake& l : lakes_)
            if (std::hypot(x - l.x, z - l.z) < l.r + margin) return &l;
        return nullptr;
    }
    // The two axis tests are cheap and rule out most points before the square root in hypot.
    [[nodiscard]] bool NearCity(double x, double z) const {
        for (const City& c : cities_)
            if (std::abs(x - c.x) < s_.flatRadius && std::abs(z - c.z) < s_.flatRadius && std::hypot(x - c.x, z - c.z) < s_.flatRadius)
                return true;
        return false;
    }
    // The flat ground round a city counts as land even where the coast line would put it in the
    // sea.
    [[nodiscard]] bool InSea(double x, double z) const { return Inland(x, z) < 0.0 && !NearCity(x, z); }
    // Gives the distance to the nearest river line and that river's width. When no segment is
    // within reach it returns 1e9 and leaves *width untouched, so callers set it to 0 first and
    // their "distance < width" tests fail.
    [[nodiscard]] double RiverDistance(double x, double z, double* width) const {
        double best = 1e9;
        for (std::size_t r = 0; r < s_.rivers.size(); ++r) {
            const auto& line = s_.rivers[r];
            for (std::size_t k = 0; k + 1 < line.size(); ++k) {
                // Segments whose bounding box, widened by twice the river's width, misses the
                // point are skipped. Callers compare with at most one width, so the skipped ones
                // could not have changed their answer.
                const double reach = s_.riverWidths[r] * 2.0;
                if (x < std::min(line[k].first, line[k + 1].first) - reach || x > std::max(line[k].first, line[k + 1].first) + reach ||
                    z < std::min(line[k].second, line[k + 1].second) - reach || z > std::max(line[k].second, line[k + 1].second) + reach)
                    continue;
                const double d = SegmentDistance(x, z, line[k].first, line[k].second, line[k + 1].first, line[k + 1].second, nullptr);
                if (d < best) {
                    best = d;
                    *width = s_.riverWidths[r];
                }
            }
        }
        return best;
    }

    // The height at a point in steps.
    [[nodiscard]] double Height(double x, double z, double* relief = nullptr) const {
        double h = Raw(x, z);
        // The relief is taken before the cities flatten the ground, so it tells how far the shapes
        // alone lift or lower the point from the plain.
        if (relief != nullptr) *relief = h - s_.plain;
        for (const City& c : cities_) {
            if (std::abs(x - c.x) > s_.flatRadius * 2.0 || std::abs(z - c.z) > s_.flatRadius * 2.0) continue;
            const double d = std::hypot(x - c.x, z - c.z);
            if (d < s_.flatRadius) {
                h = c.h;
            } else if (d < s_.flatRadius * 2.0) {
                // Between one and two flat radii the ground eases from the city's height back to
                // its own. With a radius of 4 and a distance of 6, t = 0.5 and the factor is 0.25
                // x 2 = 0.5, halfway between the two.
                const double t = (d - s_.flatRadius) / s_.flatRadius;
                h = c.h + (h - c.h) * t * t * (3.0 - 2.0 * t);
            }
        }
        // Heights end up in a byte, so the range is enforced here.
        return std::clamp(h, 0.0, 255.0);
    }

private:
    struct City {
        double x, z, h;
    };
    enum class Relief { kNone, kHill, kRidge, kPlateau };
    struct ReliefShape {
        Relief kind;
        const std::vector<double>* v;
    };

    // The height from the shapes alone, unclamped. The order counts: reliefs add up first, the
    // coast then presses the sum towards the sea, lakes cut into that, and rivers are dug last.
    [[nodiscard]] double Raw(double x, double z) const {
        double h = s_.plain;
        for (const ReliefShape& shape : reliefs_) {
            const std::vector<double>& v = *shape.v;
            if (shape.kind == Relief::kHill) {
                if (std::abs(x - v[0]) < v[2] && std::abs(z - v[1]) < v[2]) h += v[3] * Bump(std::hypot(x - v[0], z - v[1]) / v[2]);
            } else if (shape.kind == Relief::kRidge) {
                double t = 0.0;
                const double d = SegmentDistance(x, z, v[0], v[1], v[2], v[3], &t);
                // Besides falling off sideways, a ridge tapers along its length: a fifth of its
                // height at either end, the full height from t = 0.16 to t = 0.84.
                if (d < v[4]) h += v[5] * Bump(d / v[4]) * std::min({1.0, 5.0 * t + 0.2, 5.0 * (1.0 - t) + 0.2});
            } else if (shape.kind == Relief::kPlateau) {
                const double d = std::hypot(x - v[0], z - v[1]);
                // The inner 60% of the radius is level; the rest falls off. With a radius of 10, a
                // point at distance 8 gets Bump(2 / 4), half the height.
                if (d < v[2] * 0.6) {
                    h += v[3];
                } else if (d < v[2]) {
                    h += v[3] * Bump((d - v[2] * 0.6) / (v[2] * 0.4));
                }
            }
        }
        const double sea = static_cast<double>(s_.seaLevel);
        if (!coasts_.empty()) {
            const double inland = Inland(x, z);
            if (inland < 0.0) {
                // The sea bed starts two steps below the sea and drops one step per 8 cells, down
                // to eight steps below from 48 cells out, but not under 0.
                h = std::max(0.0, sea - 2.0 - std::min(6.0, -inland / 8.0));
            } else if (inland < 24.0) {
                const double t = inland / 24.0;
                // Within 24 cells of the coast the ground rises with the square of the distance,
                // starting one step above the sea. With the sea at 20, a height of 61 at 12 cells
                // becomes 21 + 40 x 0.25 = 31. Lower ground is lifted to 21.
                h = sea + 1.0 + (std::max(h, sea + 1.0) - sea - 1.0) * t * t;
            }
        }
        for (const Lake& l : lakes_) {
            const double d = std::hypot(x - l.x, z - l.z);
            if (d < l.r) {
                // The bed lies one step below the water at the rim and three at the middle; ground
                // that is already lower stays as it is.
                h = std::min(h, l.level - 1.0 - 2.0 * (1.0 - d / l.r));
            } else if (d < l.r + 10.0 && h > l.level + 1.0) {
                // Higher ground slopes down to the rim over 10 cells. At lake level 30, a height
                // of 51 five cells out becomes 31 + 20 x 0.5 = 41.
                h = l.level + 1.0 + (h - l.level - 1.0) * (d - l.r) / 10.0;
            }
        }
        double width = 0.0;
        const double rd = RiverDistance(x, z, &width);
        // The bed is at most 1.5 steps deep, on the river's line, and fades out one width away
        // from it.
        if (rd < width) h -= 1.5 * Bump(rd / width);
        return h;
    }

    const GroundSource& s_;
    std::vector<Coast> coasts_;
    std::vector<Lake> lakes_;
    std::vector<ReliefShape> reliefs_;
    std::vector<City> cities_;
};

int Named(const std::map<std::string, int>& table, const char* name, int fallback) {
    const auto found = table.find(name);
    return found != table.end() ? found->second : fallback;
}

// A small fixed noise for patches of earth among the grass.
double Patch(std::uint32_t x, std::uint32_t z) {
    // Depends on the cell's place alone, so each build gives the same patches. Values lie between
    // -1.4 and 1.4.
    return std::sin(x * 0.043 + 3.0 * std::sin(z * 0.011)) * std::sin(z * 0.037 + 2.0 * std::sin(x * 0.017)) +
           0.4 * std::sin((x + 2.0 * z) * 0.09);
}

}  // namespace

// Reads one statement per line and stops at the first error, with *source then filled only up to
// that line. A repeated setting replaces the earlier one, while shapes, rivers and painted cells
// add up in the order given.
bool ParseGroundSource(const std::string& text, GroundSource* source, std::string* error) {
    *source = GroundSource();
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    // How many numbers each shape takes; a new kind of shape needs an entry here to be accepted at
    // all.
    const std::map<std::string, std::size_t> counts = {{"hill", 4}, {"ridge", 6}, {"plateau", 4}, {"coast", 5},
                                                       {"lake", 4}, {"forest", 3}};
    while (std::getline(lines, line)) {
        ++lineNo;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string what;
        if (!(words >> what)) continue;
        std::vector<std::string> rest;
        for (std::string w; words >> w;) rest.push_back(w);
        if (what == "kinds" || what == "textures") {
            for (const std::string& w : rest) {
                const std::size_t eq = w.find('=');
                if (eq == std::string::npos) return fail(what + " <name>=<number> ...");
                try {
                    (what == "kinds" ? source->kinds : source->textures)[w.substr(0, eq)] = std::stoi(w.substr(eq + 1));
                } catch (...) {
                    return fail("not a number in " + w);
                }
            }
            continue;
        }
        int riverKind = 0;
        // The kind is taken off the end before the numbers are read, because the loop below
        // accepts nothing but numbers.
        if (what == "river" && !rest.empty() && rest.back().rfind("kind=", 0) == 0) {
            try {
                std::size_t used = 0;
                riverKind = std::stoi(rest.back().substr(5), &used);
                // Comparing the characters used with the length refuses trailing text such as
                // "kind=2x", which std::stoi alone would take as 2.
                if (used != rest.back().size() - 5 || riverKind < 0 || riverKind > 3) return fail("kind=<0..3>");
            } catch (...) {
                return fail("kind=<0..3>");
            }
            rest.pop_back();
        }
        std::vector<double> v;
        for (const std::string& w : rest) {
            try {
                std::size_t used = 0;
                v.push_back(std::stod(w, &used));
                // std::stod also stops quietly at the first character it cannot use, so "12abc" is
                // caught here.
                if (used != w.size()) return fail("not a number: " + w);
            } catch (...) {
                return fail("not a number: " + w);
            }
        }
        if (what == "size") {
            // At least 4 cells each way, so that the coarse water grid of 4 x 4 blocks has one
            // block or more.
            if (v.size() != 2 || v[0] < 4 || v[1] < 4) return fail("size <W> <H>");
            source->width = static_cast<std::uint32_t>(v[0]);
            source->height = static_cast<std::uint32_t>(v[1]);
        } else if (what == "step" || what == "plain" || what == "sea" || what == "flat") {
            if (v.size() != 1) return fail(what + " <value>");
            if (what == "step") source->step = v[0];
            if (what == "plain") source->plain = v[0];
            if (what == "sea") source->seaLevel = static_cast<int>(v[0]);
            if (what == "flat") source->flatRadius = v[0];
        } else if (what == "river") {
            // One width and at least two points make an odd count of five or more.
            if (v.size() < 5 || v.size() % 2 != 1) return fail("river <width> <x> <z> <x> <z> ...");
            std::vector<std::pair<double, double>> points;
            for (std::size_t k = 1; k + 1 < v.size(); k += 2) points.emplace_back(v[k], v[k + 1]);
            source->rivers.push_back(points);
            // Rivers, widths and kinds are parallel lists: each river must add to all three, since
            // Shaper uses one index for the line and its width.
            source->riverWidths.push_back(v[0]);
            source->riverKinds.push_back(riverKind);
        } else if (what == "cells" || what == "area") {
            if (v.size() != 3 && v.size() != 5) return fail(what + " <" + (what == "area" ? "area" : "kind") + "> <x0> <z0> [<x1> <z1>]");
            // Negative and fractional numbers are refused before the casts to unsigned below.
            if (std::any_of(v.begin(), v.end(), [](double d) { return d < 0.0 || d != std::floor(d); }) ||
                v[0] > (what == "area" ? 6.0 : 255.0))
                return fail(what == "area" ? "area takes whole numbers, an area of 0-6 and cells of the grid"
                                           : "cells takes whole numbers, a kind of 0-255 and cells of the grid");
            GroundSource::CellPaint paint;
            paint.kind = static_cast<int>(v[0]);
            paint.area = what == "area";
            paint.x0 = static_cast<std::uint32_t>(v[1]);
            paint.z0 = static_cast<std::uint32_t>(v[2]);
            // Without a second corner the paint covers a single cell; both corners are inclusive.
            paint.x1 = v.size() == 5 ? static_cast<std::uint32_t>(v[3]) : paint.x0;
            paint.z1 = v.size() == 5 ? static_cast<std::uint32_t>(v[4]) : paint.z0;
            if (paint.x1 < paint.x0 || paint.z1 < paint.z0) return fail("cells: the second corner lies before the first");
            source->cellPaints.push_back(paint);
        } else if (const auto count = counts.find(what); count != counts.end()) {
            if (v.size() != count->second) return fail(what + " takes " + std::to_string(count->second) + " numbers");
            source->shapes.push_back({what, v});
        } else {
            return fail("unknown statement " + what);
        }
    }
    // The size statement refuses anything under 4, so a width of 0 means there was none.
    if (source->width == 0) return fail("no size");
    // Checked only now because the size may come after the paints. Testing the second corner is
    // enough, as the first one does not lie beyond it.
    for (const GroundSource::CellPaint& paint : source->cellPaints) {
        if (paint.x1 >= source->width || paint.z1 >= source->height) {
            *error = std::string(paint.area ? "area " : "cells ") + std::to_string(paint.x1) + " " + std::to_string(paint.z1) + " lie outside the grid";
            return false;
        }
    }
    return true;
}

// i runs along x and j along z. The step turns the stored byte into a height in the units of the
// cell size.
float PointHeight(const GroundSection& ground, double step, std::uint32_t i, std::uint32_t j) {
    return static_cast<float>(ground.points[static_cast<std::size_t>(i) * (ground.height + 1) + j].height * step);
}

// Needs all heights in place. Only inner points are set, since a border point lacks some of the
// neighbours used here; border points keep what they had.
void ComputeNormals(GroundSection& g, double step, double cellSize) {
    struct V {
        double x, y, z;
    };
    const auto at = [&](std::uint32_t i, std::uint32_t j) {
        return V{i * cellSize, PointHeight(g, step, i, j), j * cellSize};
    };
    const auto sub = [](V a, V b) { return V{a.x - b.x, a.y - b.y, a.z - b.z}; };
    const auto cross = [](V a, V b) { return V{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; };
    const auto unit = [](V a) {
        const double len = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
        // A vector of no length becomes straight up instead of dividing by zero.
        return len > 0.0 ? V{a.x / len, a.y / len, a.z / len} : V{0.0, 1.0, 0.0};
    };
    for (std::uint32_t i = 1; i < g.width; ++i) {
        for (std::uint32_t j = 1; j < g.height; ++j) {
            // The four triangles round the point: the far triangle of the cell before it on both
            // axes, both triangles of the cell before it along z, the near one of its own cell.
            const V a = unit(cross(sub(at(i, j - 1), at(i, j)), sub(at(i - 1, j), at(i, j))));
            // The operands of each cross product are ordered so that the normal points up: an edge
            // along +z crossed with one along +x gives +y. Swapping them would turn that
            // triangle's share downwards.
            const V b = unit(cross(sub(at(i, j), at(i, j - 1)), sub(at(i + 1, j - 1), at(i, j - 1))));
            const V c = unit(cross(sub(at(i + 1, j - 1), at(i + 1, j)), sub(at(i, j), at(i + 1, j))));
            const V d = unit(cross(sub(at(i, j + 1), at(i, j)), sub(at(i + 1, j), at(i, j))));
            // Each triangle's normal has length 1 before the sum, so a large steep triangle weighs
            // no more than a small flat one.
            const V n = unit({a.x + b.x + c.x + d.x, a.y + b.y + c.y + d.y, a.z + b.z + c.z + d.z});
            GroundPoint& p = g.points[static_cast<std::size_t>(i) * (g.height + 1) + j];
            p.normal = {EncodeUnit(static_cast<float>(n.x)), EncodeUnit(static_cast<float>(n.y)), EncodeUnit(static_cast<float>(n.z))};
            // The axis: the stored normal turned a quarter turn about x.
            const auto decode = [](std::uint8_t b) { return b * 2.0 / 255.0 - 1.0; };
            // Worked out from the stored bytes rather than from n, so it follows the rounded
            // normal. (x, y, z) becomes (x, z, -y): straight up gives roughly (0, 0, -1).
            const V axis = unit({decode(p.normal[0]), decode(p.normal[2]), -decode(p.normal[1])});
            p.axis = {EncodeUnit(static_cast<float>(axis.x)), EncodeUnit(static_cast<float>(axis.y)), EncodeUnit(static_cast<float>(axis.z))};
        }
    }
}

BuiltGround BuildGround(const GroundSource& source, const std::vector<std::pair<double, double>>& cities) {
    BuiltGround built;
    GroundSection& g = built.section;
    g = BlankGround(source.width, source.height);
    const Shaper shape(source, cities);
    const std::uint32_t w = source.width;
    const std::uint32_t h = source.height;
    // Laid out like the points, so the same index serves both.
    std::vector<double> reliefs(static_cast<std::size_t>(w + 1) * (h + 1));
    for (std::uint32_t i = 0; i <= w; ++i) {
        for (std::uint32_t j = 0; j <= h; ++j) {
            GroundPoint& p = g.points[static_cast<std::size_t>(i) * (h + 1) + j];
            // Height stays within 0 to 255, so the rounded value fits the byte. The same call
            // stores the relief for the cell loop below.
            p.height = static_cast<std::uint8_t>(std::lround(shape.Height(i, j, &reliefs[static_cast<std::size_t>(i) * (h + 1) + j])));
            // Sea and lake points carry water; rivers do not count here.
            p.waterAlpha = shape.InSea(i, j) || shape.LakeAt(i, j) != nullptr ? 255 : 0;
        }
    }
    // Must follow the height loop. 250 is the cell's side length, which the steepness test below
    // uses as well.
    ComputeNormals(g, source.step, 250.0);

    const int plainKind = Named(source.kinds, "plain", 0);
    // Kinds the source does not name fall back to the plain one.
    const int waterKind = Named(source.kinds, "water", plainKind);
    // The kinds and textures a cell can take, looked up once rather than by name at every cell,
    // and the forests among the shapes in their order.
    const int cityKind = Named(source.kinds, "city", plainKind);
    const int shoreKind = Named(source.kinds, "shore", plainKind);
    const int mountainKind = Named(source.kinds, "mountain", plainKind);
    const int forestKind = Named(source.kinds, "forest", plainKind);
    // Unnamed textures become 0, and numbers outside 0 to 27 are pulled to the nearest end.
    const auto texture = [&](const char* name) { return std::clamp(Named(source.textures, name, 0), 0, 27); };
    const int earth = texture("earth");
    const int grass = texture("grass");
    const int seaTexture = texture("sea");
    const int sand = texture("sand");
    const int snow = texture("snow");
    const int rock = texture("rock");
    const int forestTexture = texture("forest");
    std::vector<const std::vector<double>*> forests;
    for (const GroundShape& s : source.shapes)
        if (s.what == "forest") forests.push_back(&s.v);
    built.seaCells.assign(static_cast<std::size_t>(w) * h, false);
    for (std::uint32_t x = 0; x < w; ++x) {
        for (std::uint32_t z = 0; z < h; ++z) {
            // Sea, lakes, rivers, cities and forests are tested at the cell's middle, while the
            // relief comes from its corner point at the lowest x and z.
            const double cx = x + 0.5;
            const double cz = z + 0.5;
            GroundCell& cell = g.cells[static_cast<std::size_t>(x) * h + z];
            const bool sea = shape.InSea(cx, cz);
            built.seaCells[static_cast<std::size_t>(x) * h + z] = sea;
            double riverWidth = 0.0;
            const double river = shape.RiverDistance(cx, cz, &riverWidth);
            const double relief = reliefs[static_cast<std::size_t>(x) * (h + 1) + z];
            // The wave moves a forest's edge between 60% and 100% of its radius, so it is not a
            // plain circle.
            bool forest = false;
            for (const std::vector<double>* v : forests)
                if (std::hypot(cx - (*v)[0], cz - (*v)[1]) < (*v)[2] * (0.8 + 0.2 * std::sin(cx * 0.3 + cz * 0.2))) forest = true;
            const std::uint8_t a = g.points[static_cast<std::size_t>(x) * (h + 1) + z].height;
            const std::uint8_t b = g.points[static_cast<std::size_t>(x + 1) * (h + 1) + z + 1].height;
            // Compares two opposite corners: a drop of more than 150 is steep. With a step of 10,
            // 16 steps make 160 and count, 15 do not.
            const bool steep = std::abs(static_cast<int>(a) - static_cast<int>(b)) * source.step > 250.0 * 0.6;
            int kind = plainKind;
            int textureType = Patch(x, z) > 0.9 ? earth : grass;
            // The first match wins: water, city, shore, high ground, forest, then plain. Only the
            // inner half of a river's width is water.
            if (sea || shape.LakeAt(cx, cz) != nullptr || river < riverWidth * 0.5) {
                kind = waterKind;
                // A river bed looks like earth on land; where it runs on into the sea the sea's
                // texture stays.
                textureType = river < riverWidth * 0.5 && !sea ? earth : seaTexture;
            } else if (shape.NearCity(cx, cz)) {
                kind = cityKind;
                textureType = earth;
            } else if (shape.Inland(cx, cz) < 8.0 || shape.LakeAt(cx, cz, 4.0) != nullptr || river < riverWidth) {
                // Shore reaches 8 cells inland from the coast, 4 cells round a lake and over the
                // outer half of a river's width.
                kind = shoreKind;
                textureType = sand;
            } else if (relief > 50.0) {
                kind = mountainKind;
                // Relief counts steps above the plain, not absolute height, so a higher plain does
                // not bring snow by itself.
                textureType = relief > 80.0 ? snow : rock;
            } else if (relief > 25.0 || steep) {
                kind = mountainKind;
                textureType = rock;
            } else if (forest) {
                kind = forestKind;
                textureType = forestTexture;
            }
            cell.kind = static_cast<std::uint8_t>(kind);
            cell.textureType = static_cast<std::uint8_t>(textureType);
        }
    }
    // A cell outside every named area is in none.
    if (std::any_of(source.cellPaints.begin(), source.cellPaints.end(), [](const GroundSource::CellPaint& p) { return p.area; }))
        for (GroundCell& cell : g.cells) cell.extra = kNoArea;
    // Paints run after the classification and in source order, so they override it and a later one
    // wins where two overlap. They change the kind or the area, never the texture.
    for (const GroundSource::CellPaint& paint : source.cellPaints) {
        for (std::uint32_t x = paint.x0; x <= paint.x1 && x < w; ++x) {
            for (std::uint32_t z = paint.z0; z <= paint.z1 && z < h; ++z) {
                GroundCell& cell = g.cells[static_cast<std::size_t>(x) * h + z];
                (paint.area ? cell.extra : cell.kind) = static_cast<std::uint8_t>(paint.kind);
            }
        }
    }
    // One water level per block of 4 x 4 cells. The division drops an incomplete block at the far
    // edge: a width of 10 gives two blocks, and the last two columns belong to none.
    for (std::uint32_t qx = 0; qx < w / 4; ++qx) {
        for (std::uint32_t qz = 0; qz < h / 4; ++qz) {
            // The block is judged by its middle alone: qx = 1 covers cells 4 to 7 and is sampled
            // at 6. A lake that misses the middle leaves no level there.
            const double cx = qx * 4.0 + 2.0;
            const double cz = qz * 4.0 + 2.0;
            std::uint8_t level = 0;
            if (shape.InSea(cx, cz)) {
                // Sea goes before lakes, so a lake reaching into the sea takes the sea's level. A
                // block with neither keeps 0.
                level = static_cast<std::uint8_t>(source.seaLevel);
            } else if (const Lake* lake = shape.LakeAt(cx, cz)) {
                level = static_cast<std::uint8_t>(lake->level);
            }
            g.coarseWater[static_cast<std::size_t>(qx) * (h / 4) + qz] = level;
        }
    }
    return built;
}

}  // namespace databuild
