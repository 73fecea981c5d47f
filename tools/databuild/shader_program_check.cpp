// The builder's compile check of program texts, through the reference GLSL compiler of the
// system (its path is found when the build is configured).
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "platform/gfx/shader_program_gl.h"
#include "tools/databuild/shader_program_writer.h"

#ifndef ZOREL_GLSL_VALIDATOR
#error "ZOREL_GLSL_VALIDATOR names the GLSL compiler the builder checks programs with"
#endif

namespace databuild {
namespace {

// Runs the compiler on the source for the stage; its messages go to *messages.
bool RunCompiler(const std::string& source, const char* stage, std::string* messages) {
    int input[2];
    int output[2];
    if (pipe2(input, O_CLOEXEC) != 0) return false;
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return false;
    }
    // Spawned rather than forked: a fork copies the page tables of the whole calling program (a
    // test program that has built a good part of the archive), for a child that at once runs
    // another.
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        for (int fd : {input[0], input[1], output[0], output[1]}) close(fd);
        return false;
    }
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    const char* argv[] = {ZOREL_GLSL_VALIDATOR, "--stdin", "-S", stage, nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        for (int fd : {input[0], input[1], output[0], output[1]}) close(fd);
        return false;
    }
    close(input[0]);
    close(output[1]);
    // The source is small next to a pipe's buffer, but write it whole all the same.
    struct sigaction quiet{};
    struct sigaction old{};
    quiet.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &quiet, &old);
    std::size_t written = 0;
    while (written < source.size()) {
        const ssize_t n = write(input[1], source.data() + written, source.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    close(input[1]);
    sigaction(SIGPIPE, &old, nullptr);
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(output[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        messages->append(buffer, static_cast<std::size_t>(n));
    }
    close(output[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return written == source.size() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The compiler's path, size and time of change, a line; the path alone when it cannot be read.
const std::string& CompilerStamp() {
    static const std::string stamp = [] {
        std::string line = std::string(ZOREL_GLSL_VALIDATOR);
        struct stat info{};
        if (::stat(ZOREL_GLSL_VALIDATOR, &info) == 0) {
            line += ' ' + std::to_string(info.st_size) + ' ' + std::to_string(info.st_mtim.tv_sec) + '.' +
                    std::to_string(info.st_mtim.tv_nsec);
        }
        return line + '\n';
    }();
    return stamp;
}

// The composed texts of each stage that have compiled in this process: the demo's libraries share
// many of their programs, and the compiler's answer for one text does not change.
struct CompiledTexts {
    std::mutex mutex;
    std::set<std::string> texts;
};
CompiledTexts& Compiled() {
    static CompiledTexts compiled;
    return compiled;
}

}  // namespace

namespace {

std::uint64_t CheckedTextHash(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

CompiledTextFolder::CompiledTextFolder(std::string folder) : folder_(std::move(folder)) {}

std::string CompiledTextFolder::PathOf(const std::string& text) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016" PRIx64 ".glsl", CheckedTextHash(text));
    return folder_ + "/" + name;
}

bool CompiledTextFolder::Holds(const std::string& text) const {
    if (folder_.empty()) return false;
    std::ifstream in(PathOf(text), std::ios::binary);
    if (!in) return false;
    const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return stored == text;
}

void CompiledTextFolder::Add(const std::string& text) const {
    if (folder_.empty()) return;
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    // Written beside its place and renamed over it, so that a program reading the folder at the
    // same time finds the whole text or none.
    static std::atomic<unsigned> written{0};
    const std::string path = PathOf(text);
    const std::string part = path + "." + std::to_string(::getpid()) + "." + std::to_string(written++);
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(part, ignored);
            return;
        }
    }
    std::filesystem::rename(part, path, ignored);
    if (ignored) std::filesystem::remove(part, ignored);
}

bool CheckShaderProgram(const platform::gfx::ShaderProgram& program, std::string* error) {
    const char* stage = program.stage == platform::gfx::ShaderStage::Vertex ? "vert" : "frag";
    for (const bool flat : {false, true}) {
        std::string source;
        std::string reason;
        if (!platform::gfx::ComposeGlProgram(program, flat, &source, &reason)) {
            *error = reason;
            return false;
        }
        const std::string key = std::string(stage) + '\n' + source;
        {
            const std::lock_guard<std::mutex> lock(Compiled().mutex);
            if (Compiled().texts.count(key) != 0) continue;
        }
        // A text that compiled in an earlier program of this build compiles now, as long as the
        // compiler is the same file: its size and time of change go with the text.
        const CompiledTextFolder folder(CheckedShaderFolder());
        const std::string kept = CompilerStamp() + key;
        if (!folder.Holds(kept)) {
            std::string messages;
            if (!RunCompiler(source, stage, &messages)) {
                *error = "the program does not compile: " + messages;
                return false;
            }
            folder.Add(kept);
        }
        const std::lock_guard<std::mutex> lock(Compiled().mutex);
        Compiled().texts.insert(key);
    }
    return true;
}

}  // namespace databuild
