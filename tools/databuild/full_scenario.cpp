/*
 * Invents a whole scenario from name tables and a seed and packs it. ParseTables reads the tables,
 * World::Invent builds map, forces, officers, posts, captives and bonds in memory, and
 * World::Write turns them into scenario source text and game texts; ScenarioSource then parses and
 * packs that source. The steps share one Draw, so a draw added, dropped or moved changes whatever
 * is drawn after it. Inside World officers are known by their index in officers_, and Id turns an
 * index into a record id just when a row or text is written.
 */
#include "tools/databuild/full_scenario.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "data/content_ids.h"
#include "platform/file.h"
#include "tools/databuild/scenario_fields.h"
#include "tools/databuild/scenario_source.h"

namespace databuild {

namespace {

// The name rows are spaced by this number (7835 - 6535 = 1300), so a record id can be added to
// each base row without running into the next block.
constexpr int kOfficerSlots = 1300;
// Officers 700-849 are the player's registered officers, and a few above them come with the
// additional content: their names are never game texts, so the scenario leaves them empty.
constexpr int kFirstRegistered = 700;
constexpr int kLastRegistered = 849;
// The reserved speakers (the messengers 970-972, the gift speakers 981, 983, 986 and the absent
// head's speaker 987) and the fixed officers of the city works (the patrol's opponents 900, 992
// and 993, the reference of the rewards 991) are no invented officers: they keep the names of the
// shared game texts and never appear.
constexpr std::array<int, 11> kReservedSpeakers = {900, 970, 971, 972, 981, 983, 986, 987, 991, 992, 993};
// Must stay a multiple of kMapWidth: the 60 cities fill six whole rows, and a city's number is
// also its place. City 37 lies at x 7, y 3.
constexpr int kCities = 60;
// WriteLand gives town t to city t / 5, so this is five times kCities.
constexpr int kTowns = 300;
constexpr int kGates = 20;
// The battle stage of every gate (the pass gate stage of the masters).
constexpr int kGateStage = 80;
// Colour records are written for 60 slots, while kForceSizes founds 30 forces.
constexpr int kForceSlots = 60;
// The corps badges' colours, records 60-69 after the forces'.
constexpr std::array<const char*, 10> kCorpsColours = {
    "baseColor=150,30,20 color=235,90,50",   "baseColor=20,70,140 color=70,160,235",
    "baseColor=30,110,40 color=110,210,90",  "baseColor=150,120,20 color=245,215,60",
    "baseColor=90,30,120 color=180,100,220", "baseColor=20,110,110 color=70,205,200",
    "baseColor=140,40,90 color=240,120,180", "baseColor=100,60,30 color=190,130,80",
    "baseColor=80,80,80 color=225,225,225",  "baseColor=20,30,80 color=80,100,180"};
// Officers whose record id is 1200 or more are written without a face set.
constexpr int kFaceSets = 1200;
constexpr int kMapWidth = 10;
constexpr int kStartYear = 194;
constexpr int kComingOfAge = 16;
// Stands for no officer, force, city or corps alike; the code tests for it with < 0 and >= 0, so
// real indices start at 0.
constexpr int kNoOne = -1;
// The scenario row's two tables of officers: 20 each, over 13 words and then 27.
constexpr std::size_t kTableSize = 20;
constexpr std::size_t kWordsA = 13;

// The game text rows of the names.
constexpr int kCityNameRow = 5250;
constexpr int kCityReadingRow = 5310;
constexpr int kGateNameRow = 5676;
constexpr int kTownNameRow = 5716;
constexpr int kFamilyNameRow = 6535;
constexpr int kGivenNameRow = 7835;
constexpr int kFamilyReadingRow = 10435;
constexpr int kGivenReadingRow = 11735;
constexpr int kItemNameRow = 16023;

// Officer states as the scenario rows hold them.
constexpr int kNotAppeared = 0;
constexpr int kWaiting = 1;
constexpr int kFree = 2;
constexpr int kServing = 3;
constexpr int kCaptive = 4;
constexpr int kDead = 5;

// The sizes in cities of the forces at the start: a few large, many small.
constexpr std::array<int, 30> kForceSizes = {6, 5, 4, 4, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 1,
                                             1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// A small fixed-seed generator: the same seed gives the same numbers on every machine.
class Draw {
public:
    // The seed is the whole starting state. Each call to Next moves it on by one step, so the
    // order of calls decides which number a caller gets.
    explicit Draw(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        // This is the well-known SplitMix64: a fixed step added to the state, then a mix of the
        // result. It needs nothing but 64-bit unsigned wraparound, whereas the distributions of
        // the standard library may differ between implementations.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 to n - 1.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // lo to hi, both included.
    int Range(int lo, int hi) { return lo + Below(hi - lo + 1); }
    // Below(100) gives 0 to 99, so 0 percent never holds and 100 always does. A draw is used up
    // whatever the answer, but a condition to the left that short-circuits skips it.
    bool Chance(int percent) { return Below(100) < percent; }
    // 0 to n - 1, the low ones drawn more often (the square of a uniform draw).
    int Skewed(int n) {
        // The top 53 bits fill a double exactly, which gives u from 0 up to but not including 1.
        // With n = 100, u = 0.5 lands on 25, so half of the draws fall in the lowest quarter. n
        // must be at least 1.
        const double u = static_cast<double>(Next() >> 11) / static_cast<double>(1ull << 53);
        return std::min(n - 1, static_cast<int>(u * u * n));
    }
    // Roughly bell-shaped around mean, mostly within mean +- spread.
    int Bell(int mean, int spread) {
        // Four draws are summed and halved, so the result can reach twice the spread: Bell(52, 14)
        // lies between 24 and 80, with the ends rare. Callers that need a hard limit clamp it.
        int sum = 0;
        for (int i = 0; i < 4; ++i) sum += Range(-spread, spread);
        return mean + sum / 2;
    }

private:
    std::uint64_t state_;
};

// One character of a place name with its reading. UniqueName joins two of these, text to text and
// reading to reading.
struct Place {
    std::string text;
    std::string reading;
};

struct Tables {
    std::uint64_t seed = 0;
    std::vector<std::string> surnames;
    std::vector<std::string> given;
    std::vector<std::string> femaleGiven;
    // The reading of each name character that the name tables give one ("<character>:<reading>").
    std::map<std::string, std::string> nameReadings;
    std::vector<Place> places;
    std::vector<std::string> itemWords;
    std::vector<std::array<int, 3>> colours;
};

// The first word of a line names the table and the rest are its entries. Lines of one kind may be
// repeated and add to the same list, while a later seed replaces an earlier one. On failure the
// tables may be partly filled.
bool ParseTables(const std::string& text, Tables* tables, std::string* error) {
    std::size_t start = 0;
    // The last line may lack its newline: end is then the text's size and start moves one past it,
    // which ends the loop. A final newline just yields one more empty line, which is skipped but
    // still counted.
    for (int number = 1; start <= text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 1;
        const std::vector<std::string_view> words = fields::Words(line);
        if (words.empty()) continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        const std::string_view kind = words[0];
        for (std::size_t w = 1; w < words.size(); ++w) {
            // Copied out of the view because strtoull and strtol need a terminated string.
            const std::string word(words[w]);
            if (kind == "seed") {
                tables->seed = std::strtoull(word.c_str(), nullptr, 10);
            } else if (kind == "surname" || kind == "given" || kind == "femaleGiven") {
                // A name character, with its reading after a colon when it has one.
                const std::size_t colon = word.find(':');
                // Without a colon, find returns npos and substr takes the whole word.
                const std::string character = word.substr(0, colon);
                if (character.empty() || (colon != std::string::npos && colon + 1 == word.size())) {
                    *error = where + "\"" + word + "\" is not <character>[:<reading>]";
                    return false;
                }
                // The three name tables share one map of readings, so a character used both as a
                // surname and as a given name has one reading, the last one given.
                if (colon != std::string::npos) tables->nameReadings[character] = word.substr(colon + 1);
                (kind == "surname" ? tables->surnames : kind == "given" ? tables->given : tables->femaleGiven)
                    .push_back(character);
            } else if (kind == "itemWord") {
                tables->itemWords.push_back(word);
            } else if (kind == "place") {
                const std::size_t colon = word.find(':');
                if (colon == std::string::npos || colon == 0 || colon + 1 == word.size()) {
                    *error = where + "\"" + word + "\" is not <character>:<reading>";
                    return false;
                }
                tables->places.push_back({word.substr(0, colon), word.substr(colon + 1)});
            } else if (kind == "colour") {
                std::array<int, 3> rgb{};
                int parts = 0;
                std::size_t at = 0;
                // After a final part, at is one past the end of the word; the check below uses
                // this to refuse extra text. "1,2,3" ends with at = 6 on a length of 5 and passes,
                // "1,2,3,4" stops with at = 6 on a length of 7 and fails, and "1,2" fails with two
                // parts.
                while (parts < 3 && at <= word.size()) {
                    const std::size_t comma = std::min(word.find(',', at), word.size());
                    const std::string part = word.substr(at, comma - at);
                    char* after = nullptr;
                    const long v = std::strtol(part.c_str(), &after, 10);
                    if (part.empty() || *after != '\0' || v < 0 || v > 255) break;
                    rgb[static_cast<std::size_t>(parts++)] = static_cast<int>(v);
                    at = comma + 1;
                }
                if (parts != 3 || at <= word.size()) {
                    *error = where + "\"" + word + "\" is not a colour r,g,b";
                    return false;
                }
                tables->colours.push_back(rgb);
            } else {
                *error = where + "unknown table " + std::string(kind);
                return false;
            }
        }
    }
    // Later steps index these lists without checking them, and an empty colour list would make
    // WriteForces divide by zero.
    if (tables->surnames.size() < 20 || tables->given.size() < 20 || tables->femaleGiven.size() < 5 ||
        tables->places.size() < 20 || tables->itemWords.size() < 5 || tables->colours.empty()) {
        *error = "the tables are too small to name the world";
        return false;
    }
    return true;
}

// One invented person. father, mother, spouse, house, sworn and the partners in bonds are indices
// into officers_, not record ids; force, city and corps index the vectors of the same kind in
// World.
struct Officer {
    int sex = 0;
    int birth = 0;
    int death = 0;
    int state = kNotAppeared;
    // An index into the surname table. Two officers may share it without being related; kinship
    // goes by house.
    int surname = 0;
    int father = kNoOne;
    int mother = kNoOne;
    int spouse = kNoOne;
    int house = kNoOne;  // the family's first officer
    int force = kNoOne;
    int city = kNoOne;
    int corps = kNoOne;
    int merit = 0;
    // The lowest index among the members of the group, the same for each of them.
    int sworn = kNoOne;
    std::array<int, 4> ability{};
    std::vector<std::pair<int, int>> skills;
    std::vector<std::pair<int, int>> bonds;  // partner, bond kind
    std::string family;
    std::string given;
    // Born in 178 means 16 at the start in 194, which is just of age.
    int Age() const { return kStartYear - birth; }
    // The first ability counts twice: 80, 70, 60 and 50 make 340. This one number ranks officers
    // for posts, treasures and the featured tables.
    int Worth() const { return ability[0] * 2 + ability[1] + ability[2] + ability[3]; }
};

// A force's number is its position in forces_, which follows kForceSizes. Entry k of corps has its
// home in entry k of cities, and GivePosts depends on that pairing.
struct Force {
    int seat = kNoOne;
    int ruler = kNoOne;
    std::vector<int> cities;   // in the order they were taken, the seat first
    std::vector<int> corps;    // the force's corps ids
    std::vector<int> juushin;
};

// The position in corps_ is the corps id written to the scenario.
struct Corps {
    int force = kNoOne;
    int leader = kNoOne;
    std::vector<int> juushin;
};

// owner and corps are either both set or both absent once MakeForces is done. neighbours is
// symmetric: if one city lists another, the other lists it back.
struct City {
    int owner = kNoOne;  // force
    int corps = kNoOne;
    int governor = kNoOne;
    std::vector<int> juushin;
    std::vector<int> neighbours;
};

// Builds the world once and writes it once: Invent must run before Write, and neither can be
// repeated, since both draw and append to the members. It keeps a reference to the tables, which
// must outlive it.
class World {
public:
    // ids_ is filled in rising order, so comparing two indices gives the same answer as comparing
    // their record ids. The two are still not equal: the skipped range 700 to 849 means that index
    // 700 maps to 850 or more.
    explicit World(const Tables& tables) : t_(tables), draw_(tables.seed) {
        for (int id = 0; id < kOfficerSlots; ++id) {
            const bool registered = id >= kFirstRegistered && id <= kLastRegistered;
            const bool reserved = std::find(kReservedSpeakers.begin(), kReservedSpeakers.end(), id) != kReservedSpeakers.end();
            if (!registered && !reserved && !IsAdditionalBushouSetId(static_cast<std::uint32_t>(id))) ids_.push_back(id);
        }
    }

    // Each step reads what the earlier ones left. Officers need forces to join, posts need
    // officers living in the cities, captives are taken after the posts so that no holder of a
    // post is lost, and bonds come last because they link officers who are still serving.
    void Invent() {
        MakeMap();
        MakeForces();
        MakeOfficers();
        PlaceOfficers();
        GivePosts();
        TakeCaptives();
        MakeBonds();
    }

    // Appends to out and still draws numbers, for populations, town names, relations and items, so
    // the order of the writers matters as much as that of the steps in Invent.
    void Write(FullScenario* out) {
        std::string& s = out->source;
        // Neither every officer of age nor the death years ignored: the registered officers enter
        // by their own years.
        s += "scenario 0 id=1 codeA=0 ageSwitch=0 codeC=0 codeD=0 options=1,1,0,0,1,0,0 startYear=" +
             std::to_string(kStartYear) + " startMonth=0 " + FeaturedTables() + "\n";
        WriteMasters(s);
        WriteLand(s, out->texts);
        WriteForces(s);
        WriteOfficers(s, out->texts);
        WriteItemsAndAcquaintances(s, out->texts);
        // Copied after WriteLand, which is where gateRoads_ gets filled.
        for (const City& city : cities_) out->cityNeighbours.push_back(city.neighbours);
        out->gateRoads = gateRoads_;
    }

private:
    // Cities on a grid of 10 by 6 with roads to the cities beside them and a few across.
    void MakeMap() {
        cities_.resize(kCities);
        // Records the road on both sides. Callers link a pair just from its lower-numbered city,
        // so no road is entered twice.
        const auto link = [&](int a, int b) {
            cities_[static_cast<std::size_t>(a)].neighbours.push_back(b);
            cities_[static_cast<std::size_t>(b)].neighbours.push_back(a);
        };
        const int rows = kCities / kMapWidth;
        for (int c = 0; c < kCities; ++c) {
            const int x = c % kMapWidth;
            const int y = c / kMapWidth;
            // A few roads along the grid are missing, as rivers and mountains cut them; the roads
            // to the right are always there, so the map stays connected.
            if (x + 1 < kMapWidth) link(c, c + 1);
            // The leftmost column has its road down without a draw. Together with the unbroken
            // rows this joins the whole grid, however many of the other downward roads are
            // missing.
            if (y + 1 < rows && (x == 0 || draw_.Chance(85))) link(c, c + kMapWidth);
        }
        for (int c = 0; c < kCities; ++c) {
            const int x = c % kMapWidth;
            const int y = c / kMapWidth;
            // The edge tests come first, so a city without a lower right neighbour uses up no
            // draw.
            if (x + 1 >= kMapWidth || y + 1 >= rows || !draw_.Chance(20)) continue;
            const int d = c + kMapWidth + 1;
            // Holds a city to six roads: four along the grid, one diagonal coming in from the
            // upper left and one leaving to the lower right.
            if (cities_[static_cast<std::size_t>(c)].neighbours.size() < 6 &&
                cities_[static_cast<std::size_t>(d)].neighbours.size() < 6)
                link(c, d);
        }
    }

    // Seats far apart, then each force takes the free cities beside its own, largest first.
    void MakeForces() {
        // The sizes add up to 58 of the 60 cities, so at least two cities stay without an owner. A
        // force hemmed in by others may end up smaller than its size.
        forces_.resize(kForceSizes.size());
        std::vector<int> order(kCities);
        for (int c = 0; c < kCities; ++c) order[static_cast<std::size_t>(c)] = c;
        Shuffle(order);
        // Distance is counted in grid steps, across plus down, and forces without a seat yet are
        // ignored. From city 0 to city 23 it is 3 + 2 = 5.
        const auto far = [&](int c, int apart) {
            for (const Force& f : forces_) {
                if (f.seat < 0) continue;
                const int dx = std::abs(f.seat % kMapWidth - c % kMapWidth);
                const int dy = std::abs(f.seat / kMapWidth - c / kMapWidth);
                if (dx + dy < apart) return false;
            }
            return true;
        };
        for (std::size_t f = 0; f < forces_.size(); ++f) {
            const int apart = kForceSizes[f] >= 3 ? 4 : 2;
            int seat = kNoOne;
            // The wanted distance shrinks until some free city qualifies. At 0 any free city does,
            // and with 30 forces on 60 cities one is always left, so Take never receives kNoOne.
            // The larger forces come first and find the emptier map.
            for (int want = apart; seat < 0 && want >= 0; --want) {
                for (int c : order) {
                    if (cities_[static_cast<std::size_t>(c)].owner < 0 && far(c, want)) {
                        seat = c;
                        break;
                    }
                }
            }
            Take(static_cast<int>(f), seat);
            forces_[f].seat = seat;
        }
        // In each round a force below its size takes one city, so that no force grows to its full
        // size before the others start. The loop ends after a round in which nobody could grow.
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t f = 0; f < forces_.size(); ++f) {
                Force& force = forces_[f];
                if (static_cast<int>(force.cities.size()) >= kForceSizes[f]) continue;
                // Each free neighbour is listed once, so a city that touches two of the force's
                // own is no likelier to be taken.
                std::vector<int> free;
                for (int c : force.cities)
                    for (int n : cities_[static_cast<std::size_t>(c)].neighbours)
                        if (cities_[static_cast<std::size_t>(n)].owner < 0 &&
                            std::find(free.begin(), free.end(), n) == free.end())
                            free.push_back(n);
                if (free.empty()) continue;
                Take(static_cast<int>(f), free[static_cast<std::size_t>(draw_.Below(static_cast<int>(free.size())))]);
                grew = true;
            }
        }
        // The corps: one for a force of a city, two up to three cities, three above; each corps
        // holds the city of its index in the order of conquest and then every third (or second).
        for (std::size_t f = 0; f < forces_.size(); ++f) {
            Force& force = forces_[f];
            const int size = static_cast<int>(force.cities.size());
            const int count = size >= 4 ? 3 : size >= 2 ? 2 : 1;
            for (int k = 0; k < count; ++k) {
                force.corps.push_back(static_cast<int>(corps_.size()));
                corps_.push_back({static_cast<int>(f), kNoOne, {}});
            }
            // Five cities and three corps give cities 0 and 3 to the first corps, 1 and 4 to the
            // second and 2 to the third. City k thus always belongs to corps k for the first few,
            // where GivePosts settles the leaders.
            for (int i = 0; i < size; ++i) {
                cities_[static_cast<std::size_t>(force.cities[static_cast<std::size_t>(i)])].corps =
                    force.corps[static_cast<std::size_t>(i % count)];
            }
        }
    }

    // Sets both sides of ownership together. The city must be free, as nothing is removed from a
    // previous owner, and the first call for a force brings its seat.
    void Take(int force, int city) {
        cities_[static_cast<std::size_t>(city)].owner = force;
        forces_[static_cast<std::size_t>(force)].cities.push_back(city);
    }

    template <class T>
    void Shuffle(std::vector<T>& v) {
        // A Fisher-Yates shuffle on Draw. std::shuffle is avoided because its result may differ
        // between standard libraries even for the same generator.
        for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[static_cast<std::size_t>(draw_.Below(static_cast<int>(i)))]);
    }

