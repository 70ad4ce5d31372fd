// A SIGBUS that is not a watched mapping's goes to the handler installed before the watch, as it
// would without it, and the watch stays: a mapping made afterwards still survives its file
// shrinking. Each case runs in a process of its own, where the watch is installed over the
// handler the case sets first.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "filemap/mapped_file.hpp"

namespace filemap {
namespace {

namespace fs = std::filesystem;

const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

sigjmp_buf recovered;
volatile sig_atomic_t caught = 0;
void* volatile caughtAddress = nullptr;

void recoverWithInfo(int, siginfo_t* info, void*) {
    caught = caught + 1;
    caughtAddress = info->si_addr;
    siglongjmp(recovered, 1);
}

void recoverPlain(int) {
    caught = caught + 1;
    siglongjmp(recovered, 1);
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::_Exit(1);
}

// A file of `pages` pages in a fresh folder, open for reading.
int freshFile(const fs::path& folder, const char* name, std::size_t pages) {
    const fs::path path = folder / name;
    const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::string bytes(pages * page, 'x');
    if (out < 0 || ::write(out, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        fail("cannot write " + path.string());
    ::close(out);
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

fs::path scratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "filemap-foreign-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) fail("no scratch folder");
    return pattern;
}

// A page of a file mapped directly, outside any watch, after the file was cut under it.
const volatile char* cutPageOutsideTheWatch(const fs::path& folder) {
    const int fd = freshFile(folder, "foreign", 2);
    auto* bytes = static_cast<char*>(::mmap(nullptr, 2 * page, PROT_READ, MAP_PRIVATE, fd, 0));
    ::close(fd);
    if (bytes == MAP_FAILED || ::truncate((folder / "foreign").c_str(), 0) != 0)
        fail("cannot map and cut the foreign file");
    return bytes + page + 1;
}

// A fault outside any watched mapping; the address touched, once the handler before the watch
// recovered from it.
const char* faultOutsideTheWatch(const fs::path& folder) {
    const volatile char* touched = cutPageOutsideTheWatch(folder);
    if (sigsetjmp(recovered, 1) == 0) {
        [[maybe_unused]] const char byte = *touched;
        fail("touching a cut page raised no SIGBUS");
    }
    return const_cast<const char*>(touched);
}

// A mapping made now survives its file being cut under it, and shows the change.
void aMappingMadeNowSurvivesItsFileShrinking(const fs::path& folder) {
    const int before = caught;
    MappedFile file;
    if (!file.map(freshFile(folder, "watched", 4), 64)) fail("cannot map the watched file");
    if (::truncate((folder / "watched").c_str(), 0) != 0) fail("cannot cut the watched file");
    volatile unsigned long sum = 0;
    if (sigsetjmp(recovered, 1) == 0) {
        const volatile char* bytes = file.text().data();
        for (std::size_t i = 0; i < file.text().size(); ++i)
            sum = sum + static_cast<unsigned char>(bytes[i]);
    }
    if (caught != before)
        fail("the fault of a watched mapping went to the handler before the watch");
    if (sum != 0 || !file.changed(false))
        fail("the watched mapping did not read as zeros and changed");
}

// Installs `action` for SIGBUS, then the watch over it (through a first mapping).
void installBeforeTheWatch(const fs::path& folder, struct sigaction action) {
    sigemptyset(&action.sa_mask);
    if (::sigaction(SIGBUS, &action, nullptr) != 0) fail("cannot install the first handler");
    MappedFile first;
    if (!first.map(freshFile(folder, "first", 1), 64)) fail("cannot map the first file");
}

TEST(ForeignBusError, AHandlerWithInfoGetsTheFaultAndTheWatchStays) {
    EXPECT_EXIT(
        {
            const fs::path folder = scratchFolder();
            struct sigaction action {};
            action.sa_sigaction = recoverWithInfo;
            action.sa_flags = SA_SIGINFO;
            installBeforeTheWatch(folder, action);
            for (int i = 1; i <= 2; ++i) {
                const char* touched = faultOutsideTheWatch(folder);
                if (caught != i || caughtAddress != touched)
                    fail("the handler before the watch did not get the fault at its address");
                aMappingMadeNowSurvivesItsFileShrinking(folder);
            }
            fs::remove_all(folder);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ForeignBusError, APlainHandlerGetsASentSignalAndTheWatchStays) {
    EXPECT_EXIT(
        {
            const fs::path folder = scratchFolder();
            struct sigaction action {};
            action.sa_handler = recoverPlain;
            installBeforeTheWatch(folder, action);
            if (sigsetjmp(recovered, 1) == 0) {
                ::raise(SIGBUS);
                fail("the raised SIGBUS did not reach the handler before the watch");
            }
            faultOutsideTheWatch(folder);
            if (caught != 2) fail("the handler before the watch missed a SIGBUS");
            aMappingMadeNowSurvivesItsFileShrinking(folder);
            fs::remove_all(folder);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ForeignBusError, AnIgnoredSentSignalIsIgnoredAndTheWatchStays) {
    EXPECT_EXIT(
        {
            const fs::path folder = scratchFolder();
            struct sigaction action {};
            action.sa_handler = SIG_IGN;
            installBeforeTheWatch(folder, action);
            ::raise(SIGBUS);
            aMappingMadeNowSurvivesItsFileShrinking(folder);
            fs::remove_all(folder);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ForeignBusError, WithTheDefaultActionAForeignFaultEndsTheProcess) {
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "ignored before the watch" : "the default before the watch");
        EXPECT_EXIT(
            {
                const fs::path folder = scratchFolder();
                struct sigaction action {};
                action.sa_handler = ignored ? SIG_IGN : SIG_DFL;
                installBeforeTheWatch(folder, action);
                [[maybe_unused]] const char byte = *cutPageOutsideTheWatch(folder);
                std::exit(0);
            },
            ::testing::KilledBySignal(SIGBUS), "");
    }
}

}  // namespace
}  // namespace filemap

int main(int argc, char** argv) {
    // Each case in a fresh process of this program, so that the watch is installed over the
    // handler the case sets, not over one of an earlier case.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
