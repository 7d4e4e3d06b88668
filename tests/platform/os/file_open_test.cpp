/*
 * Checks that openFile reaches a file whose path mixes letters of several scripts, and that a
 * missing file gives a null stream with the reason in errno.
 */
#include "platform/os/file_open.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

namespace fs = std::filesystem;

// Letters outside the system's single-byte code page: on Windows only the wide path reaches them.
TEST(FileOpen, OpensAPathOfAnyLetters) {
    const fs::path folder = quivanel::fixtures::makeScratchFolder("open") / fs::path(u8"pa\u00E7o-\u03A9");
    fs::create_directory(folder);
    const fs::path file = folder / fs::path(u8"Caminho-\u4E2D.txt");
    std::ofstream(file, std::ios::binary) << "D:\\IB\\bin\r\n";

    std::FILE* stream = quivanel::os::openFile(file, "rb");
    ASSERT_NE(stream, nullptr) << "errno " << errno;
    char buffer[32] = {};
    // Nine characters of path, then CR and LF; text mode on Windows would merge those two and give
    // ten.
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, stream), 11u);
    EXPECT_STREQ(buffer, "D:\\IB\\bin\r\n");
    std::fclose(stream);

    // Cleared first, so that ENOENT can only come from the call below.
    errno = 0;
    EXPECT_EQ(quivanel::os::openFile(folder / "ausente.txt", "rb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    fs::remove_all(folder.parent_path());
}
