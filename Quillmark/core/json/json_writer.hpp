#pragma once

// A small pretty-printing JSON writer: one member or element per line, escaped strings and
// shortest round-trip numbers (whole values without a fraction part). Shared by the project
// file and the font-data document.

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::core::json {

struct WriterOptions {
    int indent = 2;                         // spaces per nesting level
    std::string_view keySeparator = " : ";  // between a key and its value
};

// A value that JSON cannot hold (a non-finite number, text that is not valid UTF-8) or a
// misuse of the writer. what() names the place: "... at glyphs[3].advanceWidth".
class WriteError : public std::runtime_error {
  public:
    WriteError(std::string codingPath, std::string detail);
    const std::string& codingPath() const { return codingPath_; }
    const std::string& detail() const { return detail_; }

  private:
    std::string codingPath_;
    std::string detail_;
};

// Receives a streaming writer's text in order, a piece at a time.
using Sink = std::function<void(std::string_view)>;

class Writer {
  public:
    // `buffer` is only storage to reuse: its contents are dropped, its capacity kept.
    explicit Writer(WriterOptions options = {}, std::string buffer = {});
    // Streams: once a container closes with `pieceBytes` or more held, the text so far goes to
    // `sink` and its room is reused, so a large document never sits whole in memory. flush()
    // sends the rest; take() gives back the room.
    Writer(WriterOptions options, Sink sink, std::size_t pieceBytes, std::string buffer = {});

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // Inside an object: the key of the next value.
    void key(std::string_view name);

    void string(std::string_view text);  // throws WriteError on invalid UTF-8
    void number(double value);           // throws WriteError on NaN or infinity
    void integer(std::int64_t value);
    void boolean(bool value);
    void null();

    // Finished text (all containers closed) with no trailing newline; streaming, what the sink
    // has not been given yet.
    const std::string& text() const { return out_; }
    std::string take() { return std::move(out_); }
    // Streaming: gives the sink the text held, if any.
    void flush();

    // "glyphs[3].advanceWidth": where the next value goes; used in error texts.
    std::string codingPath() const;

  private:
    struct Level {
        bool isObject;
        bool empty = true;
        std::int64_t index = -1;  // arrays: current element index
        std::string key;          // objects: current key
    };
    void beforeValue();
    void newline(std::size_t depth);
    void close(bool isObject);

    WriterOptions options_;
    std::string out_;
    Sink sink_;
    std::size_t flushAt_ = std::numeric_limits<std::size_t>::max();  // never, unless streaming
    std::vector<Level> stack_;
    bool keyPending_ = false;
    bool begun_ = false;  // the top-level value has begun
};

// Shortest text that reads back as the same double; whole values have no fraction part
// ("600", "-0.5", "1e+300"), except negative zero ("-0.0"); whole values of 2^63 and beyond are
// written with an exponent ("1.2345678901234568e+20"). Throws WriteError for NaN and infinities.
std::string formatNumber(double value);
// Appends `text` as a quoted JSON string. Throws WriteError on invalid UTF-8.
void appendQuoted(std::string& out, std::string_view text);

}  // namespace quillmark::core::json
