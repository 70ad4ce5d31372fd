// A fresh folder for a test's files, removed with everything in it when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/read_shim.h"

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

    // Writes `text` to `name` in the folder, dated as a file saved earlier is.
    std::string writeFile(const std::string& name, const std::string& text) {
        const std::string path = (folder_ / name).string();
        EXPECT_TRUE(quillmark::testing::writeFileSavedEarlier(path, text));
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
