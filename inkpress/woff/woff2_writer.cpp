#include "inkpress/woff/woff2_writer.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <woff2/encode.h>

#include <cstdio>
#include <iostream>

#include "inkpress/failure.hpp"

namespace inkpress {
namespace {

// Points standard error at /dev/null while alive: the encoder prints "Compressed N to M.".
class SilencedStderr {
public:
    SilencedStderr() {
        std::cerr.flush();
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~SilencedStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    SilencedStderr(const SilencedStderr&) = delete;
    SilencedStderr& operator=(const SilencedStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

Bytes writeWoff2(const Bytes& sfnt) {
    // Brotli quality 10 instead of the encoder's 11: files about 1% larger, written 2-3 times faster.
    woff2::WOFF2Params params;
    params.brotli_quality = 10;
    Bytes out(woff2::MaxWOFF2CompressedSize(sfnt.data(), sfnt.size()));
    std::size_t length = out.size();
    bool ok;
    {
        SilencedStderr quiet;
        ok = woff2::ConvertTTFToWOFF2(sfnt.data(), sfnt.size(), out.data(), &length, params);
    }
    if (!ok) throw Failure("SaveError", "the WOFF2 encoder could not compress the font");
    out.resize(length);
    return out;
}

}  // namespace inkpress