    // An unmarried grown son of an earlier family, to found a branch of it; none at times.
    int BranchHead() {
        // The search starts at a random officer and goes round once, so the earliest families are
        // not always preferred. With no officers yet, it returns before drawing.
        if (officers_.empty() || !draw_.Chance(35)) return kNoOne;
        const int start = draw_.Below(static_cast<int>(officers_.size()));
        for (std::size_t k = 0; k < officers_.size(); ++k) {
            const std::size_t i = (static_cast<std::size_t>(start) + k) % officers_.size();
            const Officer& o = officers_[i];
            // Only children of a recorded father qualify. Born by 172, the man can still have
            // children: the earliest come 18 years later, by 190, and MakeOfficers drops births
            // after 192. While he has no wife he may be chosen again.
            if (o.father >= 0 && o.sex == 0 && o.spouse < 0 && o.birth <= 172) return static_cast<int>(i);
        }
        return kNoOne;
    }

    // Families: a head, often a wife, and their children, until every officer slot is filled.
    // Some heads are sons of earlier families, so there are grandfathers, uncles and cousins.
    void MakeOfficers() {
        // The number of officers must end exactly at the number of record ids, or Id would read
        // past ids_. The size is therefore tested again before a wife or a child is added.
        const int officers = static_cast<int>(ids_.size());
        while (static_cast<int>(officers_.size()) < officers) {
            int head = BranchHead();
            if (head < 0) {
                // Skewed makes the surnames near the top of the table the common ones. Founders
                // are born from 118 to 170, so some are long dead at the start.
                head = Add(0, draw_.Range(118, 170), draw_.Skewed(static_cast<int>(t_.surnames.size())), kNoOne, kNoOne);
                officers_[static_cast<std::size_t>(head)].house = head;
            }
            const int surname = officers_[static_cast<std::size_t>(head)].surname;
            // A branch head passes on the house he was born into, so cousins share one house and
            // count as kin.
            const int house = officers_[static_cast<std::size_t>(head)].house;
            int wife = kNoOne;
            if (draw_.Chance(60) && static_cast<int>(officers_.size()) < officers) {
                // A wife is from 2 years older to 9 years younger than her husband, but never born
                // after 176: a husband of 172 and a draw of 9 give 176, not 181.
                const int birth = std::min(officers_[static_cast<std::size_t>(head)].birth + draw_.Range(-2, 9), 176);
                wife = Add(1, birth, draw_.Skewed(static_cast<int>(t_.surnames.size())), kNoOne, kNoOne);
                officers_[static_cast<std::size_t>(wife)].spouse = head;
                officers_[static_cast<std::size_t>(wife)].house = house;
                officers_[static_cast<std::size_t>(head)].spouse = wife;
            }
            const int children = draw_.Range(0, 4);
            for (int k = 0; k < children && static_cast<int>(officers_.size()) < officers; ++k) {
                const int birth = officers_[static_cast<std::size_t>(head)].birth + draw_.Range(18, 42);
                // The father is 18 to 42 at a birth. One falling after 192 is skipped rather than
                // drawn again, so the family just has fewer children.
                if (birth > kStartYear - 2) continue;
                int mother = kNoOne;
                if (wife >= 0) {
                    const int age = birth - officers_[static_cast<std::size_t>(wife)].birth;
                    // Outside the ages 16 to 42 the child is kept but gets no mother, as when the
                    // father has no wife.
                    if (age >= 16 && age <= 42) mother = wife;
                }
                const int child = Add(draw_.Chance(18) ? 1 : 0, birth, surname, head, mother);
                officers_[static_cast<std::size_t>(child)].house = house;
            }
        }
        // The shortest life, 44 years, is longer than the greatest age of fatherhood, 42. Someone
        // born in 140 who lives 50 years died in 190 and is dead at the start; someone born in 180
        // is 14 and has not appeared.
        for (Officer& o : officers_) {
            // Fathers live to see their youngest born.
            o.death = o.birth + draw_.Range(44, 82);
            if (o.death < kStartYear) {
                o.state = kDead;
            } else if (o.Age() < kComingOfAge) {
                o.state = kNotAppeared;
            } else {
                o.state = kFree;  // until the forces take them in
            }
        }
    }

