#include "filemap/mapping_watch.hpp"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace filemap {
namespace {

struct WatchedRange {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> faulted{false};
};

// Lock-free slots, as the signal handler reads them.
std::array<WatchedRange, 8> watched;
std::atomic<std::uintptr_t> pageSize{0};
struct sigaction previousAction {};

void onBusError(int, siginfo_t* info, void*) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    const std::uintptr_t page = pageSize.load(std::memory_order_relaxed);
    for (WatchedRange& range : watched) {
        const std::uintptr_t begin = range.begin.load(std::memory_order_acquire);
        const std::uintptr_t end = range.end.load(std::memory_order_acquire);
        if (begin == 0 || address < begin || address >= end) continue;
        const std::uintptr_t from = address / page * page;
        if (::mmap(reinterpret_cast<void*>(from), end - from, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            range.faulted.store(true, std::memory_order_release);
            return;  // the read resumes on zeros
        }
        break;
    }
    // Not a watched mapping: the fault takes its previous course when the access repeats.
    ::sigaction(SIGBUS, &previousAction, nullptr);
}

void installHandler() {
    pageSize.store(static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)));
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previousAction);
}

}  // namespace

bool MappingWatch::start(char* begin, std::size_t size) {
    static std::once_flag installed;
    std::call_once(installed, installHandler);
    stop();
    for (std::size_t i = 0; i < watched.size(); ++i) {
        std::uintptr_t free = 0;
        if (!watched[i].begin.compare_exchange_strong(free,
                                                      reinterpret_cast<std::uintptr_t>(begin)))
            continue;
        watched[i].faulted.store(false);
        watched[i].end.store(reinterpret_cast<std::uintptr_t>(begin) + size);
        slot_ = static_cast<int>(i);
        return true;
    }
    return false;
}

void MappingWatch::stop() {
    if (slot_ < 0) return;
    watched[slot_].end.store(0);
    watched[slot_].begin.store(0);
    slot_ = -1;
}

bool MappingWatch::faulted() const {
    return slot_ >= 0 && watched[slot_].faulted.load(std::memory_order_acquire);
}

}  // namespace filemap
