// Keeps copies of the document's short texts (names, characters) in large blocks that never
// move, so a view of a kept text stays valid while the store lives and reading allocates once per
// block instead of once per text.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace inkpress {

class TextStore {
  public:
    std::string_view keep(std::string_view text);

  private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t room_ = 0;
};

}  // namespace inkpress
