/*
 * Builds the FeatureError text with its place prefixed, and keeps line, column and the bare
 * message for separate access.
 */
#include "inkpress/kerning/feature_error.hpp"

namespace inkpress::kerning {

FeatureError::FeatureError(int line, int column, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) +
                         ": " + message),
      line_(line),
      column_(column),
      message_(message) {}

}  // namespace inkpress::kerning
