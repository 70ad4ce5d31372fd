/*
 * Implements the test helpers by running programs as child processes. runProgram spawns a program
 * with its standard output and error sent to files in a fresh scratch folder, waits for it, reads
 * both files back and deletes the folder. runInkpress, otsAccepts and fontToolsReport choose what
 * to run and read its exit status. readFile, writeFile and scratchDir are the plain file helpers
 * that the tests use as well.
 */
#include "tests/inkpress/inkpress_run.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

// Passed to posix_spawnp so that the child gets the test's environment, including the PATH used to
// find ots-sanitize.
extern char** environ;

namespace inkpress::testing {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::filesystem::path scratchDir() {
    // The generator is static, so it is seeded once and shared by every call; with the pid in the
    // name, repeated calls and parallel test processes get separate folders.
    static std::mt19937_64 random{std::random_device{}()};
    auto dir = std::filesystem::temp_directory_path() /
               ("inkpress-test-" + std::to_string(getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(dir);
    return dir;
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& args) {
    const auto dir = scratchDir();
    const std::string outPath = (dir / "stdout").string(), errPath = (dir / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 are reopened in the child onto truncated capture files, so each run's
    // output starts empty.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // A program that cannot be started throws rather than returning a RunResult, so a status
    // always comes from a real exit.
    if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + program);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    RunResult r;
    // A child killed by a signal reports -1, the same as RunResult's default.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(outPath);
    r.err = readFile(errPath);
    std::filesystem::remove_all(dir);
    return r;
}

RunResult runInkpress(const std::vector<std::string>& args) {
    return runProgram(INKPRESS_EXECUTABLE, args);
}

std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(INKPRESS_FIXTURES) / name;
}

bool otsAccepts(const std::filesystem::path& font, std::string* messages) {
    const RunResult r = runProgram("ots-sanitize", {font.string()});
    // Both streams are joined, output first, because the diagnostics may go to either one.
    if (messages) *messages = r.out + r.err;
    return r.status == 0;
}

std::string fontToolsReport(const std::filesystem::path& font) {
    const RunResult r = runProgram("/usr/bin/python3", {FONT_REPORT_SCRIPT, font.string()});
    // A nonzero exit throws and carries the script's error text, so callers only ever receive a
    // report.
    if (r.status != 0) throw std::runtime_error("fontTools could not read the font: " + r.err);
    return r.out;
}

}  // namespace inkpress::testing