    // The reading of a name, character by character (each a UTF-8 sequence); empty when one of
    // its characters has none in the tables.
    std::string NameReading(const std::string& name) const {
        std::string reading;
        for (std::size_t at = 0; at < name.size();) {
            const auto lead = static_cast<unsigned char>(name[at]);
            // The lead byte of a UTF-8 sequence tells its length, so the name is cut between
            // characters and never inside one.
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            const auto found = t_.nameReadings.find(name.substr(at, length));
            if (found == t_.nameReadings.end()) return {};
            reading += found->second;
            at += length;
        }
        return reading;
    }

    // Creates an officer with a name, a birth and abilities and returns the index. House and
    // spouse are left to the caller, and the state is settled once all officers exist.
    int Add(int sex, int birth, int surname, int father, int mother) {
        Officer o;
        o.sex = sex;
        o.birth = birth;
        o.surname = surname;
        o.father = father;
        o.mother = mother;
        o.family = t_.surnames[static_cast<std::size_t>(surname)];
        const std::vector<std::string>& pool = sex == 1 ? t_.femaleGiven : t_.given;
        for (int attempt = 0; attempt < 200; ++attempt) {
            std::string given = pool[static_cast<std::size_t>(draw_.Below(static_cast<int>(pool.size())))];
            given += (sex == 1 && draw_.Chance(50) ? t_.femaleGiven : t_.given)[static_cast<std::size_t>(
                draw_.Below(static_cast<int>((sex == 1 ? t_.femaleGiven : t_.given).size())))];
            // Refuses a given name that is the same character twice, by comparing the two halves
            // of its bytes.
            if (given.substr(0, given.size() / 2) == given.substr(given.size() / 2)) continue;
            // The set holds family and given name together, so two families may use the same given
            // name but no full name is accepted twice. A clash costs one of the 200 attempts.
            if (names_.insert(o.family + given).second) {
                o.given = given;
                break;
            }
        }
        if (o.given.empty()) o.given = pool[0] + pool[1];  // never reached with the demo tables
        // Abilities: most officers middling, a few outstanding in one field.
        const int quality = draw_.Bell(52, 14);
        for (int& a : o.ability) a = std::clamp(draw_.Bell(quality, 16), 12, 96);
        if (draw_.Chance(4)) o.ability[static_cast<std::size_t>(draw_.Below(4))] = draw_.Range(90, 100);
        // push_back may move the whole vector, so a reference to an officer does not survive a
        // call to Add. MakeOfficers therefore looks people up again by index each time.
        officers_.push_back(std::move(o));
        return static_cast<int>(officers_.size()) - 1;
    }

