// A failure that ends an inkpress run: its kind, its message and where in the run it arose.
#pragma once

#include <stdexcept>
#include <string>

namespace inkpress {

class Failure : public std::runtime_error {
  public:
    Failure(std::string kind, const std::string& message, std::string where = {})
        : std::runtime_error(message), kind_(std::move(kind)), where_(std::move(where)) {}

    const std::string& kind() const { return kind_; }
    const std::string& where() const { return where_; }
    void setWhere(std::string where) { where_ = std::move(where); }

  private:
    std::string kind_;
    std::string where_;
};

}  // namespace inkpress
