#include "tools/databuild/effect_source.h"

#include <cstdlib>
#include <sstream>

#include "platform/file.h"
#include "tools/databuild/fx_expression.h"
#include "tools/databuild/archive_writer.h"

namespace databuild {

namespace {

struct Effect {
    G1fxEffect record;
    ParticleBlock block;
};

bool Number(const std::string& word, float* out) {
    char* end = nullptr;
    *out = std::strtof(word.c_str(), &end);
    return !word.empty() && end != nullptr && *end == '\0';
}

bool Whole(const std::string& word, unsigned long* out) {
    char* end = nullptr;
    *out = std::strtoul(word.c_str(), &end, 0);
    return !word.empty() && word[0] != '-' && end != nullptr && *end == '\0';
}

}  // namespace

bool ParseEffectSource(const std::string& source, std::vector<G1fxFile>* effects, std::string* error,
                       std::vector<EffectExpression>* expressions) {
    std::vector<G1fxFile> files;
    std::vector<EffectExpression> named;
    std::vector<std::vector<std::vector<Effect>>> particles;  // by file, container
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::vector<std::string> w;
        for (std::string word; in >> word;) w.push_back(word);
        if (w.empty()) continue;
        const std::string& key = w[0];
        if (key == "expression") {
            if (w.size() < 4) return fail("expression <name> <type> <expression>");
            EffectExpression e;
            e.name = w[1];
            if (!ExpressionTypeNamed(w[2], &e.type) || e.type == vhgl::ExprType::kStatement ||
                e.type == vhgl::ExprType::kObject) {
                return fail("expression types: scalar, vector, matrix, pair");
            }
            for (const EffectExpression& other : named) {
                if (other.name == e.name) return fail("a second expression named " + e.name);
            }
            std::istringstream words(line);
            std::string skipped;
            words >> skipped >> skipped >> skipped;
            std::getline(words, e.text);
            e.text.erase(0, e.text.find_first_not_of(" \t"));
            e.text.erase(e.text.find_last_not_of(" \t\r") + 1);
            std::string why;
            if (!AssembleExpression(e.type, e.text, &e.words, &why)) return fail(e.name + ": " + why);
            const auto* begin = reinterpret_cast<const std::uint8_t*>(e.words.data());
            if (!vhgl::CheckExpression(e.type, begin, begin + 4 * e.words.size(), e.words.data())) {
                return fail(e.name + ": the engine would refuse this stream");
            }
            named.push_back(std::move(e));
            continue;
        }
        if (key == "effect" && w.size() == 1) {
            files.emplace_back();
            particles.emplace_back();
            continue;
        }
        if (files.empty()) return fail("\"effect\" must come first");
        G1fxFile& file = files.back();
        if (key == "flags") {
            unsigned long v = 0;
            if (w.size() != 2 || !Whole(w[1], &v) || v > 0xFFFF) return fail("flags <0-65535>");
            file.flags = static_cast<std::uint16_t>(v);
            continue;
        }
        if (key == "container" && w.size() == 1) {
            file.containers.emplace_back();
            particles.back().emplace_back();
            continue;
        }
        if (file.containers.empty()) return fail("\"" + key + "\" outside a container");
        std::vector<Effect>& inContainer = particles.back().back();
        if (key == "particles" && w.size() == 1) {
            inContainer.emplace_back();
            continue;
        }
        Effect* effect = inContainer.empty() ? nullptr : &inContainer.back();
        Matrix16& matrix = effect != nullptr ? effect->record.matrix : file.containers.back().matrix;
        G1fxTiming& timing = effect != nullptr ? effect->record.timing : file.containers.back().timing;
        if (key == "translate") {
            float x = 0, y = 0, z = 0;
            if (w.size() != 4 || !Number(w[1], &x) || !Number(w[2], &y) || !Number(w[3], &z)) {
                return fail("translate <x> <y> <z>");
            }
            matrix[12] = x;
            matrix[13] = y;
            matrix[14] = z;
        } else if (key == "delay" || key == "end") {
            float v = 0;
            if (w.size() != 2 || !Number(w[1], &v)) return fail(key + " <seconds>");
            (key == "delay" ? timing.startDelay : timing.endTime) = v;
        } else if (key == "state") {
            unsigned long v = 0;
            if (w.size() != 2 || !Whole(w[1], &v) || v > 0xFFFFFFFFul) return fail("state <bits>");
            timing.state = static_cast<std::uint32_t>(v);
        } else if (key == "fade" && effect != nullptr) {
            float seconds = 0;
            if (w.size() != 3 || !Number(w[2], &seconds) || seconds <= 0) {
                return fail("fade none|linear|exponential <seconds above 0>");
            }
            if (w[1] == "none") {
                effect->block.fadeMode = 0;
            } else if (w[1] == "linear") {
                effect->block.fadeMode = 1;
            } else if (w[1] == "exponential") {
                effect->block.fadeMode = 2;
            } else {
                return fail("fade none|linear|exponential <seconds above 0>");
            }
            effect->block.fadeDuration = seconds;
        } else if (key == "warm-up" && effect != nullptr) {
            unsigned long steps = 0;
            float step = 0;
            if (w.size() != 3 || !Whole(w[1], &steps) || steps > 1000 || !Number(w[2], &step)) {
                return fail("warm-up <steps 0-1000> <seconds a step>");
            }
            effect->block.warmUpSteps = static_cast<std::uint32_t>(steps);
            effect->block.warmUpStep = step;
        } else {
            return fail("unknown line \"" + key + "\"");
        }
    }
    if (files.empty()) {
        *error = "no effect";
        return false;
    }
    for (std::size_t f = 0; f < files.size(); ++f) {
        for (std::size_t c = 0; c < files[f].containers.size(); ++c) {
            for (Effect& e : particles[f][c]) {
                if (!WriteParticleBlock(e.block, &e.record.block)) {
                    *error = "cannot write a particle block";
                    return false;
                }
                files[f].containers[c].effects.push_back(std::move(e.record));
            }
        }
    }
    *effects = std::move(files);
    if (expressions != nullptr) *expressions = std::move(named);
    return true;
}

bool BuildEffectsEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                       std::string* error) {
    if (args.empty()) {
        *error = "effects <source> ...";
        return false;
    }
    std::vector<std::string> items;
    for (const std::string& name : args) {
        std::string source;
        const std::string path = platform::JoinPath(demoFolder, name);
        if (!platform::ReadWholeFile(path, source)) {
            *error = "cannot read " + path;
            return false;
        }
        std::vector<G1fxFile> effects;
        std::string why;
        if (!ParseEffectSource(source, &effects, &why)) {
            *error = name + ": " + why;
            return false;
        }
        for (const G1fxFile& effect : effects) {
            std::string file;
            if (!WriteG1fx(effect, &file)) {
                *error = name + ": cannot write an effect file";
                return false;
            }
            items.push_back(std::move(file));
        }
    }
    *bytes = PackImage(items);
    return true;
}

}  // namespace databuild
