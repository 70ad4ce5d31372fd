// A memory-backed file that holds the current fuzz input, for readers that only take a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ScratchFile {
  public:
    ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile();

    // Replaces the file's contents with the bytes; returns the path that reads them.
    const std::string& hold(const std::uint8_t* data, std::size_t size);

  private:
    int fd_;
    std::string path_;
};
