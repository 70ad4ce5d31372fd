// The strip under the editing tabs where the user watches a sample text drawn from the font in
// progress: a header with the title, the menu of sample texts and the size slider, the editable
// sample text, and the outline preview whose clicks select glyphs or kerning pairs.
#pragma once

#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Quillmark/preview/text_preset.hpp"

class QLabel;
class QMenu;
class QSlider;
class QToolButton;

namespace quillmark::ui {
class ProjectManagerBridge;
}  // namespace quillmark::ui

namespace quillmark::preview {

class PlainTextEditor;
class VectorPreviewView;

class PreviewPanel : public QWidget {
    Q_OBJECT

  public:
    static constexpr double minFontSize = 12;
    static constexpr double maxFontSize = 144;
    // The slider runs in hundredths of a point, so it moves without steps.
    static constexpr int sliderUnitsPerPoint = 100;

    explicit PreviewPanel(ui::ProjectManagerBridge& projectManager, QWidget* parent = nullptr);
    ~PreviewPanel() override;

    const std::string& previewText() const { return previewText_; }
    const TextPreset& selectedPreset() const { return selectedPreset_; }
    double fontSize() const { return fontSize_; }

    // The preset menu's choice: the preset's text replaces the sample text.
    void choosePreset(const TextPreset& preset);
    // The slider's setter: stores the value rounded to a whole number of points.
    void setFontSize(double points);

    // The outline preview's callbacks.
    void handlePairClicked(const std::string& left, const std::string& right);
    void handleGlyphClicked(const std::string& glyphName);

    PlainTextEditor* textEditor() const { return editor_; }
    QToolButton* presetButton() const { return presetButton_; }
    QMenu* presetMenu() const { return presetMenu_; }
    QLabel* presetNameLabel() const { return presetName_; }
    QSlider* sizeSlider() const { return sizeSlider_; }
    QLabel* sizeLabel() const { return sizeLabel_; }
    VectorPreviewView* preview() const { return preview_; }

  private:
    QWidget* makeHeader();
    QWidget* makeEditor();
    void refreshHeader();
    // Hands the outline preview the current text, size, tab and project.
    void refreshPreview();

    ui::ProjectManagerBridge& projectManager_;
    std::string previewText_;
    TextPreset selectedPreset_;
    double fontSize_ = 48;
    // Counts the controller's announcements as they happen (every write to the project is one),
    // so the outline preview sees at once when the lists it reads may have changed.
    std::uint64_t listsRevision_ = 1;
    std::size_t observerId_ = 0;

    PlainTextEditor* editor_ = nullptr;
    QToolButton* presetButton_ = nullptr;
    QMenu* presetMenu_ = nullptr;
    QLabel* presetName_ = nullptr;
    QSlider* sizeSlider_ = nullptr;
    QLabel* sizeLabel_ = nullptr;
    VectorPreviewView* preview_ = nullptr;
};

}  // namespace quillmark::preview
