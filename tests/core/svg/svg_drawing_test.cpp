/*
 * These tests check SvgDrawing, which turns a parsed XmlDocument into one filled outline, a list
 * of omitted features and an error string. Each test builds SVG text and draws it with drawText.
 * It then compares the outline as pathText renders it, or the signed area of each contour, or a
 * bounding box, with the expected value. The tests cover basic shapes and transforms, containers,
 * viewports and use, what counts as visible paint, the CSS cascade, fill-rule and winding, strokes
 * and dashes, the omission list, and the limits that refuse runaway documents.
 */
#include "Quillmark/core/svg/svg_drawing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Quillmark/core/svg/fill_rule.hpp"
#include "Quillmark/core/svg/path_converter.hpp"
#include "Quillmark/core/svg/xml_document.hpp"
#include "tests/core/svg/path_text.hpp"

namespace quillmark::core {
namespace {

using testing::pathText;

// A parse failure is only recorded as a non-fatal expectation, so the drawing still runs on
// whatever document came back, and the test goes on.
SvgDrawing drawText(const std::string& svg) {
    const XmlDocument document = XmlDocument::parse(svg);
    EXPECT_TRUE(document.ok()) << document.error();
    return SvgDrawing::draw(document);
}

// Wraps the body in an svg root in the SVG namespace so the elements are read as SVG. The result
// is the outline text, which is empty when nothing is drawn.
std::string outlineOf(const std::string& body) {
    return pathText(
        drawText("<svg xmlns=\"http://www.w3.org/2000/svg\">" + body + "</svg>").outline);
}

// The signed area of each contour, in order.
std::vector<double> contourAreas(const std::vector<PathCommand>& commands) {
    // Splits the commands at each move-to and measures each piece. The loop runs up to i == size
    // so the last contour is flushed. For M L L Z M L L Z (8 commands), i = 4 closes [0,4) and i =
    // 8 closes [4,8). An empty list gives no areas.
    std::vector<double> areas;
    std::size_t start = 0;
    for (std::size_t i = 1; i <= commands.size(); ++i) {
        if (i == commands.size() || commands[i].isMoveTo()) {
            areas.push_back(signedArea(std::span(commands).subspan(start, i - start)));
            start = i;
        }
    }
    return areas;
}

// The rounded rect case shows the radius rule: rx = 6 gives ry = 6, and these are then held to 5
// and 2, so the rect becomes a full 10×4 ellipse. Its control points sit 0.5523 of each radius
// from the axes, so 5 + 2.7614 = 7.7614. An odd count of polygon numbers drops the last one, a
// polyline stays open, and an unknown transform function leaves the path as drawn.
TEST(SvgDrawing, ShapesBecomeOutlinesInTheirOwnUnits) {
    const std::pair<const char*, const char*> cases[] = {
        {"<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>", "M1,2 L4,2 L4,6 L1,6 Z"},
        // One radius given: the other is the same; each is held to half its side.
        {"<rect width=\"10\" height=\"4\" rx=\"6\"/>",
         "M5,0 C7.761423749153968,0 10,0.8954305003384129 10,2 "
         "C10,3.1045694996615874 7.761423749153968,4 5,4 "
         "C2.238576250846032,4 0,3.1045694996615874 0,2 "
         "C0,0.8954305003384129 2.238576250846032,0 5,0 Z"},
        {"<rect width=\"0\" height=\"4\"/><rect width=\"4\" height=\"-1\"/>", ""},
        {"<polygon points=\"0,0 4 0,4,4 9\"/>", "M0,0 L4,0 L4,4 Z"},
        {"<polyline points=\"0 0 4 0\" stroke=\"none\"/>", "M0,0 L4,0"},
        {"<line x1=\"0\" y1=\"0\" x2=\"5\" y2=\"5\"/>", ""},  // a line has nothing to fill
        {"<circle r=\"2\" cx=\"5\" cy=\"5\"/>",
         "M7,5 C7,6.104569499661587 6.104569499661587,7 5,7 "
         "C3.8954305003384126,7 3,6.104569499661587 3,5 "
         "C3,3.8954305003384126 3.8954305003384126,3 5,3 "
         "C6.104569499661587,3 7,3.8954305003384126 7,5 Z"},
        {"<circle r=\"0\"/><ellipse rx=\"-1\" ry=\"2\"/>", ""},
        {"<path d=\"M0 0h4v4z\" transform=\"translate(1 2)\"/>", "M1,2 L5,2 L5,6 Z"},
        {"<g transform=\"scale(2)\"><path d=\"M0 0h4v4z\" transform=\"translate(1)\"/></g>",
         "M2,0 L10,0 L10,8 Z"},
        {"<path d=\"M0 0h4v4z\" transform=\"rotate(90)\"/>", "M0,0 L0,4 L-4,4 Z"},
        {"<path d=\"M0 0h4v4z\" transform=\"bogus(1)\"/>", "M0,0 L4,0 L4,4 Z"},
    };
    for (const auto& [body, outline] : cases) EXPECT_EQ(outlineOf(body), outline) << body;
}

// Expected outlines include these cases. A nested svg maps viewBox 0 0 10 10 onto 20×20 at
// (10,10), a scale of 2, so (4,0) lands at (18,10). A symbol's 2×2 viewBox fills the use's 8×8 box
// at a scale of 4. A use of an element with display none draws nothing. A reference into another
// file draws nothing. In a switch, only the first child that passes its tests is drawn: an empty
// requiredExtensions fails, and "fr, en-US" passes.
TEST(SvgDrawing, ContainersViewportsAndUse) {
    const std::pair<const char*, const char*> cases[] = {
        {"<defs><path d=\"M0 0h4v4z\"/></defs><symbol><path d=\"M0 0h4v4z\"/></symbol>"
         "<clipPath><path d=\"M0 0h4v4z\"/></clipPath><mask><rect width=\"9\" height=\"9\"/></mask>"
         "<marker><rect width=\"9\" height=\"9\"/></marker><pattern><rect width=\"9\" "
         "height=\"9\"/></pattern><title>t</title><desc>d</desc><metadata><rect width=\"9\" "
         "height=\"9\"/></metadata><unknown><rect width=\"9\" height=\"9\"/></unknown>",
         ""},
        {"<a href=\"#x\"><g><path d=\"M0 0h4v4z\"/></g></a>", "M0,0 L4,0 L4,4 Z"},
        {"<svg x=\"10\" y=\"10\" width=\"20\" height=\"20\" viewBox=\"0 0 10 10\"><path "
         "d=\"M0 0h4v4z\"/></svg>",
         "M10,10 L18,10 L18,18 Z"},
        {"<svg width=\"0\" height=\"20\"><path d=\"M0 0h4v4z\"/></svg>", ""},
        {"<path id=\"p\" d=\"M0 0h4v4z\" display=\"none\"/><use href=\"#p\" x=\"1\"/>", ""},
        {"<defs><path id=\"p\" d=\"M0 0h4v4z\"/></defs><use href=\"#p\" x=\"1\" y=\"2\"/>",
         "M1,2 L5,2 L5,6 Z"},
        {"<symbol id=\"s\" viewBox=\"0 0 2 2\"><path d=\"M0 0h2v2z\"/></symbol>"
         "<use href=\"#s\" width=\"8\" height=\"8\"/>",
         "M0,0 L8,0 L8,8 Z"},
        {"<defs><path id=\"p\" d=\"M0 0h4v4z\"/></defs><use href=\"other.svg#p\"/>", ""},
        {"<switch><path d=\"M0 0h4v4z\" requiredExtensions=\"\"/><path d=\"M0 0h2v2z\" "
         "systemLanguage=\"fr, en-US\"/><path d=\"M0 0h1v1z\"/></switch>",
         "M0,0 L2,0 L2,2 Z"},
        {"<path d=\"M0 0h4v4z\" systemLanguage=\"de\"/>", ""},
    };
    for (const auto& [body, outline] : cases) EXPECT_EQ(outlineOf(body), outline) << body;
}

// What a browser leaves undrawn draws nothing here either; every other paint is ink.
TEST(SvgDrawing, InvisibleShapesAreLeftOut) {
    // Paint that ends up with no visible coverage draws nothing. Group opacity and group display
    // none are not undone by a child. A url fill with no target falls back to its fallback colour,
    // here none. A stroke of width 0 or opacity 0 adds nothing.
    const char* invisible[] = {
        "<path d=\"M0 0h4v4z\" fill=\"none\"/>",
        "<path d=\"M0 0h4v4z\" style=\"fill:none\"/>",
        "<path d=\"M0 0h4v4z\" opacity=\"0\"/>",
        "<path d=\"M0 0h4v4z\" fill-opacity=\"0%\"/>",
        "<path d=\"M0 0h4v4z\" fill=\"rgba(0,0,0,0)\"/>",
        "<path d=\"M0 0h4v4z\" fill=\"transparent\"/>",
        "<path d=\"M0 0h4v4z\" visibility=\"hidden\"/>",
        "<g style=\"display:none\"><path d=\"M0 0h4v4z\" style=\"display:inline\"/></g>",
        "<g opacity=\"0\"><path d=\"M0 0h4v4z\" opacity=\"1\"/></g>",
        "<path d=\"M0 0h4v4z\" fill=\"none\" stroke=\"black\" stroke-width=\"0\"/>",
        "<path d=\"M0 0h4v4z\" fill=\"none\" stroke=\"black\" stroke-opacity=\"0\"/>",
        "<g color=\"transparent\"><path d=\"M0 0h4v4z\" fill=\"currentColor\"/></g>",
        "<path d=\"M0 0h4v4z\" fill=\"url(#nowhere)\"/>",
        "<path d=\"M0 0h4v4z\" fill=\"url(#nowhere) none\"/>",
    };
    for (const char* body : invisible) EXPECT_EQ(outlineOf(body), "") << body;
    // A gradient reference counts as ink even when the gradient has no stops. A child's visibility
    // can undo a hidden group. fill:initial in the style beats inherit from a group with fill
    // none. Invalid style declarations are dropped, so the next valid one wins, and a bad style
    // value leaves the presentation attribute standing.
    const char* ink[] = {
        "<path d=\"M0 0h4v4z\"/>",
        "<path d=\"M0 0h4v4z\" fill=\"url(#nowhere) red\"/>",
        "<path d=\"M0 0h4v4z\" fill=\"url('#g')\"/><linearGradient id=\"g\"/>",
        "<path d=\"M0 0h4v4z\" fill=\"#123\"/>",
        "<path d=\"M0 0h4v4z\" fill=\"red\" fill-opacity=\"0.01\"/>",
        "<path d=\"M0 0h4v4z\" fill=\"currentColor\"/>",
        "<g visibility=\"hidden\"><path d=\"M0 0h4v4z\" visibility=\"visible\"/></g>",
        "<g fill=\"none\"><path d=\"M0 0h4v4z\" fill=\"inherit\" style=\"fill:initial\"/></g>",
        "<path d=\"M0 0h4v4z\" fill=\"none\" style=\"fill: wrong(1); fill: black\"/>",
        "<path d=\"M0 0h4v4z\" fill=\"black\" style=\"fill: #12\"/>",
    };
    for (const char* body : ink) EXPECT_EQ(outlineOf(body), "M0,0 L4,0 L4,4 Z") << body;
}

TEST(SvgDrawing, StyleSheetsCascadeBySpecificityOrderAndImportance) {
    // True when anything is left in the outline, so a matched fill:none rule makes it false.
    const auto drawn = [](const std::string& sheet, const std::string& body) {
        return !outlineOf("<style>" + sheet + "</style>" + body).empty();
    };
    // The path sits inside g.a, which sits in the svg root that outlineOf adds. It has the id p
    // and the classes b and c. Selectors are built against exactly this tree.
    const std::string shape = "<g class=\"a\"><path id=\"p\" class=\"b c\" d=\"M0 0h4v4z\"/></g>";
    EXPECT_FALSE(drawn("path{fill:none}", shape));
    EXPECT_FALSE(drawn("*{fill:none}", shape));
    EXPECT_FALSE(drawn(".b.c{fill:none}", shape));
    EXPECT_FALSE(drawn(".a path{fill:none}", shape));
    EXPECT_FALSE(drawn("svg > g > .b{fill:none}", shape));
    EXPECT_FALSE(drawn("rect, path#p{fill:none}", shape));
    // This one misses because the path's parent is the g, not the svg root.
    EXPECT_TRUE(drawn("svg > .b{fill:none}", shape));
    EXPECT_TRUE(drawn(".b.d{fill:none}", shape));
    // This rule leaves the path drawn even though the path is the g's first child. The next rule
    // leaves it drawn too, as the path has no g sibling before it.
    EXPECT_TRUE(drawn("path:first-child{fill:none}", shape));
    EXPECT_TRUE(drawn("g + path, g ~ path{fill:none}", shape));
    EXPECT_FALSE(drawn("path[id]{fill:none}", shape));
    EXPECT_FALSE(drawn("[id=p]{fill:none}", shape));
    EXPECT_FALSE(drawn("path[ class ~= 'c' ]{fill:none}", shape));
    // [class=c] compares the whole attribute value "b c", so it does not match, and [id=q] names
    // no element.
    EXPECT_TRUE(drawn("[id=q], [class=c]{fill:none}", shape));
    // Rules inside @media and the @import line leave the path drawn.
    EXPECT_TRUE(drawn("@media print{path{fill:none}} @import url(x.css);", shape));
    // Later wins among equals; a more specific selector wins whatever the order.
    EXPECT_TRUE(drawn("path{fill:none} path{fill:black}", shape));
    EXPECT_TRUE(drawn("#p{fill:black} .b{fill:none}", shape));
    // The sheet beats presentation attributes; the style attribute beats the sheet;
    // !important in the sheet beats the style attribute, and its own !important beats that.
    EXPECT_FALSE(drawn(".b{fill:none}", "<path class=\"b\" fill=\"black\" d=\"M0 0h4v4z\"/>"));
    EXPECT_TRUE(drawn(".b{fill:none}", "<path class=\"b\" style=\"fill:black\" d=\"M0 0h4v4z\"/>"));
    EXPECT_FALSE(drawn(".b{fill:none!important}",
                       "<path class=\"b\" style=\"fill:black\" d=\"M0 0h4v4z\"/>"));
    EXPECT_TRUE(drawn(".b{fill:none!important}",
                      "<path class=\"b\" style=\"fill:black !important\" d=\"M0 0h4v4z\"/>"));
    // CSS comments and the <!-- --> tokens are skipped, so the commented-out rule never applies.
    // The next check does the same for a comment inside a style attribute.
    EXPECT_TRUE(drawn("/* .b{fill:none} */ <!-- -->", "<path class=\"b\" d=\"M0 0h4v4z\"/>"));
    EXPECT_TRUE(drawn("", "<path style=\"/* fill:none */ opacity: 1\" d=\"M0 0h4v4z\"/>"));
    // A sheet of another language is not read.
    EXPECT_TRUE(!outlineOf("<style type=\"text/less\">path{fill:none}</style>" + shape).empty());
}

TEST(SvgDrawing, EvenOddContoursAlternateByNesting) {
    // The contours are nested squares of side 30, 20 and 10, plus one square off to the side.
    // Even-odd fill makes their depths alternate as filled, hole, filled.
    const SvgDrawing drawing = drawText(
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><path fill-rule=\"evenodd\" d=\"M0 0H30V30H0Z "
        "M5 5H25V25H5Z M10 10V20H20V10Z M40 0V10H50V0Z\"/></svg>");
    // The outline comes back reoriented so that its sign shows its role. The 20-square hole comes
    // out negative, and the 10-square inside it comes out positive again.
    const std::vector<double> areas = contourAreas(drawing.outline);
    ASSERT_EQ(areas.size(), 4u);
    EXPECT_GT(areas[0], 0);
    EXPECT_LT(areas[1], 0);
    EXPECT_GT(areas[2], 0);
    EXPECT_GT(areas[3], 0);  // beside the others: outermost
}

TEST(SvgDrawing, OverlappingShapesAddUpWhateverWayTheyRun) {
    // Two squares drawn the other way round from each other, and a mirrored one.
    const SvgDrawing drawing = drawText(
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M0 0H10V10H0Z\"/>"
        "<path d=\"M5 5V15H15V5Z\"/><path d=\"M0 0H10V10H0Z\" transform=\"scale(-1 1)\"/>"
        "<circle r=\"3\" transform=\"scale(1 -1)\"/></svg>");
    for (const double area : contourAreas(drawing.outline)) EXPECT_GT(area, 0);
    // One nonzero shape alone keeps its contours as they are drawn.
    EXPECT_EQ(outlineOf("<path d=\"M5 5V15H15V5Z\"/>"), "M5,5 L5,15 L15,15 L15,5 Z");
}

// The stroke is outlined where its width is measured: in the shape's own space, so that a
// transform stretches it, or after the transform for a non-scaling stroke.
TEST(SvgDrawing, StrokesWidenWithTheirTransformUnlessNonScaling) {
    // A stroke 2 wide on a 10-long horizontal line, scaled by 4 vertically. In the path's own
    // units the stroke spans y −1..1, which scale(1 4) stretches to −4..4, a height of 8. The
    // width stays 10, so the ends add nothing.
    const auto box = [](const std::string& effect) {
        const SvgDrawing drawing = drawText(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path d=\"M0 0H10\" "
            "fill=\"none\" stroke=\"#000\" stroke-width=\"2\" transform=\"scale(1 4)\" " +
            effect + "/></svg>");
        // An empty outline gives the zero Rect, which makes the checks fail instead of reading an
        // empty optional.
        return PathConverter::controlPolygonBounds(drawing.outline).value_or(Rect{});
    };
    const Rect scaled = box("");
    EXPECT_NEAR(scaled.y, -4, 1e-9);
    EXPECT_NEAR(scaled.height, 8, 1e-9);
    EXPECT_NEAR(scaled.width, 10, 1e-9);
    // A non-scaling stroke is widened after the transform, so it keeps y −1..1 and a height of 2.
    const Rect kept = box("vector-effect=\"non-scaling-stroke\"");
    EXPECT_NEAR(kept.y, -1, 1e-9);
    EXPECT_NEAR(kept.height, 2, 1e-9);
    // Dashes that do not make a pattern draw the line solid.
    const std::string solid = pathText(drawText("<svg xmlns=\"http://www.w3.org/2000/svg\"><path "
                                                "d=\"M0 0H10\" stroke=\"#000\"/></svg>")
                                           .outline);
    // A dash list that sums to zero, has a negative entry, is none, or has a bad number draws the
    // same solid stroke as no dash list at all.
    for (const char* dashes : {"0 0", "4 -1", "none", "4 x"}) {
        EXPECT_EQ(pathText(drawText("<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M0 0H10\" "
                                    "stroke=\"#000\" stroke-dasharray=\"" +
                                    std::string(dashes) + "\"/></svg>")
                               .outline),
                  solid)
            << dashes;
    }
}

TEST(SvgDrawing, ReversedContoursKeepTheirShape) {
    // Reversal works per contour, traced here. The closed contour keeps its start at 0,0, and its
    // closing edge becomes the explicit L5,5. The cubic's control points swap order. The open
    // contour M9 9 L8 8 now starts from its old end.
    std::vector<PathCommand> commands = PathConverter::parsePath("M0 0C1 2 3 4 5 0L5 5Z M9 9L8 8");
    reverseContours(commands);
    EXPECT_EQ(pathText(commands), "M0,0 L5,5 L5,0 C3,4 1,2 0,0 Z M8,8 L9,9");
}

TEST(SvgDrawing, NamesWhatAFontCannotHold) {
    // A clip path, text and an image inside a filtered group, and a white rect over black ink each
    // land in omissions under a fixed name.
    const SvgDrawing drawing = drawText(
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><clipPath id=\"c\"><rect width=\"2\" "
        "height=\"2\"/></clipPath><path d=\"M0 0h4v4z\" clip-path=\"url(#c)\"/>"
        "<g style=\"filter:url(#f)\"><text>A</text><image href=\"a.png\"/></g>"
        "<rect width=\"1\" height=\"1\" fill=\"white\"/></svg>");
    EXPECT_EQ(drawing.omissions, (std::vector<std::string>{"clip paths", "text", "images",
                                                           "filters", "white shapes kept as ink"}));
    // The clipped square is drawn unclipped, and the white rect stays in the outline as ink.
    EXPECT_EQ(pathText(drawing.outline), "M0,0 L4,0 L4,4 Z M0,0 L1,0 L1,1 L0,1 Z");
    // White on nothing is no knock-out; hidden text and images are nothing left out.
    EXPECT_TRUE(drawText("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"1\" height=\"1\" "
                         "fill=\"#FFF\"/><rect x=\"5\" width=\"1\" height=\"1\"/><text "
                         "display=\"none\">A</text><image visibility=\"hidden\"/>"
                         "<g mask=\"url(#m)\" display=\"none\"/></svg>")
                    .omissions.empty());
}

TEST(SvgDrawing, RefusesWhatWouldNotEnd) {
    // Returns the drawing's error string, which is empty when the document was accepted. The xlink
    // namespace is declared so xlink:href can be tested.
    const auto refusal = [](const std::string& body) {
        return drawText(
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                   "xmlns:xlink=\"http://www.w3.org/1999/xlink\">" +
                   body + "</svg>")
            .error;
    };
    EXPECT_EQ(refusal("<g id=\"a\"><use href=\"#a\"/></g>"), "a use element refers to itself");
    // A cycle through two groups is caught even when one link uses xlink:href.
    EXPECT_EQ(refusal("<g id=\"a\"><use xlink:href=\"#b\"/></g><g id=\"b\"><use href=\"#a\"/></g>"),
              "a use element refers to itself");
    EXPECT_EQ(refusal("<use id=\"u\" href=\"#u\"/>"), "a use element refers to itself");
    // Ten uses of the one before, ten times over: 10^10 shapes.
    std::string chain = "<defs><path id=\"l0\" d=\"M0 0h1v1z\"/>";
    for (int level = 1; level <= 10; ++level) {
        chain += "<g id=\"l" + std::to_string(level) + "\">";
        for (int i = 0; i < 10; ++i) chain += "<use href=\"#l" + std::to_string(level - 1) + "\"/>";
        chain += "</g>";
    }
    chain += "</defs><use href=\"#l10\"/>";
    EXPECT_EQ(refusal(chain), "more than 200000 elements to draw");
    // Selectors that make each match walk the ancestors over and over.
    std::string costly = "<style>";
    for (int i = 0; i < 2000; ++i) costly += "x" + std::to_string(i) + " g g g g g g g g g g g g,";
    costly += "q{fill:none}</style>";
    for (int i = 0; i < 200; ++i) costly += "<g>";
    costly += "<path d=\"M0 0h1v1z\"/>";
    for (int i = 0; i < 200; ++i) costly += "</g>";
    EXPECT_EQ(refusal(costly), "style sheets too costly to apply");
    // A plain document draws without any error.
    EXPECT_EQ(refusal("<path d=\"M0 0h1v1z\"/>"), "");
}

}  // namespace
}  // namespace quillmark::core
