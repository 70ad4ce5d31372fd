// Symbols that must show in colour (the severity marks of messages, for one) ask for the
// desktop's colour emoji font first: a text font or a symbol font that also holds them would
// draw them in one colour.
#pragma once

#include <QString>
#include <optional>

class QLabel;

namespace quillmark::platform::qt {

// fontconfig's family for the desktop's colour emoji font.
inline constexpr char colourEmojiFamily[] = "emoji";

// The plain text as rich text in which every such symbol asks for the colour emoji font;
// nothing when the text has none.
std::optional<QString> richTextWithColourSymbols(const QString& plain);

// Lets the label's plain text draw its colour symbols from the colour emoji font.
void showSymbolsInColour(QLabel& label);

}  // namespace quillmark::platform::qt
