// The .fontproj reader. A project it reads can be saved, and what is saved reads back and saves
// again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Quillmark/core/model/project_file.hpp"
#include "fuzz_check.hpp"

using namespace quillmark::core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FontProject project;
    try {
        project = decodeProject(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const ProjectFileError&) {
        return 0;
    }
    // Any exception from here on escapes: the fuzzer reports it.
    const std::string saved = encodeProject(project);
    FUZZ_CHECK(encodeProject(decodeProject(saved)) == saved);
    return 0;
}
