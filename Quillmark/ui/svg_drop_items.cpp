/*
 * Turns dropped URLs into SVG drop items and, for drags and drops, asks the core delegate and then
 * accepts the event only as a copy.
 */
#include "Quillmark/ui/svg_drop_items.hpp"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>

namespace quillmark::ui {

std::vector<core::SVGDropDelegate::Item> svgDropItems(const QMimeData* data) {
    std::vector<core::SVGDropDelegate::Item> items;
    if (!data || !data->hasUrls()) {
        return items;
    }
    const QMimeDatabase types;
    for (const QUrl& url : data->urls()) {
        core::SVGDropDelegate::Item item;
        // Local files are typed by content and name. Remote URLs are typed by their file name's
        // extension alone.
        const QMimeType type =
            url.isLocalFile()
                ? types.mimeTypeForFile(url.toLocalFile())
                : types.mimeTypeForFile(url.fileName(), QMimeDatabase::MatchExtension);
        // inherits also matches subtypes and aliases of SVG.
        item.conformsToSVG = type.inherits("image/svg+xml");
        // Only a file on this machine can be delivered.
        if (url.isLocalFile()) {
            // encodeName gives the path in the file system's byte encoding.
            item.file = std::filesystem::path(QFile::encodeName(url.toLocalFile()).toStdString());
        }
        items.push_back(std::move(item));
    }
    return items;
}

namespace {

// The drop is taken as a copy: a move would let the source remove its file.
bool takeAsCopy(QDropEvent* event) {
    if (!(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

}  // namespace

void acceptSvgDrag(QDragMoveEvent* event) {
    // The same items are rebuilt on every drag move, so the answer follows what is being dragged.
    if (!core::SVGDropDelegate::validateDrop(svgDropItems(event->mimeData()))) {
        event->ignore();
        return;
    }
    takeAsCopy(event);
}

void performSvgDrop(QDropEvent* event, const core::SVGDropDelegate& delegate) {
    // The copy check comes before performDrop so that the delegate never acts on a drop that
    // takeAsCopy would refuse.
    if (!(event->possibleActions() & Qt::CopyAction) ||
        !delegate.performDrop(svgDropItems(event->mimeData()))) {
        event->ignore();
        return;
    }
    takeAsCopy(event);
}

}  // namespace quillmark::ui
