// The state of an export as the progress sheet shows it: preparing, exporting, or its result.
#pragma once

#include <string>
#include <utility>

namespace quillmark::core {

struct ExportStatus {
    enum class Kind { success, failed, preparing, exporting };

    Kind kind = Kind::preparing;
    // success: the written font file's path; failed: the message for the user; else empty.
    std::string text;

    static ExportStatus success(std::string path) { return {Kind::success, std::move(path)}; }
    static ExportStatus failed(std::string message) { return {Kind::failed, std::move(message)}; }
    static ExportStatus preparing() { return {Kind::preparing, {}}; }
    static ExportStatus exporting() { return {Kind::exporting, {}}; }
};

}  // namespace quillmark::core
