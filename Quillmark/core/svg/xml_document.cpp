/*
 * Builds an XmlDocument by driving expat's namespace-aware parser. The start, end and character
 * callbacks of XmlDocumentBuilder append each element to a flat vector, link it to the element
 * still open and collect its text. Limits on depth, element count and entity amplification,
 * together with a handler that refuses external entities, all stop the parse through one fail path
 * that keeps the first reason. On any error the elements are dropped.
 */
#include "Quillmark/core/svg/xml_document.hpp"

// The entity expansion bounds are declared for builds with DTD support, which Debian's is.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include <cstring>
#include <limits>
#include <memory>

namespace quillmark::core {
namespace {

// Expat joins a namespace URI and a local name with this byte, and splitName searches for it to
// take them apart.
constexpr char kSeparator = '\x01';
constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";
constexpr std::string_view kXlinkNamespace = "http://www.w3.org/1999/xlink";
constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

// Splits an expat name ("uri<separator>local" or "local") into its namespace and local name.
XmlDocument::Namespace splitName(const char* expatName, std::string& local) {
    const char* separator = std::strchr(expatName, kSeparator);
    if (separator == nullptr) {
        local.assign(expatName);
        return XmlDocument::Namespace::none;
    }
    local.assign(separator + 1);
    const std::string_view uri(expatName, static_cast<std::size_t>(separator - expatName));
    if (uri == kSvgNamespace) return XmlDocument::Namespace::svg;
    if (uri == kXlinkNamespace) return XmlDocument::Namespace::xlink;
    if (uri == kXmlNamespace) return XmlDocument::Namespace::xml;
    return XmlDocument::Namespace::other;
}

struct ParserDeleter {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

}  // namespace

// Holds the parse state that expat's callbacks share through the user data pointer. current is the
// index of the innermost open element, or kNoElement outside the root, and depth counts the open
// elements.
struct XmlDocumentBuilder {
    XmlDocument& document;
    const XmlDocument::Limits& limits;
    XML_Parser parser;
    std::uint32_t current = XmlDocument::kNoElement;
    std::uint32_t depth = 0;

    // Only the first reason is kept. Stopping makes XML_Parse return an error, and because error_
    // is already set, parse keeps this reason instead of expat's message.
    void fail(std::string reason) {
        if (document.error_.empty()) document.error_ = std::move(reason);
        XML_StopParser(parser, XML_FALSE);
    }

    static void start(void* data, const char* name, const char** attributes) {
        auto& self = *static_cast<XmlDocumentBuilder*>(data);
        auto& elements = self.document.elements_;
        // Both limits are checked before the element is added, so at most maxDepth levels and
        // maxElements elements are ever stored.
        if (self.depth >= self.limits.maxDepth) {
            return self.fail("elements nested deeper than " + std::to_string(self.limits.maxDepth));
        }
        if (elements.size() >= self.limits.maxElements) {
            return self.fail("more than " + std::to_string(self.limits.maxElements) + " elements");
        }
        // The index is taken before emplace_back, so it is the new element's position. A parent is
        // always added earlier, which gives it a lower index than its children.
        const auto index = static_cast<std::uint32_t>(elements.size());
        XmlDocument::Element& element = elements.emplace_back();
        element.ns = splitName(name, element.name);
        element.parent = self.current;
        // Expat passes attributes as name and value pairs ending with a null name, so count is the
        // number of pairs.
        std::size_t count = 0;
        while (attributes[2 * count] != nullptr) ++count;
        element.attributes.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            XmlDocument::Attribute& attribute = element.attributes[i];
            attribute.ns = splitName(attributes[2 * i], attribute.name);
            attribute.value.assign(attributes[2 * i + 1]);
        }
        if (self.current != XmlDocument::kNoElement) {
            elements[self.current].children.push_back(index);
        }
        self.current = index;
        ++self.depth;
    }

    static void end(void* data, const char*) {
        auto& self = *static_cast<XmlDocumentBuilder*>(data);
        self.current = self.document.elements_[self.current].parent;
        --self.depth;
    }

    // Expat may deliver one run of text in several calls, so each piece is appended. Text outside
    // the root is dropped.
    static void characters(void* data, const char* text, int length) {
        auto& self = *static_cast<XmlDocumentBuilder*>(data);
        if (self.current == XmlDocument::kNoElement) return;
        self.document.elements_[self.current].text.append(text, static_cast<std::size_t>(length));
    }

    // An external subset or entity is never read: refusing it ends the parse.
    static int externalEntity(XML_Parser parser, const char*, const char*, const char*,
                              const char*) {
        auto* self = static_cast<XmlDocumentBuilder*>(XML_GetUserData(parser));
        self->fail("refers to an external entity, which is not loaded");
        return XML_STATUS_ERROR;
    }
};

// Runs a linear search and returns the first attribute with both the namespace and the local name.
// Without an ns argument, namespaced attributes such as xlink:href are not found.
const std::string* XmlDocument::Element::attribute(std::string_view localName, Namespace ns) const {
    for (const Attribute& a : attributes) {
        if (a.ns == ns && a.name == localName) return &a.value;
    }
    return nullptr;
}

XmlDocument XmlDocument::parse(std::string_view text, const Limits& limits) {
    XmlDocument document;
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(
        XML_ParserCreateNS("UTF-8", kSeparator));
    if (!parser) {
        document.error_ = "out of memory";
        return document;
    }
    XmlDocumentBuilder builder{document, limits, parser.get()};
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), &XmlDocumentBuilder::start, &XmlDocumentBuilder::end);
    XML_SetCharacterDataHandler(parser.get(), &XmlDocumentBuilder::characters);
    // Parameter entities, and with them an external DTD subset, are never parsed. External general
    // entities go to the handler that fails the parse.
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetExternalEntityRefHandler(parser.get(), &XmlDocumentBuilder::externalEntity);
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser.get(), limits.maxAmplification);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser.get(),
                                                            limits.amplificationThreshold);
    // A UTF-8 byte-order mark is read by expat itself; the text is fed in pieces that int holds.
    constexpr std::size_t kPiece = std::size_t{1} << 30;
    // Each piece is at most 2^30 bytes so its size fits XML_Parse's int, and only the last piece
    // is flagged final. The loop runs once even for empty text, so expat still sees the end of
    // input.
    std::size_t offset = 0;
    XML_Status status = XML_STATUS_OK;
    do {
        const std::size_t size = std::min(kPiece, text.size() - offset);
        const bool last = offset + size == text.size();
        status = XML_Parse(parser.get(), text.data() + offset, static_cast<int>(size),
                           last ? XML_TRUE : XML_FALSE);
        offset += size;
    } while (status == XML_STATUS_OK && offset < text.size());
    if (status != XML_STATUS_OK && document.error_.empty()) {
        const XML_Error code = XML_GetErrorCode(parser.get());
        document.error_ = "XML error at line " +
                          std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
                          XML_ErrorString(code);
    }
    // A parse that succeeded but built no element still counts as failed. After any failure the
    // partial tree is cleared, so elements() is empty whenever ok() is false.
    if (document.error_.empty() && document.elements_.empty()) document.error_ = "no element";
    if (!document.error_.empty()) document.elements_.clear();
    return document;
}

}  // namespace quillmark::core
