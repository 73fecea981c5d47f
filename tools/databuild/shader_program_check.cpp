// The builder's compile check of program texts, through the reference GLSL compiler of the
// system (its path is found when the build is configured).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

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
    const pid_t child = fork();
    if (child < 0) {
        for (int fd : {input[0], input[1], output[0], output[1]}) close(fd);
        return false;
    }
    if (child == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        const char* argv[] = {ZOREL_GLSL_VALIDATOR, "--stdin", "-S", stage, nullptr};
        execv(argv[0], const_cast<char* const*>(argv));
        _exit(127);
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

}  // namespace

bool CheckShaderProgram(const platform::gfx::ShaderProgram& program, std::string* error) {
    const char* stage = program.stage == platform::gfx::ShaderStage::Vertex ? "vert" : "frag";
    for (const bool flat : {false, true}) {
        std::string source;
        std::string reason;
        if (!platform::gfx::ComposeGlProgram(program, flat, &source, &reason)) {
            *error = reason;
            return false;
        }
        std::string messages;
        if (!RunCompiler(source, stage, &messages)) {
            *error = "the program does not compile: " + messages;
            return false;
        }
    }
    return true;
}

}  // namespace databuild
