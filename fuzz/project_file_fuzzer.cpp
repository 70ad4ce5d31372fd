// The .fontproj reader. A project it reads can be saved, and what is saved reads back and saves
// again to the same bytes. The one-pass reader takes only what the full reader takes, and reads
// it the same way; so does a read of the file as an open reads it, through a window of its own.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Quillmark/core/model/canonical_project_reader.hpp"
#include "Quillmark/core/model/project_file.hpp"
#include "Quillmark/core/model/project_file_window.hpp"
#include "Quillmark/core/model/project_tree_reader.hpp"
#include "fuzz_check.hpp"
#include "scratch_file.hpp"

using namespace quillmark::core;

namespace {

// The input read as an open reads a file: a glyph at a time through a window, here of small reads
// so that their ends fall anywhere in the text, and whole when it is not in the writer's layout.
bool readThroughWindow(const std::uint8_t* data, std::size_t size, std::string& saved) {
    static ScratchFile file;
    const int fd = ::open(file.hold(data, size).c_str(), O_RDONLY | O_CLOEXEC);
    FUZZ_CHECK(fd >= 0);
    ProjectFileWindow window(1 + size % 61);
    window.readFile(fd, size);
    FontProject project;
    const bool inLayout = readCanonicalProject(window, project);
    FUZZ_CHECK(!window.failed());
    window.forget();
    ::close(fd);
    try {
        if (!inLayout) {
            decodeProject({reinterpret_cast<const char*>(data), size}, 0, project);
        }
        saved = encodeProject(project);
    } catch (const ProjectFileError&) {
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    FontProject canonical;
    const bool readInOnePass = readCanonicalProject(input, 0, canonical);
    std::string savedFromFile;
    const bool readFile = readThroughWindow(data, size, savedFromFile);
    FontProject project;
    try {
        readProjectTree(input, 0, project);
    } catch (const ProjectFileError&) {
        FUZZ_CHECK(!readInOnePass && !readFile);
        return 0;
    }
    // Any exception from here on escapes: the fuzzer reports it.
    const std::string saved = encodeProject(project);
    FUZZ_CHECK(readFile && savedFromFile == saved);
    FUZZ_CHECK(!readInOnePass || encodeProject(canonical) == saved);
    FUZZ_CHECK(encodeProject(decodeProject(saved)) == saved);
    return 0;
}
