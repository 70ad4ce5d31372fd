/*
 * Turns each URL of a drag's MIME data into one item, in the order given, marking whether its type
 * is SVG and setting a file path for local files only.
 */
#include "Quillmark/shell/svg_drop_items.hpp"

#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>

namespace quillmark::ui {

std::vector<core::SVGDropDelegate::Item> svgDropItems(const QMimeData* data)
{
    std::vector<core::SVGDropDelegate::Item> items;
    // Null data, or data with no URLs, gives an empty list.
    if (!data || !data->hasUrls()) {
        return items;
    }
    const QMimeDatabase types;
    for (const QUrl& url : data->urls()) {
        core::SVGDropDelegate::Item item;
        // A local file's type is judged from its name and content. A remote URL's type is judged
        // from its file name's extension alone.
        const QMimeType type =
            url.isLocalFile() ? types.mimeTypeForFile(url.toLocalFile())
                              : types.mimeTypeForFile(url.fileName(), QMimeDatabase::MatchExtension);
        item.conformsToSVG = type.inherits("image/svg+xml");
        // Only a file on this machine can be delivered.
        if (url.isLocalFile()) {
            item.file = std::filesystem::path(url.toLocalFile().toStdString());
        }
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace quillmark::ui
