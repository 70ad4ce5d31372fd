// The .fontproj reader. A project it reads can be saved, and what is saved reads back and saves
// again to the same bytes. The one-pass reader takes only what the full reader takes, and reads
// it the same way; so does a read of the file as an open reads it, through a window of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Quillmark/core/model/canonical_project_reader.hpp"
#include "Quillmark/core/model/project_file.hpp"
#include "Quillmark/core/model/project_file_reader.hpp"
#include "Quillmark/core/model/project_tree_reader.hpp"
#include "fuzz_check.hpp"
#include "scratch_file.hpp"

using namespace quillmark::core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    FontProject canonical;
    const bool readInOnePass = readCanonicalProject(input, 0, canonical);
    // Read as an open reads a file, here through small reads so that their ends fall anywhere in
    // the text.
    static ScratchFile file;
    FontProject fromFile;
    const ProjectFileRead read =
        ProjectFileReader(1 + size % 61).read(file.hold(data, size), fromFile);
    FontProject project;
    try {
        readProjectTree(input, 0, project);
    } catch (const ProjectFileError& error) {
        FUZZ_CHECK(!readInOnePass && read.outcome == ProjectFileRead::Outcome::failed &&
                   read.reason.ends_with(" is not a valid project: " + std::string(error.what())));
        return 0;
    }
    // Any exception from here on escapes: the fuzzer reports it.
    const std::string saved = encodeProject(project);
    FUZZ_CHECK(read.outcome != ProjectFileRead::Outcome::failed &&
               encodeProject(fromFile) == saved);
    FUZZ_CHECK(read.outcome == ProjectFileRead::Outcome::notInLayout || readInOnePass);
    FUZZ_CHECK(!readInOnePass || encodeProject(canonical) == saved);
    FUZZ_CHECK(encodeProject(decodeProject(saved)) == saved);
    return 0;
}
