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
// The handler before ours, which gets every SIGBUS that is not a watched mapping's.
struct sigaction previousAction {};
// Set once a previous handler installed with SA_RESETHAND has run: the default follows it.
std::atomic<bool> previousReset{false};

// Hands a SIGBUS that is not ours to the handler before ours as the system would have: its
// function with its mask, or the default action, or nothing when it ignores the signal.
void passOn(int signal, siginfo_t* info, void* context) {
    const bool reset = previousReset.load(std::memory_order_acquire);
    const auto handler = previousAction.sa_handler;
    const bool sent = info->si_code <= 0;  // by kill or raise, not by a fault
    if (reset || handler == SIG_DFL || (handler == SIG_IGN && !sent)) {
        // The default action; a fault is not ignored either, as the system ends the process for
        // it. A fault takes it as the access repeats, with its own address; a sent signal again.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(signal, &fallback, nullptr);
        if (sent) ::raise(signal);
        return;
    }
    if (handler == SIG_IGN) return;
    sigset_t mask = previousAction.sa_mask;
    if ((previousAction.sa_flags & SA_NODEFER) == 0) sigaddset(&mask, signal);
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &mask, &before);
    if ((previousAction.sa_flags & SA_RESETHAND) != 0) {
        previousReset.store(true, std::memory_order_release);
    }
    if ((previousAction.sa_flags & SA_SIGINFO) != 0) {
        previousAction.sa_sigaction(signal, info, context);
    } else {
        handler(signal);
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void onBusError(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    const std::uintptr_t page = pageSize.load(std::memory_order_relaxed);
    for (WatchedRange& range : watched) {
        if (info->si_code <= 0) break;  // sent, so no mapping's fault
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
    // Not a watched mapping: the handler before ours takes it, and ours stays for the next.
    passOn(signal, info, context);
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
