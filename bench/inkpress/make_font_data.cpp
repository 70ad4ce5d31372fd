// Writes one synthetic font-data document: make_font_data <glyphs> <pairs> <output.json>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "bench/inkpress/font_data_generator.hpp"

// strtoul reads both counts in base 10, a non-number giving 0; the seed stays at its default, so
// the same arguments always write the same document.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: inkpress_make_font_data <glyphs> <pairs> <output.json>\n";
        return 1;
    }
    std::ofstream(argv[3]) << inkpress::bench::makeFontData(std::strtoul(argv[1], nullptr, 10),
                                                            std::strtoul(argv[2], nullptr, 10));
    return 0;
}
