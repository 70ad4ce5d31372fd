// The .fontproj reader. A project it reads can be saved, and what is saved reads back and saves
// again to the same bytes. The one-pass reader takes only what the full reader takes, and reads
// it the same way.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Quillmark/core/model/canonical_project_reader.hpp"
#include "Quillmark/core/model/project_file.hpp"
#include "Quillmark/core/model/project_tree_reader.hpp"
#include "fuzz_check.hpp"

using namespace quillmark::core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string padded;
    padded.reserve(size + canonicalReadPadding());
    padded.assign(input);
    FontProject canonical;
    const bool readInOnePass = readCanonicalProject(padded, canonical);
    FontProject project;
    try {
        readProjectTree(input, 0, project);
    } catch (const ProjectFileError&) {
        FUZZ_CHECK(!readInOnePass);
        return 0;
    }
    // Any exception from here on escapes: the fuzzer reports it.
    const std::string saved = encodeProject(project);
    FUZZ_CHECK(!readInOnePass || encodeProject(canonical) == saved);
    FUZZ_CHECK(encodeProject(decodeProject(saved)) == saved);
    return 0;
}