    Officer& At(int id) { return officers_[static_cast<std::size_t>(id)]; }

    // Each family serves one force, or none; grown sons mostly serve with it, some live free.
    void PlaceOfficers() {
        // Indexed by officer, but filled just at the founders; a member finds the entry through
        // house.
        std::vector<int> houseForce(officers_.size(), kNoOne);
        int totalSize = 0;
        for (const Force& f : forces_) totalSize += static_cast<int>(f.cities.size());
        for (std::size_t id = 0; id < officers_.size(); ++id) {
            if (officers_[id].house != static_cast<int>(id) || draw_.Chance(15)) continue;
            // Forces are weighted by their cities. With sizes 6 and 5 at the front, a pick of 7
            // becomes 1 after the first force and -4 after the second, so the second force gets
            // the family.
            int pick = draw_.Below(totalSize);
            for (std::size_t f = 0; f < forces_.size(); ++f) {
                pick -= static_cast<int>(forces_[f].cities.size());
                if (pick < 0) {
                    houseForce[id] = static_cast<int>(f);
                    break;
                }
            }
        }
        for (std::size_t id = 0; id < officers_.size(); ++id) {
            Officer& o = officers_[id];
            const int force = houseForce[static_cast<std::size_t>(o.house)];
            // kFree at this point means alive and of age. The dead and the young go to the other
            // branch, which gives them a city but no force.
            if (o.state == kFree && force >= 0 && draw_.Chance(o.sex == 1 ? 35 : 92)) {
                Serve(static_cast<int>(id), force, PickCity(force));
            } else {
                // Kin that do not serve live near the family, the rest anywhere.
                o.city = draw_.Below(kCities);
                // A father always has a lower index than his child, so his city is already settled
                // when the child is reached.
                if (o.father >= 0 && At(o.father).city >= 0 && draw_.Chance(70)) o.city = At(o.father).city;
            }
        }
        for (std::size_t f = 0; f < forces_.size(); ++f) {
            // The families may leave a city nearly empty. Each held city is brought up to three
            // officers as long as free men remain.
            for (int c : forces_[f].cities) {
                TopUp(static_cast<int>(f), c, 3);
            }
        }
        // A few of the free wait in their city for a lord to call them.
        int waiting = 0;
        for (Officer& o : officers_) {
            // Comes after the cities are filled, so the sixteen at most who wait are not needed
            // there. TakeFree looks for kFree alone and will not pick them up later.
            if (o.state == kFree && o.sex == 0 && waiting < 16 && draw_.Chance(12)) {
                o.state = kWaiting;
                ++waiting;
            }
        }
        // Merit grows with the years of service.
        for (Officer& o : officers_) {
            if (o.state != kServing) continue;
            // At 30 the cap is (30 - 16 + 1) * 450 = 6750. The skewed draw keeps the usual merit
            // well below the cap.
            const int cap = std::min(30000, (o.Age() - kComingOfAge + 1) * 450);
            o.merit = std::min(cap, draw_.Skewed(cap + 1));
        }
    }

    // Brings free men into the city's service until it has `want` serving officers.
    void TopUp(int force, int city, int want) {
        // The residents are counted anew after each arrival. Running out of free men ends the loop
        // quietly, so a caller cannot count on reaching want.
        while (Residents(city) < want) {
            const int id = TakeFree();
            if (id < 0) return;
            Serve(id, force, city);
        }
    }

    int PickCity(int force) {
        const Force& f = forces_[static_cast<std::size_t>(force)];
        // The seat weighs three cities.
        int pick = draw_.Below(static_cast<int>(f.cities.size()) + 2);
        // Picks 0, 1 and 2 mean the seat, 3 means the second city and so on, up to size + 1 for
        // the last. A force with one city always gets its seat.
        return pick < 3 ? f.seat : f.cities[static_cast<std::size_t>(pick - 2)];
    }

    // Also used to move an officer who already serves. The corps is taken from the city, so
    // assigning city by hand would leave the two in disagreement. Merit is untouched.
    void Serve(int id, int force, int city) {
        Officer& o = At(id);
        o.state = kServing;
        o.force = force;
        o.city = city;
        o.corps = cities_[static_cast<std::size_t>(city)].corps;
    }

    // Counts just those in service; captives, children and free people who live in the city are
    // left out.
    int Residents(int city) const {
        int n = 0;
        for (const Officer& o : officers_)
            if (o.state == kServing && o.city == city) ++n;
        return n;
    }

    // The ablest free man, to fill a city that no family serves.
    int TakeFree() {
        int best = kNoOne;
        for (std::size_t id = 0; id < officers_.size(); ++id) {
            const Officer& o = officers_[id];
            // The strict comparison keeps the lower index when two men are equally able.
            if (o.state == kFree && o.sex == 0 && (best < 0 || o.Worth() > At(best).Worth())) best = static_cast<int>(id);
        }
        return best;
    }

