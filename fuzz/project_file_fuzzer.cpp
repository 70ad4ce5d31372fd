// The .fontproj reader. A project it reads can be saved, and what is saved reads back and saves
// again to the same bytes. The one-pass reader takes only what the full reader takes, and reads
// it the same way; so does a read of the file through its mapping, as an open reads it.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Quillmark/core/model/canonical_project_reader.hpp"
#include "Quillmark/core/model/project_file.hpp"
#include "Quillmark/core/model/project_tree_reader.hpp"
#include "filemap/mapped_file.hpp"
#include "fuzz_check.hpp"
#include "scratch_file.hpp"

using namespace quillmark::core;

namespace {

// The input read as an open reads a file: through a mapping, which no parser reads in place.
bool readMapped(const std::uint8_t* data, std::size_t size, std::string& saved) {
    static ScratchFile file;
    const int fd = ::open(file.hold(data, size).c_str(), O_RDONLY | O_CLOEXEC);
    filemap::MappedFile mapping;
    const bool mapped = mapping.map(fd, 0);
    ::close(fd);
    FUZZ_CHECK(mapped == (size > 0));
    if (!mapped) return false;
    try {
        FontProject project;
        decodeProject(mapping.text(), 0, project);
        saved = encodeProject(project);
    } catch (const ProjectFileError&) {
        return false;
    }
    FUZZ_CHECK(!mapping.changed(false));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    FontProject canonical;
    const bool readInOnePass = readCanonicalProject(input, canonical);
    std::string savedFromMapping;
    const bool readMappedFile = readMapped(data, size, savedFromMapping);
    FontProject project;
    try {
        readProjectTree(input, 0, project);
    } catch (const ProjectFileError&) {
        FUZZ_CHECK(!readInOnePass && !readMappedFile);
        return 0;
    }
    // Any exception from here on escapes: the fuzzer reports it.
    const std::string saved = encodeProject(project);
    FUZZ_CHECK(readMappedFile && savedFromMapping == saved);
    FUZZ_CHECK(!readInOnePass || encodeProject(canonical) == saved);
    FUZZ_CHECK(encodeProject(decodeProject(saved)) == saved);
    return 0;
}
