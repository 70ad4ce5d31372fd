#include "inkpress/document/text_store.hpp"

#include <algorithm>
#include <cstring>

namespace inkpress {
namespace {

constexpr std::size_t kBlockSize = 1 << 16;

}  // namespace

std::string_view TextStore::keep(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > room_) {
        // A text longer than a block gets a block of its own; the current one stays in use.
        const std::size_t size = std::max(text.size(), kBlockSize);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        if (size > kBlockSize) {
            std::memcpy(blocks_.back().get(), text.data(), text.size());
            return {blocks_.back().get(), text.size()};
        }
        next_ = blocks_.back().get();
        room_ = size;
    }
    char* kept = next_;
    std::memcpy(kept, text.data(), text.size());
    next_ += text.size();
    room_ -= text.size();
    return {kept, text.size()};
}

}  // namespace inkpress
