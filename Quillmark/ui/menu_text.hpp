// Menu and button titles taken from data (file names, preset names, glyph names) are shown
// verbatim: an ampersand in them is never read as a mnemonic.
#pragma once

#include <QString>
#include <string>

namespace quillmark::ui {

inline QString verbatimMenuText(QString text) {
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

inline QString verbatimMenuText(const std::string& text) {
    return verbatimMenuText(QString::fromStdString(text));
}

}  // namespace quillmark::ui
