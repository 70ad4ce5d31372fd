// The failure raised while reading or compiling feature-file text, with the place where it arose.
#pragma once

#include <stdexcept>
#include <string>

namespace inkpress::kerning {

class FeatureError : public std::runtime_error {
  public:
    // line and column count from 1; what() reads "line L, column C: message".
    FeatureError(int line, int column, const std::string& message);

    int line() const { return line_; }
    int column() const { return column_; }
    const std::string& message() const { return message_; }

  private:
    int line_;
    int column_;
    std::string message_;
};

}  // namespace inkpress::kerning
