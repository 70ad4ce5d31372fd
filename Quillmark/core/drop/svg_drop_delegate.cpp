#include "Quillmark/core/drop/svg_drop_delegate.hpp"

#include <atomic>
#include <cerrno>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <system_error>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/model/uuid.hpp"

namespace quillmark::core {

namespace fs = std::filesystem;

namespace {

// The state of one drop: the destinations (main queue only), the copies still running and the
// first dropped file, in whose folder the file panels start afterwards.
struct DropState {
    std::vector<std::string> destinations;
    std::atomic<std::size_t> remaining{0};
    std::string firstSource;
};

std::string errorDescription(const std::error_code& error) {
    return error.message();
}

// Copies source to destination inside a new folder; the error's description when a step fails.
std::optional<std::string> copyIntoFolder(const fs::path& source, const fs::path& destination) {
    std::error_code error;
    fs::create_directories(destination.parent_path(), error);
    if (error) {
        return errorDescription(error);
    }
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        return errorDescription(std::error_code(errno, std::generic_category()));
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return errorDescription(std::error_code(errno, std::generic_category()));
    }
    std::ofstream out(destination, std::ios::binary | std::ios::trunc);
    if (!out) {
        return errorDescription(std::error_code(errno, std::generic_category()));
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
        return errorDescription(std::error_code(errno, std::generic_category()));
    }
    return std::nullopt;
}

}  // namespace

SVGDropDelegate::SVGDropDelegate(Services services) : services_(std::move(services)) {}

bool SVGDropDelegate::validateDrop(const std::vector<Item>& items) {
    for (const Item& item : items) {
        if (item.conformsToSVG) {
            return true;
        }
    }
    return false;
}

bool SVGDropDelegate::performDrop(const std::vector<Item>& items) const {
    if (!validateDrop(items)) {
        return false;
    }
    std::vector<std::optional<fs::path>> delivered;
    for (const Item& item : items) {
        if (item.conformsToSVG) {
            delivered.push_back(item.file);
        }
    }

    auto state = std::make_shared<DropState>();
    state->remaining = delivered.size();
    for (const std::optional<fs::path>& file : delivered) {
        if (file) {
            state->firstSource = file->string();
            break;
        }
    }
    // A temporary folder that is missing or not a folder fails each copy, never the drop.
    fs::path temporary = services_.temporaryDirectory;
    std::error_code temporaryError;
    if (temporary.empty()) {
        temporary = fs::temp_directory_path(temporaryError);
    }
    ProjectManager& manager = services_.projectManager;
    platform::MainQueue& mainQueue = services_.mainQueue;
    LogSink log = services_.log
                      ? services_.log
                      : LogSink([](const std::string& line) { std::cout << line << std::endl; });

    // Runs on the main queue once every copy has posted its destination.
    auto importAndCleanUp = [state, &manager] {
        if (state->destinations.empty()) {
            return;
        }
        manager.rememberPanelFolderOf(state->firstSource);
        // The folders go once the import has read the copies (or was dropped).
        manager.importSVGFiles(state->destinations, [state] {
            for (const std::string& destination : state->destinations) {
                std::error_code ignored;
                fs::remove_all(fs::path(destination).parent_path(), ignored);
            }
        });
    };
    auto leave = [state, &mainQueue, importAndCleanUp] {
        if (state->remaining.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            mainQueue.post(importAndCleanUp);
        }
    };

    for (const std::optional<fs::path>& file : delivered) {
        services_.background.run([file, temporary, temporaryError, state, &mainQueue, log, leave] {
            if (!file) {
                leave();
                return;
            }
            if (temporaryError) {
                // No folder to copy into, so nothing reaches the import.
                log("✗ Failed to read SVG: The temporary folder is not available: " +
                    errorDescription(temporaryError));
                leave();
                return;
            }
            const fs::path destination = temporary / Uuid::generate().toString() / file->filename();
            if (const std::optional<std::string> failure = copyIntoFolder(*file, destination)) {
                log("✗ Failed to read SVG: " + *failure);
            } else {
                log("✓ Fresh SVG data loaded for: " + file->filename().string());
            }
            // The destination goes to the import also when its copy failed; the import skips it.
            mainQueue.post(
                [state, destination] { state->destinations.push_back(destination.string()); });
            leave();
        });
    }
    return true;
}

}  // namespace quillmark::core
