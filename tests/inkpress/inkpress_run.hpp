// Test helpers: runs the real inkpress executable as a child process and the outside readers
// (ots-sanitize, the fontTools report script) on what it wrote.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace inkpress::testing {

struct RunResult {
    int status = -1;  // exit status, or -1 when the child did not exit normally
    std::string out;
    std::string err;
};

// Runs a program with arguments; standard output and error are captured.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args);
RunResult runInkpress(const std::vector<std::string>& args);

std::filesystem::path fixture(const std::string& name);
// A fresh empty folder for one test's output.
std::filesystem::path scratchDir();

bool otsAccepts(const std::filesystem::path& font, std::string* messages = nullptr);
// fontTools' view of the font as a JSON text (see font_report.py).
std::string fontToolsReport(const std::filesystem::path& font);

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace inkpress::testing
