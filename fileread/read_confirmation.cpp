/*
 * Decides from a file's first look whether its times could hide a rewrite and, only then, reads it
 * again with pread from offset 0 and compares. ReadConfirmation compares a digest of the bytes
 * taken during the read, and confirmText compares a text already held. Both rely on readAgain,
 * which demands exactly the first-look size and then an end of file.
 */
#include "fileread/read_confirmation.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "fileread/read_error.hpp"
#include "fileread/system_read.hpp"

namespace fileread {
namespace {

bool before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

timespec sum(const timespec& a, const timespec& b) {
    timespec total{a.tv_sec + b.tv_sec, a.tv_nsec + b.tv_nsec};
    // Each tv_nsec is below a second, so at most one carry keeps the sum normalized.
    if (total.tv_nsec >= 1'000'000'000) {
        ++total.tv_sec;
        total.tv_nsec -= 1'000'000'000;
    }
    return total;
}

bool needsConfirming(const OpenedFile& file) {
    return file.regular() && file.size() > 0 &&
           timesMayHideARewrite(file.firstLook(), file.firstLookTime(), fileStampTick());
}

constexpr std::size_t againReadSize = 64 * 1024;

// Reads the regular file `file` again from its start, the size it had at the first look and then
// a byte past it, handing each piece to `take`. Throws ReadError: changed when it ends before
// that size or goes on past it, read with the system's error.
template <typename Take>
void readAgain(const OpenedFile& file, Take&& take) {
    char piece[againReadSize];
    const std::uint64_t size = file.size();
    std::uint64_t at = 0;
    for (;;) {
        // Below the size, it asks for a piece or what remains; at the size, it asks for a single
        // byte to prove the file ends there. For example, size 100000 reads 65536, then 34464,
        // then 1.
        const std::size_t wanted = at < size ? std::min<std::uint64_t>(sizeof piece, size - at) : 1;
        const ssize_t got = readRetrying(file.fd(), piece, wanted, static_cast<off_t>(at));
        if (got < 0) throw ReadError(ReadFailure::read, errno);
        // At the first-look size, zero bytes means the file ends where it did, and any byte means
        // it grew.
        if (at == size) {
            if (got > 0) throw ReadError(ReadFailure::changed);
            return;
        }
        if (got == 0) throw ReadError(ReadFailure::changed);
        take(piece, static_cast<std::size_t>(got), at);
        at += static_cast<std::uint64_t>(got);
    }
}

}  // namespace

bool timesMayHideARewrite(const struct stat& look, const timespec& now, const timespec& tick) {
    const timespec& latest = before(look.st_mtim, look.st_ctim) ? look.st_ctim : look.st_mtim;
    // With latest 100.5 s and tick 0.004 s, the limit is 102.504 s: a look at 102.6 s needs no
    // second read, but one at 102.5 s does, since equal also counts.
    return !before(sum(sum(latest, coarsestFileClock), tick), now);
}

const timespec& fileStampTick() {
    static const timespec tick = [] {
        timespec resolution{};
        // Fetched once; a tick of 10 ms is assumed if the coarse clock's resolution cannot be had.
        if (::clock_getres(CLOCK_REALTIME_COARSE, &resolution) != 0) resolution = {0, 10'000'000};
        return resolution;
    }();
    return tick;
}

ReadConfirmation::ReadConfirmation(const OpenedFile& file)
    : file_(file), needed_(needsConfirming(file)) {}

void ReadConfirmation::confirm() const {
    if (!needed_) return;
    // Fewer or more bytes taken than the first-look size already shows a change, without reading
    // again.
    if (digest_.size() != file_.size()) throw ReadError(ReadFailure::changed);
    ContentDigest again;
    readAgain(file_, [&](const char* piece, std::size_t count, std::uint64_t) {
        again.add(piece, count);
    });
    if (again.value() != digest_.value()) throw ReadError(ReadFailure::changed);
}

void confirmText(const OpenedFile& file, std::string_view text) {
    if (!needsConfirming(file)) return;
    if (text.size() != file.size()) throw ReadError(ReadFailure::changed);
    readAgain(file, [&](const char* piece, std::size_t count, std::uint64_t at) {
        if (std::memcmp(piece, text.data() + at, count) != 0) throw ReadError(ReadFailure::changed);
    });
}

}  // namespace fileread
