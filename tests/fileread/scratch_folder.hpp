// A fresh folder for a test's files, removed with everything in it when the test ends, and the
// read shim's hooks.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

extern "C" {
void quillmark_read_shim_cut_file_after(const char* path, long long after, long long size);
void quillmark_read_shim_rewrite_file_after(const char* path, long long after, const char* bytes,
                                            size_t size);
void quillmark_read_shim_fail_reads_after(const char* path, long long after, int error);
void quillmark_read_shim_stop(void);
}

namespace fileread::testing {

class ScratchFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fileread-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // Whatever a test asked the shim for ends with it.
        quillmark_read_shim_stop();
        std::filesystem::remove_all(folder_);
    }

    // Writes `text` to `name` in the folder, dated a minute ago as a file saved earlier is, so
    // that a rewrite during a test gives it a new time however coarse the clock.
    std::string writeFile(const std::string& name, const std::string& text) {
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        struct stat info {};
        ::stat(path.c_str(), &info);
        const timespec times[2] = {info.st_atim, {info.st_mtim.tv_sec - 60, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        return path;
    }
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
};

// A text of `size` bytes that differs at every offset from the same text shifted.
inline std::string sampleText(std::size_t size, char salt = 0) {
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('!' + (i * 7 + salt) % 90);
    return text;
}

}  // namespace fileread::testing
