#include "inkpress/sfnt/sfnt_writer.hpp"

namespace inkpress {

std::uint32_t tableChecksum(const std::uint8_t* data, std::size_t length) {
    std::uint32_t sum = 0;
    const std::size_t whole = length & ~std::size_t{3};
    for (std::size_t i = 0; i < whole; i += 4)
        sum += std::uint32_t(data[i]) << 24 | std::uint32_t(data[i + 1]) << 16 |
               std::uint32_t(data[i + 2]) << 8 | data[i + 3];
    if (whole < length) {  // the last word, zero-padded
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = (word << 8) | (whole + k < length ? data[whole + k] : 0);
        sum += word;
    }
    return sum;
}

Bytes writeSfnt(std::uint32_t sfntVersion, const TableMap& tables) {
    const auto numTables = static_cast<std::uint32_t>(tables.size());
    std::uint32_t entrySelector = 0;
    while ((2u << entrySelector) <= numTables) ++entrySelector;
    const std::uint32_t searchRange = (1u << entrySelector) * 16;

    ByteWriter w;
    w.u32(sfntVersion);
    w.u16(numTables);
    w.u16(searchRange);
    w.u16(entrySelector);
    w.u16(numTables * 16 - searchRange);

    std::size_t offset = 12 + 16 * tables.size();
    std::size_t headOffset = 0;
    for (const auto& [tag, data] : tables) {  // std::map keeps the tags sorted
        w.tag(tag);
        w.u32(tableChecksum(data.data(), data.size()));
        w.u32(static_cast<std::uint32_t>(offset));
        w.u32(static_cast<std::uint32_t>(data.size()));
        if (tag == "head") headOffset = offset;
        offset += (data.size() + 3) & ~std::size_t{3};
    }
    w.reserve(offset);
    for (const auto& [tag, data] : tables) {
        w.append(data);
        w.padTo4();
    }
    Bytes file = w.take();
    if (tables.count("head")) {
        for (int i = 0; i < 4; ++i) file[headOffset + 8 + i] = 0;
        const std::uint32_t adjustment = 0xB1B0AFBAu - tableChecksum(file.data(), file.size());
        for (int i = 0; i < 4; ++i)
            file[headOffset + 8 + i] = static_cast<std::uint8_t>(adjustment >> (24 - 8 * i));
    }
    return file;
}

}  // namespace inkpress
