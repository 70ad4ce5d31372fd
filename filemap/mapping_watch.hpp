// Keeps a mapped input file from ending the process with SIGBUS when the file shrinks or its
// storage fails while it is read: a fault inside a watched mapping replaces the rest of it with
// zero pages and marks it as changed, so the reader fails on the zeros and reports the change.
// Any other SIGBUS goes to the handler installed before, as it would without the watch, and the
// watch stays for the mappings after it.
#pragma once

#include <cstddef>

namespace filemap {

class MappingWatch {
  public:
    MappingWatch() = default;
    MappingWatch(const MappingWatch&) = delete;
    MappingWatch& operator=(const MappingWatch&) = delete;
    ~MappingWatch() { stop(); }

    // Watches [begin, begin + size); false when no more mappings can be watched.
    bool start(char* begin, std::size_t size);
    void stop();
    // Whether a read of the mapping failed since start.
    bool faulted() const;

  private:
    int slot_ = -1;
};

}  // namespace filemap
