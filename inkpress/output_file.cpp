#include "inkpress/output_file.hpp"

#include <cerrno>
#include <string_view>

#include "filesave/replace_file.hpp"
#include "inkpress/failure.hpp"

namespace inkpress {
namespace {

// What the message says inkpress could not do.
std::string stepText(const filesave::SaveError& error) {
    switch (error.step()) {
        case filesave::SaveStep::followLinks:
            return error.code() == ELOOP ? "follow the links of" : "follow the link";
        case filesave::SaveStep::openFolder:
        case filesave::SaveStep::createTemporary:
            return "create a file beside";
        case filesave::SaveStep::setPermissions:
            return "set the permissions of";
        case filesave::SaveStep::write:
            return "write";
        case filesave::SaveStep::flush:
            return "flush";
        case filesave::SaveStep::refuseTarget:
        case filesave::SaveStep::replace:
            return "replace";
    }
    return "write";
}

}  // namespace

void writeFileAtomically(const std::string& path, const Bytes& data) {
    try {
        filesave::replaceFile(
            path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
            {.temporaryPrefix = ".inkpress-"});
    } catch (const filesave::SaveError& error) {
        // The file named is the one where writing failed: the output path until a link leads
        // into another folder.
        throw Failure(FailureKind::Save,
                      "could not " + stepText(error) + " " + error.file() + ": " + error.reason());
    }
}

}  // namespace inkpress