    // Lists a force's serving officers, ablest first; -1 for city or corps means no restriction.
    // The result is a copy, so callers may move officers while walking it, but must ask again to
    // see the change.
    std::vector<int> Members(int force, int city, int corps) const {
        std::vector<int> out;
        for (std::size_t id = 0; id < officers_.size(); ++id) {
            const Officer& o = officers_[id];
            if (o.state != kServing || o.force != force) continue;
            if ((city >= 0 && o.city != city) || (corps >= 0 && o.corps != corps)) continue;
            out.push_back(static_cast<int>(id));
        }
        std::sort(out.begin(), out.end(), [&](int a, int b) {
            // The index breaks ties because std::sort does not keep equal elements in order, and
            // the order decides who gets a post.
            return officers_[static_cast<std::size_t>(a)].Worth() > officers_[static_cast<std::size_t>(b)].Worth() ||
                   (officers_[static_cast<std::size_t>(a)].Worth() == officers_[static_cast<std::size_t>(b)].Worth() && a < b);
        });
        return out;
    }

    // An officer holds one post at most: whoever gives one enters the index in posted_, and
    // whoever looks for a candidate asks here first.
    bool Holds(int id) const { return posted_.count(id) != 0; }

    // Rulers, corps leaders, governors and key retainers, the ablest first.
    void GivePosts() {
        // Posts are handed out from the top: the ruler and corps leaders first, then governors,
        // then the juushin of the cities, the corps and the force. Each step takes from those the
        // earlier ones left.
        for (std::size_t f = 0; f < forces_.size(); ++f) {
            Force& force = forces_[f];
            const int fi = static_cast<int>(f);
            for (std::size_t k = 0; k < force.corps.size(); ++k) {
                const int corps = force.corps[k];
                const int home = force.cities[k];
                int leader = kNoOne;
                for (int id : Members(fi, -1, -1)) {
                    // The ablest officer without a post is kept as a fallback, and the search goes
                    // on for the first man of at least 20. If there is none, the fallback leads.
                    if (!Holds(id) && (leader < 0 || (At(id).sex == 0 && At(id).Age() >= 20))) {
                        const bool fit = At(id).sex == 0 && At(id).Age() >= 20;
                        leader = id;
                        if (fit) break;
                    }
                }
                if (leader < 0) continue;  // never with the demo tables: every city has its officers
                // The leader moves to the corps' home city, which may take him out of another city
                // of the force or out of another corps.
                Serve(leader, fi, home);
                posted_.insert(leader);
                corps_[static_cast<std::size_t>(corps)].leader = leader;
                cities_[static_cast<std::size_t>(home)].governor = leader;
                if (k == 0) force.ruler = leader;
                // The 8000 equals the meritThreshold of rankClass 3 in WriteMasters, so a corps
                // leader starts no lower than that class. The ruler's merit is cleared.
                At(leader).merit = k == 0 ? 0 : std::max(At(leader).merit, 8000);
            }
            // The heads have moved to their cities; no city of the force is left without officers.
            for (int c : force.cities) TopUp(fi, c, 2);
            for (int c : force.cities) {
                City& city = cities_[static_cast<std::size_t>(c)];
                std::vector<int> residents = Members(fi, c, -1);
                // A corps leader already governs his home city, so just the other cities look for
                // someone.
                if (city.governor < 0) {
                    for (int id : residents) {
                        if (!Holds(id)) {
                            city.governor = id;
                            posted_.insert(id);
                            break;
                        }
                    }
                }
                // Six residents or more allow two, four or five allow one, and smaller cities
                // none, so that some officers stay without a post.
                const int want = residents.size() >= 6 ? 2 : residents.size() >= 4 ? 1 : 0;
                for (int id : residents) {
                    if (static_cast<int>(city.juushin.size()) >= want) break;
                    if (!Holds(id)) {
                        city.juushin.push_back(id);
                        posted_.insert(id);
                    }
                }
            }
            for (int corps : force.corps) {
                Corps& c = corps_[static_cast<std::size_t>(corps)];
                for (int id : Members(fi, -1, corps)) {
                    if (c.juushin.size() >= 2) break;
                    if (!Holds(id)) {
                        c.juushin.push_back(id);
                        posted_.insert(id);
                    }
                }
            }
            // One city gives 1, two or three give 2, and four or more give 3.
            const std::size_t want = std::min<std::size_t>(3, 1 + force.cities.size() / 2);
            for (int id : Members(fi, -1, -1)) {
                if (force.juushin.size() >= want) break;
                if (!Holds(id)) {
                    force.juushin.push_back(id);
                    posted_.insert(id);
                }
            }
        }
    }

