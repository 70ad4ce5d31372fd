// What the read shim (read_shim.c) lets a test do to a file while it is read, and a file for it
// to change: one dated as a file saved earlier is, so that a rewrite during the test gives it a
// new modification time however coarse the clock (its change time is still new).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <fstream>
#include <string>

extern "C" {
void quillmark_read_shim_cut_file_after(const char* path, long long after, long long size);
void quillmark_read_shim_rewrite_file_after(const char* path, long long after, const char* bytes,
                                            size_t size);
void quillmark_read_shim_fail_reads_after(const char* path, long long after, int error);
int quillmark_read_shim_keep_times(const char* path, long long earlier);
void quillmark_read_shim_stop(void);
}

namespace quillmark::testing {

// Writes `text` to the file at `path`, dated a minute ago; false when that failed.
inline bool writeFileSavedEarlier(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    const timespec times[2] = {info.st_atim, {info.st_mtim.tv_sec - 60, 0}};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

}  // namespace quillmark::testing
