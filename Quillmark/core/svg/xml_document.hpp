#pragma once

// A small read-only element tree of an XML text, read with expat: namespaces resolved, internal
// entities expanded within bounds, nothing external ever loaded.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::core {

class XmlDocument {
  public:
    // The namespaces an SVG reader tells apart.
    enum class Namespace : std::uint8_t { none, svg, xlink, xml, other };

    struct Attribute {
        Namespace ns = Namespace::none;
        std::string name;  // the local name
        std::string value;
    };

    struct Element {
        Namespace ns = Namespace::none;
        std::string name;  // the local name
        std::uint32_t parent = kNoElement;
        std::vector<std::uint32_t> children;
        std::vector<Attribute> attributes;
        std::string text;  // the character data directly inside, CDATA included

        // The value of the attribute without a namespace (or in `ns`), or nothing.
        const std::string* attribute(std::string_view localName,
                                     Namespace ns = Namespace::none) const;
    };

    static constexpr std::uint32_t kNoElement = 0xFFFFFFFFu;

    struct Limits {
        std::uint32_t maxDepth = 256;
        std::uint32_t maxElements = 200000;
        // Entity expansion: output bytes per input byte, once past the threshold.
        float maxAmplification = 50;
        unsigned long long amplificationThreshold = 1 << 20;
    };

    // Reads the text (UTF-8, whatever its declaration says); on failure `error` says why and the
    // document is empty.
    static XmlDocument parse(std::string_view text, const Limits& limits);
    static XmlDocument parse(std::string_view text) { return parse(text, Limits{}); }

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Element 0 is the root; every parent comes before its children.
    const std::vector<Element>& elements() const { return elements_; }
    const Element& element(std::uint32_t index) const { return elements_[index]; }

  private:
    friend struct XmlDocumentBuilder;
    std::vector<Element> elements_;
    std::string error_;
};

}  // namespace quillmark::core
