/*
 * Reads glyph outlines two ways for comparison: from a font file through FreeType, and from the
 * glyphs array of a font-data JSON document through simdjson, turning both into closed polylines
 * by sampling each curve. FreeType's quadratic segments are raised to cubics, so both sources
 * share one Flattener and the same sample count. outlineDistance then measures how far two sets of
 * polylines lie apart, taking the largest nearest-segment distance in either direction.
 * shapedAdvances shapes text with HarfBuzz over a FreeType face scaled to one pixel per font unit,
 * so its advances come back in font units.
 */
#include "tests/inkpress/outline_probe.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>
#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace inkpress::testing {
namespace {

// Points appended per curve segment; the last of the 24 is the segment's end point.
constexpr int kSamples = 24;

// Bernstein form of a cubic Bézier: t = 0 gives p0 and t = 1 gives p3.
Pt cubicAt(Pt p0, Pt p1, Pt p2, Pt p3, double t) {
    const double u = 1 - t;
    return {u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
            u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
}

// current holds the last end point, which becomes the start of the next curve; line and cubic
// append to the last contour, so a move must come first.
struct Flattener {
    std::vector<Polyline> contours;
    Pt current;
    void move(Pt p) {
        contours.push_back({p});
        current = p;
    }
    void line(Pt p) {
        contours.back().push_back(p);
        current = p;
    }
    void cubic(Pt c1, Pt c2, Pt p) {
        for (int i = 1; i <= kSamples; ++i)
            contours.back().push_back(cubicAt(current, c1, c2, p, double(i) / kSamples));
        current = p;
    }
    // A quadratic with control c equals the cubic whose controls lie two thirds of the way from
    // each end toward c: from (0,0) to (3,0) with c at (0,3), the controls are (0,2) and (1,2).
    void conic(Pt c, Pt p) {
        const Pt c1{current.x + 2.0 / 3 * (c.x - current.x),
                    current.y + 2.0 / 3 * (c.y - current.y)};
        const Pt c2{p.x + 2.0 / 3 * (c.x - p.x), p.y + 2.0 / 3 * (c.y - p.y)};
        cubic(c1, c2, p);
    }
};

Pt fromFt(const FT_Vector* v) {
    return {double(v->x), double(v->y)};
}

// Projects p onto the line through a and b, clamps the parameter to the segment and measures to
// that point; a zero-length segment falls back to the distance to a. For p (2,1), a (0,0) and b
// (4,0), t is 0.5 and the distance is 1.
double distanceToSegment(Pt p, Pt a, Pt b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Takes each point of from, finds its nearest segment in to (the index wraps so that each
// contour's last point joins its first), and returns the worst of these nearest distances. An
// empty to leaves the result infinite.
double oneWay(const std::vector<Polyline>& from, const std::vector<Polyline>& to) {
    double worst = 0;
    for (const auto& contour : from)
        for (const Pt& p : contour) {
            double best = std::numeric_limits<double>::infinity();
            for (const auto& other : to)
                for (std::size_t i = 0; i < other.size(); ++i)
                    best = std::min(best,
                                    distanceToSegment(p, other[i], other[(i + 1) % other.size()]));
            worst = std::max(worst, best);
        }
    return worst;
}

// Halves round upward, not away from zero: 2.5 gives 3 and -2.5 gives -2.
double rounded(double v) {
    return std::floor(v + 0.5);
}

}  // namespace

// Opens face 0 of the file and loads each glyph with FT_LOAD_NO_SCALE, so points and advance are
// in font units. A glyph that fails to load still gets an entry, with loaded false. Entries are
// keyed by glyph name, so glyphs sharing a name collapse into one entry, the later index winning.
std::map<std::string, FreeTypeGlyph> loadWithFreeType(const std::filesystem::path& font) {
    FT_Library library;
    if (FT_Init_FreeType(&library)) throw std::runtime_error("FreeType did not start");
    FT_Face face;
    if (FT_New_Face(library, font.c_str(), 0, &face)) {
        FT_Done_FreeType(library);
        throw std::runtime_error("FreeType cannot open " + font.string());
    }
    std::map<std::string, FreeTypeGlyph> glyphs;
    for (FT_Long gid = 0; gid < face->num_glyphs; ++gid) {
        char name[256] = {};
        FT_Get_Glyph_Name(face, static_cast<FT_UInt>(gid), name, sizeof name);
        FreeTypeGlyph g;
        g.loaded = FT_Load_Glyph(face, static_cast<FT_UInt>(gid), FT_LOAD_NO_SCALE) == 0;
        if (g.loaded) {
            FT_Outline& o = face->glyph->outline;
            // Stored points, on and off curve, taken before decomposition adds any sampled ones.
            for (int i = 0; i < o.n_points; ++i) g.points.push_back(fromFt(&o.points[i]));
            Flattener f;
            // Captureless lambdas convert to the plain function pointers FreeType expects, and the
            // Flattener travels through the user pointer; shift and delta stay zero from the value
            // initialization, so coordinates arrive unchanged.
            FT_Outline_Funcs funcs{};
            funcs.move_to = [](const FT_Vector* to, void* u) {
                static_cast<Flattener*>(u)->move(fromFt(to));
                return 0;
            };
            funcs.line_to = [](const FT_Vector* to, void* u) {
                static_cast<Flattener*>(u)->line(fromFt(to));
                return 0;
            };
            funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* u) {
                static_cast<Flattener*>(u)->conic(fromFt(c), fromFt(to));
                return 0;
            };
            funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to,
                                void* u) {
                static_cast<Flattener*>(u)->cubic(fromFt(c1), fromFt(c2), fromFt(to));
                return 0;
            };
            FT_Outline_Decompose(&o, &funcs, &f);
            g.contours = std::move(f.contours);
            g.advance = static_cast<int>(face->glyph->metrics.horiAdvance);
        }
        glyphs[name] = std::move(g);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return glyphs;
}

// Walks each glyph's fontPath commands: moveTo opens a contour, lineTo and curveTo extend it, and
// closePath or the next moveTo closes it. Besides the flattened contours it records the command
// points, rounded, for comparison with a font's stored points; command types other than these four
// are ignored.
std::map<std::string, DocumentGlyph> readDocumentGlyphs(const std::filesystem::path& json) {
    simdjson::dom::parser parser;
    simdjson::dom::element root = parser.load(json.string());
    std::map<std::string, DocumentGlyph> result;
    for (simdjson::dom::object glyph : root["glyphs"].get_array()) {
        DocumentGlyph doc;
        Flattener f;
        Pt start;
        std::vector<Pt> contourPoints;
        bool drew = false, open = false;
        // Closes a contour with a line back to its start. A contour that moved but drew nothing is
        // removed from f, and its start point is never added to roundedPoints; resetting open and
        // drew makes a second close do nothing.
        const auto close = [&] {
            if (open && drew) {
                f.line(start);
                // Closing lines are implied; a last point equal to the first is dropped.
                if (contourPoints.size() > 1 && contourPoints.back().x == contourPoints.front().x &&
                    contourPoints.back().y == contourPoints.front().y)
                    contourPoints.pop_back();
                doc.roundedPoints.insert(doc.roundedPoints.end(), contourPoints.begin(),
                                         contourPoints.end());
            } else if (open) {
                f.contours.pop_back();
            }
            open = drew = false;
        };
        const auto point = [](simdjson::dom::element p) {
            return Pt{double(p["x"]), double(p["y"])};
        };
        // Rounded copies feed roundedPoints only; the flattened contours keep the exact
        // coordinates.
        const auto rpt = [](Pt p) { return Pt{rounded(p.x), rounded(p.y)}; };
        for (simdjson::dom::object cmd : glyph["fontPath"].get_array()) {
            const std::string_view type = cmd["type"];
            if (type == "moveTo") {
                close();
                start = point(cmd["point"]);
                f.move(start);
                contourPoints = {rpt(start)};
                open = true;
            } else if (type == "lineTo") {
                f.line(point(cmd["point"]));
                contourPoints.push_back(rpt(point(cmd["point"])));
                drew = true;
            } else if (type == "curveTo") {
                f.cubic(point(cmd["control1"]), point(cmd["control2"]), point(cmd["point"]));
                // Both controls and then the end point are recorded, in the order a cubic stores
                // them.
                for (const char* k : {"control1", "control2", "point"})
                    contourPoints.push_back(rpt(point(cmd[k])));
                drew = true;
            } else if (type == "closePath") {
                close();
            }
        }
        // A path that ends without closePath is closed here as well.
        close();
        doc.contours = std::move(f.contours);
        // Keyed by raw name, so a repeated name keeps the later glyph.
        result[std::string(std::string_view(glyph["name"]))] = std::move(doc);
    }
    return result;
}

// Taking the larger of the two directed distances means an extra or missing contour on either side
// raises the result.
double outlineDistance(const std::vector<Polyline>& a, const std::vector<Polyline>& b) {
    return std::max(oneWay(a, b), oneWay(b, a));
}

// Positions come in the buffer's output order, which for right-to-left text is visual order, so
// the first character's advance comes last.
std::vector<int> shapedAdvances(const std::filesystem::path& font, const std::string& text) {
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face;
    if (FT_New_Face(library, font.c_str(), 0, &face)) {
        FT_Done_FreeType(library);
        throw std::runtime_error("FreeType cannot open " + font.string());
    }
    // Char size is in 26.6 units: units_per_EM * 64 at 72 dpi gives one pixel per font unit, so an
    // advance of 600 units shapes as 38400 and divides back to 600.
    FT_Set_Char_Size(face, 0, face->units_per_EM * 64, 72, 72);  // one pixel per font unit
    hb_font_t* hbFont = hb_ft_font_create_referenced(face);
    hb_ft_font_set_load_flags(hbFont, FT_LOAD_NO_HINTING);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.c_str(), -1, 0, -1);
    // Script and direction are taken from the text itself, so Hebrew characters select the Hebrew
    // shaper and right-to-left order.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(hbFont, buffer, nullptr, 0);
    unsigned count = 0;
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<int> advances;
    for (unsigned i = 0; i < count; ++i)
        advances.push_back(static_cast<int>(std::lround(pos[i].x_advance / 64.0)));
    hb_buffer_destroy(buffer);
    hb_font_destroy(hbFont);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return advances;
}

}  // namespace inkpress::testing