    // Officers taken in battle, held in a city of another force.
    void TakeCaptives() {
        // Walking the officers in random order spreads the fourteen captives, at most, over the
        // map rather than taking them from the first families.
        std::vector<int> order(officers_.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        Shuffle(order);
        int taken = 0;
        for (int id : order) {
            if (taken >= 14) break;
            Officer& o = At(id);
            if (o.state != kServing || Holds(id)) continue;
            const int city = o.city;
            // The city keeps at least three serving officers after the loss. The count is taken
            // anew for each candidate, so earlier captures are included.
            if (Residents(city) <= 3) continue;
            std::vector<int> held;
            for (int n : cities_[static_cast<std::size_t>(city)].neighbours)
                if (cities_[static_cast<std::size_t>(n)].owner >= 0 && cities_[static_cast<std::size_t>(n)].owner != o.force)
                    held.push_back(n);
            if (held.empty()) continue;
            // Force, corps and merit are cleared, and the city becomes the captor's. The officer's
            // row therefore carries a cityId but no gundanId, and Members no longer lists him.
            o.state = kCaptive;
            o.city = held[static_cast<std::size_t>(draw_.Below(static_cast<int>(held.size())))];
            o.force = kNoOne;
            o.corps = kNoOne;
            o.merit = 0;
            ++taken;
        }
    }

    // A wife carries her husband's house, so she counts as kin of his family and not of the one
    // she was born into.
    bool Kin(int a, int b) const {
        const Officer& x = officers_[static_cast<std::size_t>(a)];
        const Officer& y = officers_[static_cast<std::size_t>(b)];
        return x.house == y.house;
    }

    // Stored with both partners, which is why MayBond needs to search just one of the two lists.
    void Bond(int a, int b, int kind) {
        At(a).bonds.push_back({b, kind});
        At(b).bonds.push_back({a, kind});
    }

    bool MayBond(int a, int b) const {
        if (a == b || Kin(a, b)) return false;
        const Officer& x = officers_[static_cast<std::size_t>(a)];
        const Officer& y = officers_[static_cast<std::size_t>(b)];
        // Five bonds per officer is the limit, and a pair can have one bond only, so sworn
        // brothers do not also become comrades.
        if (x.bonds.size() >= 5 || y.bonds.size() >= 5) return false;
        for (const auto& bond : x.bonds)
            if (bond.first == b) return false;
        return true;
    }

    // Sworn brothers in groups of two or three, comrades in arms in pairs, within one force; and
    // the skills of the outstanding.
    void MakeBonds() {
        std::vector<int> serving;
        for (std::size_t id = 0; id < officers_.size(); ++id)
            if (officers_[id].state == kServing && officers_[id].sex == 0) serving.push_back(static_cast<int>(id));
        // The number of tries is bounded because a draw may hit someone already sworn or find no
        // partner. There may thus be fewer than twelve groups.
        for (int group = 0, tries = 0; group < 12 && tries < 400; ++tries) {
            const int first = serving[static_cast<std::size_t>(draw_.Below(static_cast<int>(serving.size())))];
            if (At(first).sworn >= 0) continue;
            std::vector<int> members{first};
            const int size = draw_.Chance(30) ? 3 : 2;
            std::vector<int> others = Members(At(first).force, -1, -1);
            Shuffle(others);
            for (int other : others) {
                if (static_cast<int>(members.size()) >= size) break;
                if (At(other).sex != 0 || At(other).sworn >= 0) continue;
                bool ok = true;
                // A newcomer must be able to bond with each member, not just the first, so no two
                // in a group are kin.
                for (int m : members) ok = ok && MayBond(m, other);
                if (ok) members.push_back(other);
            }
            if (members.size() < 2) continue;
            // Members 40, 12 and 95 make group 12. Three members get three bonds, one for each
            // pair, of the kind 0 that WriteMasters defines.
            const int id = *std::min_element(members.begin(), members.end());
            for (std::size_t i = 0; i < members.size(); ++i) {
                At(members[i]).sworn = id;
                for (std::size_t j = i + 1; j < members.size(); ++j) Bond(members[i], members[j], 0);
            }
            ++group;
        }
        for (int pairs = 0, tries = 0; pairs < 30 && tries < 600; ++tries) {
            const int a = serving[static_cast<std::size_t>(draw_.Below(static_cast<int>(serving.size())))];
            // The list includes the officer himself and so is never empty; MayBond turns down the
            // pair when he is drawn as his own partner.
            const std::vector<int> mates = Members(At(a).force, -1, At(a).corps);
            const int b = mates[static_cast<std::size_t>(draw_.Below(static_cast<int>(mates.size())))];
            if (!MayBond(a, b)) continue;
            Bond(a, b, 1);
            ++pairs;
        }
        for (Officer& o : officers_) {
            const int best = *std::max_element(o.ability.begin(), o.ability.end());
            // A best ability of 90 or more gives three tries for a skill, 80 to 89 one or two, and
            // below that one in ten officers gets a single try. A skill drawn twice is dropped, so
            // the officer may end up with fewer.
            const int count = best >= 90 ? 3 : best >= 80 ? draw_.Range(1, 2) : draw_.Chance(10) ? 1 : 0;
            for (int k = 0; k < count; ++k) {
                const int skill = draw_.Below(20);
                bool had = false;
                for (const auto& s : o.skills) had = had || s.first == skill;
                if (!had) o.skills.push_back({skill, draw_.Range(1, best >= 90 ? 9 : 6)});
            }
        }
    }

    // Draws pairs until the name is new, so it ends just while unused pairs remain for the suffix.
    // Cities, towns and gates share one set. The reading, without the suffix, is left in
    // lastReading_ and is overwritten by the next call.
    std::string UniqueName(std::set<std::string>& used, const std::string& suffix) {
        for (;;) {
            const Place& a = t_.places[static_cast<std::size_t>(draw_.Below(static_cast<int>(t_.places.size())))];
            const Place& b = t_.places[static_cast<std::size_t>(draw_.Below(static_cast<int>(t_.places.size())))];
            if (a.text == b.text) continue;
            const std::string name = a.text + b.text + suffix;
            if (used.insert(name).second) {
                lastReading_ = a.reading + b.reading;
                return name;
            }
        }
    }

    void WriteMasters(std::string& s) {
        // The thresholds fall to 0, so any merit reaches at least the last class.
        const int thresholds[] = {20000, 15000, 11000, 8000, 5500, 3500, 2000, 800, 0};
        for (int k = 0; k < 9; ++k)
            s += "rankClass " + std::to_string(k) + " meritThreshold=" + std::to_string(thresholds[k]) + "\n";
        s += "bond 0 bondState=0 bondGrade=2\nbond 1 bondState=1 bondGrade=1\n";
        s += "algorithm 0 first=1 second=1\nalgorithm 1 first=2 second=1\n";
        s += "algorithm 2 first=1 second=2\nalgorithm 3 first=2 second=2\n";
        s += "scenarioFlag 40 set=1\n";
        for (int f = 0; f < kFaceSets; ++f)
            s += "faceSet " + std::to_string(f) + " portraitId=" + std::to_string(2 * f) + "," + std::to_string(2 * f + 1) + "\n";
        s += "townKind 0 codeA=0 valueA=100\ntownKind 1 codeA=1 valueA=200\n";
    }

    void WriteLand(std::string& s, std::map<int, std::string>& texts) {
        std::set<std::string> used;
        for (int c = 0; c < kCities; ++c) {
            const City& city = cities_[static_cast<std::size_t>(c)];
            texts[kCityNameRow + c] = UniqueName(used, "");
            texts[kCityReadingRow + c] = lastReading_;
            const int x = c % kMapWidth;
            const int y = c / kMapWidth;
            // Seats are the great cities; the cities that no force holds are the poorest.
            const bool seat = city.owner >= 0 && forces_[static_cast<std::size_t>(city.owner)].seat == c;
            // Gives 20000 to 280000, low numbers being commoner. A seat with 100000 rises to
            // 190000 and stops at 400000; a city without an owner keeps a third.
            int people = 20000 + draw_.Skewed(260001);
            if (seat) people = std::min(400000, people * 3 / 2 + 40000);
            if (city.owner < 0) people /= 3;
            // Regions split the map 3 across and 2 down, provinces 7 across and 2 down. City 37,
            // at x 7 and y 3, gets region 2 + 3 = 5 and province 4 + 7 = 11.
            s += "city " + std::to_string(c) + " region=" + std::to_string(x * 3 / kMapWidth + 3 * (y / 3)) +
                 " province=" + std::to_string(x * 7 / kMapWidth + 7 * (y / 3)) + " neighbourCityId=" + Join(city.neighbours);
            if (city.corps >= 0) {
                // Id uses the governor's index unchecked, so a city with a corps needs the
                // governor that GivePosts set.
                s += " gundanId=" + std::to_string(city.corps) + " taishuId=" + std::to_string(Id(city.governor));
                if (!city.juushin.empty()) s += " juushinId=" + JoinIds(city.juushin);
            }
            // The figures grow with the population so that large cities are rich in everything.
            // With 90000 people, kin is 2250 to 3050, shougyou 250 to 350, and hanei just turns 1.
            s += " kin=" + std::to_string(people / 40 + draw_.Range(0, 800)) +
                 " hyourou=" + std::to_string(people / 6 + draw_.Range(0, 3000)) + " tamiJinkou=" + std::to_string(people) +
                 " heiJinkou=" + std::to_string(people / 16 + draw_.Range(0, 500)) +
                 " minshin=" + std::to_string(draw_.Range(350, 850)) + " hanei=" + (people >= 90000 ? "1" : "0") +
                 " shougyou=" + std::to_string(std::min(999, 100 + people / 600 + draw_.Range(0, 100))) +
                 " nougyou=" + std::to_string(std::min(999, 150 + people / 500 + draw_.Range(0, 100))) +
                 " bunka=" + std::to_string(std::min(999, 60 + people / 1000 + draw_.Range(0, 80))) +
                 " extraWord=" + std::to_string(std::min(4000, 800 + people / 100)) + "\n";
        }
        // Five towns to a city, the last of them often a ferry.
        for (int t = 0; t < kTowns; ++t) {
            const int c = t / 5;
            const bool ferry = t % 5 == 4 && draw_.Chance(50);
            const char* suffixes[] = {"市", "鎮", "村", "集"};
            texts[kTownNameRow + t] = UniqueName(used, ferry ? "渡" : suffixes[draw_.Below(4)]);
            s += "town " + std::to_string(t) + " townCode=" + (ferry ? "1" : "0") + " cityId=" + std::to_string(c) +
                 " scenarioCityId=" + std::to_string(c) + "\n";
        }
        // Gates on roads between cities, most of them at a border.
        std::vector<std::pair<int, int>> roads;
        // Neighbours are listed on both sides; taking them from the lower number gives each road
        // once.
        for (int c = 0; c < kCities; ++c)
            for (int n : cities_[static_cast<std::size_t>(c)].neighbours)
                if (c < n) roads.push_back({c, n});
        Shuffle(roads);
        // Border roads move to the front and keep their shuffled order, so the first twenty are
        // random border roads as far as these suffice. A road between a held and an unheld city
        // counts as a border too.
        std::stable_partition(roads.begin(), roads.end(), [&](const std::pair<int, int>& r) {
            return cities_[static_cast<std::size_t>(r.first)].owner != cities_[static_cast<std::size_t>(r.second)].owner;
        });
        for (int g = 0; g < kGates; ++g) {
            gateRoads_.push_back(roads[static_cast<std::size_t>(g)]);
            // The gate belongs to the owner of the lower-numbered city and gets no forceId when
            // that city is unheld. There are always enough roads: the grid alone guarantees 54
            // across and 5 down.
            const int side = roads[static_cast<std::size_t>(g)].first;
            const int owner = cities_[static_cast<std::size_t>(side)].owner;
            texts[kGateNameRow + g] = UniqueName(used, "關");
            s += "gate " + std::to_string(g) + " scenarioCode=" + std::to_string(kGateStage) + (owner >= 0 ? " forceId=" + std::to_string(owner) : std::string()) +
                 " maxDurability=" + std::to_string(draw_.Range(15, 40) * 100) + "\n";
        }
    }

    void WriteForces(std::string& s) {
        for (int f = 0; f < kForceSlots; ++f) {
            const std::array<int, 3>& base = t_.colours[static_cast<std::size_t>(f) % t_.colours.size()];
            // When the colours run out they are used again, 12 points darker each time. With 20
            // colours, slot 45 is in its second repeat and gets 76 percent, so 200 becomes 152.
            // The clamp catches a shade that falls below zero.
            const int shade = 100 - 12 * static_cast<int>(static_cast<std::size_t>(f) / t_.colours.size());
            std::vector<int> b;
            std::vector<int> c;
            for (int v : base) {
                b.push_back(std::clamp(v * shade / 100, 0, 255));
                c.push_back(std::clamp(v * shade / 100 + 30, 0, 255));
            }
            s += "forceColor " + std::to_string(f) + " baseColor=" + Join(b) + " color=" + Join(c) + "\n";
        }
        // The corps' own colours (records 60-69), as the small scenario gives them.
        for (std::size_t k = 0; k < kCorpsColours.size(); ++k) {
            s += "forceColor " + std::to_string(kForceSlots + static_cast<int>(k)) + " " + kCorpsColours[k] + "\n";
        }
        // Relations between forces that border each other, the same both ways; a few allies.
        const std::size_t n = forces_.size();
        // -1 means the two forces share no border and get no entry. Both tables are kept
        // symmetric.
        std::vector<std::vector<int>> level(n, std::vector<int>(n, -1));
        std::vector<std::vector<int>> ally(n, std::vector<int>(n, 0));
        for (const City& city : cities_) {
            for (int nb : city.neighbours) {
                const int a = city.owner;
                const int b = cities_[static_cast<std::size_t>(nb)].owner;
                // A border is met from both sides and often over several roads. Taking it from the
                // lower force, and just while no level is set, draws one value per pair.
                if (a < 0 || b < 0 || a >= b || level[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] >= 0) continue;
                const int v = draw_.Range(1, 8);
                level[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = v;
                level[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)] = v;
                if (v >= 7 && draw_.Chance(50)) {
                    const int months = draw_.Range(6, 12);
                    ally[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = months;
                    ally[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)] = months;
                }
            }
        }
        for (std::size_t f = 0; f < n; ++f) {
            const Force& force = forces_[f];
            s += "force " + std::to_string(f) + " colorId=" + std::to_string(f) + " rulerId=" + std::to_string(Id(force.ruler));
            if (!force.juushin.empty()) s += " juushinId=" + JoinIds(force.juushin);
            s += " cityRefA=" + std::to_string(force.seat);
            std::string levels;
            std::string agreements;
            int partners = 0;
            // A force lists twenty partners at most, those with the lowest numbers.
            for (std::size_t g = 0; g < n && partners < 20; ++g) {
                if (level[f][g] < 0) continue;
                ++partners;
                levels += (levels.empty() ? "" : ",") + std::to_string(g) + ":" + std::to_string(level[f][g]);
                if (ally[f][g] > 0) agreements += (agreements.empty() ? "" : ",") + std::to_string(g) + ":" + std::to_string(ally[f][g]);
            }
            if (!levels.empty()) s += " relationLevels=" + levels;
            if (!agreements.empty()) s += " firstAgreements=" + agreements;
            s += "\n";
        }
        for (std::size_t c = 0; c < corps_.size(); ++c) {
            const Corps& corps = corps_[c];
            s += "corps " + std::to_string(c) + " forceId=" + std::to_string(corps.force) +
                 " leaderId=" + std::to_string(Id(corps.leader));
            if (!corps.juushin.empty()) s += " juushinId=" + JoinIds(corps.juushin);
            s += "\n";
        }
    }

    void WriteOfficers(std::string& s, std::map<int, std::string>& texts) {
        // The blood members of each house (wives keep their own family); a house of two or more
        // names its founder as the family head.
        std::vector<int> blood(officers_.size());
        for (std::size_t i = 0; i < officers_.size(); ++i) {
            const Officer& o = officers_[i];
            // Counts founders and people with a known father. Wives have neither mark, so a
            // founder with a wife and two sons counts 3.
            if (o.father >= 0 || o.house == static_cast<int>(i)) ++blood[static_cast<std::size_t>(o.house)];
        }
        for (std::size_t i = 0; i < officers_.size(); ++i) {
            const Officer& o = officers_[i];
            const int id = Id(static_cast<int>(i));
            texts[kFamilyNameRow + id] = o.family;
            texts[kGivenNameRow + id] = o.given;
            texts[kFamilyReadingRow + id] = NameReading(o.family);
            texts[kGivenReadingRow + id] = NameReading(o.given);
            s += "officer " + std::to_string(id) + " kind=0 sex=" + std::to_string(o.sex) +
                 " birthYear=" + std::to_string(o.birth) + " secondYear=" + std::to_string(o.birth + kComingOfAge) +
                 " thirdYear=" + std::to_string(o.death) +
                 " baseAbility=" + Join(std::vector<int>(o.ability.begin(), o.ability.end())) +
                 " state=" + std::to_string(o.state);
            // Rows for higher ids omit the key, since WriteMasters defines no face set for them.
            if (id < kFaceSets) s += " faceSetId=" + std::to_string(id);
            if (o.father >= 0) s += " fatherId=" + std::to_string(Id(o.father));
            if (o.mother >= 0) s += " motherId=" + std::to_string(Id(o.mother));
            if (o.spouse >= 0) s += " spouseId=" + std::to_string(Id(o.spouse));
            if (o.sworn >= 0) s += " swornGroupId=" + std::to_string(Id(o.sworn));
            if (blood[static_cast<std::size_t>(o.house)] >= 2 && (o.father >= 0 || o.house == static_cast<int>(i)))
                s += " familyHeadId=" + std::to_string(Id(o.house));
            if (o.corps >= 0) s += " gundanId=" + std::to_string(o.corps);
            if (o.city >= 0) s += " cityId=" + std::to_string(o.city);
            if (o.merit > 0) s += " merit=" + std::to_string(o.merit);
            if (!o.skills.empty()) s += " skills=" + JoinPairs(o.skills);
            if (!o.bonds.empty()) {
                std::vector<std::pair<int, int>> bonds;
                // Just the partner is an index and needs Id; the bond kind is written as it is.
                for (const auto& [partner, kind] : o.bonds) bonds.push_back({Id(partner), kind});
                s += " kizuna=" + JoinPairs(bonds);
            }
            s += "\n";
        }
        for (const int id : kReservedSpeakers)
            s += "officer " + std::to_string(id) +
                 " kind=0 sex=0 birthYear=150 secondYear=350 thirdYear=300 baseAbility=50,50,50,50 state=0\n";
    }

    void WriteItemsAndAcquaintances(std::string& s, std::map<int, std::string>& texts) {
        // The ablest living officers hold most of the treasures; some lie hidden with no holder.
        std::vector<int> holders;
        for (std::size_t id = 0; id < officers_.size(); ++id) {
            // The waiting, the captive, the dead and the young hold no treasure.
            const int state = officers_[id].state;
            if (state == kServing || state == kFree) holders.push_back(static_cast<int>(id));
        }
        std::sort(holders.begin(), holders.end(), [&](int a, int b) {
            return At(a).Worth() > At(b).Worth() || (At(a).Worth() == At(b).Worth() && a < b);
        });
        holders.resize(std::min<std::size_t>(holders.size(), 240));
        // Shuffled after the cut, so the owners are a random choice from the ablest 240 and not
        // simply the top of the list. Each receives one item at most.
        Shuffle(holders);
        std::set<std::string> used;
        const char* kinds[] = {"劍", "弓", "書"};
        for (int i = 0; i < 160; ++i) {
            const int kind = draw_.Below(3);
            for (;;) {
                // Draws two different words until the full name is new. The last character follows
                // the kind, so the same two words may name both a sword and a book.
                const std::string& a = t_.itemWords[static_cast<std::size_t>(draw_.Below(static_cast<int>(t_.itemWords.size())))];
                const std::string& b = t_.itemWords[static_cast<std::size_t>(draw_.Below(static_cast<int>(t_.itemWords.size())))];
                if (a != b && used.insert(a + b + kinds[kind]).second) {
                    texts[kItemNameRow + i] = a + b + kinds[kind];
                    break;
                }
            }
            s += "item " + std::to_string(i) + " itemKind=" + std::to_string(kind) + " itemType=" + std::to_string(kind) +
                 " itemValue=" + std::to_string(1 + draw_.Skewed(9));
            // The first 136 items have an owner and the remaining 24 have none. This reads holders
            // by position and so needs at least 136 of them.
            if (i < 136) s += " ownerId=" + std::to_string(Id(holders[static_cast<std::size_t>(i)]));
            s += "\n";
        }
        std::vector<int> grown;
        for (std::size_t id = 0; id < officers_.size(); ++id)
            if (officers_[id].state != kNotAppeared && officers_[id].state != kDead) grown.push_back(static_cast<int>(id));
        for (int i = 0; i < 200; ++i) {
            const int a = grown[static_cast<std::size_t>(draw_.Below(static_cast<int>(grown.size())))];
            int b = grown[static_cast<std::size_t>(draw_.Below(static_cast<int>(grown.size())))];
            // Replaces a pairing with oneself by the next officer in the list, going back to the
            // first after the last.
            if (b == a) b = grown[(static_cast<std::size_t>(std::find(grown.begin(), grown.end(), a) - grown.begin()) + 1) % grown.size()];
            s += "acquaintance " + std::to_string(i) + " year=" + std::to_string(draw_.Range(170, kStartYear - 1)) +
                 " month=" + std::to_string(draw_.Range(0, 11)) + " officerA=" + std::to_string(Id(a)) +
                 " officerB=" + std::to_string(Id(b)) + "\n";
        }
    }

    // The scenario's two tables of 20 officers, as the 13 + 27 words of its row: first the
    // featured officers (the rulers of the fourteen largest forces and the six ablest officers
    // not yet in the game, whom the player may choose before they come), then the twenty ablest
    // of the others that a player may choose. Sorting only: no draw is taken.
    std::string FeaturedTables() const {
        const auto abler = [&](int a, int b) {
            const int wa = officers_[static_cast<std::size_t>(a)].Worth();
            const int wb = officers_[static_cast<std::size_t>(b)].Worth();
            return wa > wb || (wa == wb && a < b);
        };
        std::vector<int> featured;
        // Forces are ordered by their planned size, so the first fourteen are the largest. If
        // fewer have a ruler, more absent officers fill the places.
        for (std::size_t f = 0; f < forces_.size() && featured.size() < 14; ++f)
            if (forces_[f].ruler >= 0) featured.push_back(forces_[f].ruler);
        std::vector<int> absent;
        std::vector<int> others;
        for (std::size_t i = 0; i < officers_.size(); ++i) {
            const int index = static_cast<int>(i);
            if (std::find(featured.begin(), featured.end(), index) != featured.end()) continue;
            const int state = officers_[i].state;
            if (state == kNotAppeared) absent.push_back(index);
            if (state == kNotAppeared || state == kWaiting || state == kFree || state == kServing) others.push_back(index);
        }
        std::sort(absent.begin(), absent.end(), abler);
        for (std::size_t i = 0; i < absent.size() && featured.size() < kTableSize; ++i) featured.push_back(absent[i]);
        std::sort(others.begin(), others.end(), abler);
        std::vector<int> second;
        for (int index : others) {
            if (second.size() >= kTableSize) break;
            // Rulers were left out above, but absent officers may already be featured; without
            // this test one could appear in both tables.
            if (std::find(featured.begin(), featured.end(), index) == featured.end()) second.push_back(index);
        }
        std::vector<std::string> words;
        for (const std::vector<int>* table : {&featured, &second})
            for (std::size_t i = 0; i < kTableSize; ++i)
                words.push_back(i < table->size() ? std::to_string(Id((*table)[i])) : std::string("none"));
        std::string a;
        std::string b;
        for (std::size_t w = 0; w < words.size(); ++w) {
            // The cut does not fall between the tables: words 0 to 12 go to valuesA, and the last
            // seven featured officers open valuesB.
            std::string& part = w < kWordsA ? a : b;
            part += (part.empty() ? "" : ",") + words[w];
        }
        return "valuesA=" + a + " valuesB=" + b;
    }

    // The index must be a real one; kNoOne would read outside ids_, so callers with an optional
    // officer test it first.
    int Id(int index) const { return ids_[static_cast<std::size_t>(index)]; }
    std::string JoinIds(const std::vector<int>& indexes) const {
        std::vector<int> ids;
        for (int i : indexes) ids.push_back(Id(i));
        return Join(ids);
    }

    // An empty list gives an empty string, so callers leave out the key where a list may be empty.
    static std::string Join(const std::vector<int>& values) {
        std::string out;
        for (int v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
        return out;
    }
    static std::string JoinPairs(const std::vector<std::pair<int, int>>& pairs) {
        std::string out;
        for (const auto& p : pairs) out += (out.empty() ? "" : ",") + std::to_string(p.first) + ":" + std::to_string(p.second);
        return out;
    }

    const Tables& t_;
    Draw draw_;
    std::vector<int> ids_;  // the record id of each invented officer
    std::vector<Officer> officers_;
    std::vector<City> cities_;
    std::vector<std::pair<int, int>> gateRoads_;
    std::vector<Force> forces_;
    std::vector<Corps> corps_;
    // Holds indices into officers_, and nothing is ever removed: a post is for good.
    std::set<int> posted_;
    std::set<std::string> names_;
    std::string lastReading_;
};

}  // namespace

// The result is cleared just after the tables have parsed, so a failure leaves the caller's
// scenario as it was. parsed is declared before world because world refers to it.
bool InventFullScenario(const std::string& tables, FullScenario* out, std::string* error) {
    Tables parsed;
    if (!ParseTables(tables, &parsed, error)) return false;
    World world(parsed);
    world.Invent();
    *out = FullScenario{};
    world.Write(out);
    return true;
}

// Takes one argument, the tables file, relative to the demo folder. Just the scenario source goes
// into the entry; the texts, neighbours and gate roads that were invented with it are not packed
// here.
bool BuildFullScenarioEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                            std::string* error) {
    if (args.size() != 1) {
        *error = "full_scenario <tables>";
        return false;
    }
    const std::string path = platform::JoinPath(demoFolder, args[0]);
    std::string text;
    if (!platform::ReadWholeFile(path, text)) {
        *error = "cannot read " + path;
        return false;
    }
    FullScenario scenario;
    std::string why;
    if (!InventFullScenario(text, &scenario, &why)) {
        *error = args[0] + ": " + why;
        return false;
    }
    ScenarioSource source;
    // The label marks the text as generated, so that a parse error is not looked for in the tables
    // file itself.
    if (!source.Parse(scenario.source, args[0] + " (invented)", error)) return false;
    return source.PackImage(bytes, error);
}

}  // namespace databuild
