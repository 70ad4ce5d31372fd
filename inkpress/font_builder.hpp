// Font building: turns the read font-data document into a font file of the given format and
// prints its progress lines.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "inkpress/bytes/byte_writer.hpp"
#include "inkpress/document/font_document.hpp"
#include "inkpress/font_format.hpp"

namespace inkpress {

// Compiles outlines into the glyph form of the format's outlines, as font building takes them.
OutlineCompiler outlineCompiler(FontFormat format);

// The document is read with outlineCompiler(format).
// Throws Failure for invalid glyph data, values a font cannot hold, and failures while saving;
// the kerning step handles its own compilation failures.
void createFont(FontDocument& document, const std::string& outputPath, FontFormat format,
                std::ostream& out, std::ostream& err);

// createFont without writing a file: the finished font's bytes go to save, inside the step that
// failures name "saving <outputPath>"; outputPath is only named, never written.
void buildFont(FontDocument& document, const std::string& outputPath, FontFormat format,
               const std::function<void(const Bytes&)>& save, std::ostream& out, std::ostream& err);

}  // namespace inkpress
