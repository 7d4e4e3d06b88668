/*
 * Writes a file so that its name holds either the complete new contents or what was there before.
 * The data goes through an ostream into a temporary neighbour, which is renamed over the target
 * only after writing and closing have succeeded.
 */
#include "window/whole_file.h"

#include "platform/os/private_file.h"

#include <cstdio>
#include <streambuf>
#include <system_error>

namespace quivanel::window {
namespace {

namespace fs = std::filesystem;

// An output stream buffer over an open file: the writers take an std::ostream.
class FileBuffer : public std::streambuf {
public:
    // The file is borrowed: writeWholeFile closes it.
    explicit FileBuffer(std::FILE* file) : file_(file) {}

protected:
    // No put area is set, so single characters arrive here one by one. An eof argument carries no
    // character and counts as success.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        return std::fputc(c, file_) == EOF ? traits_type::eof() : c;
    }
    // A count below n makes the stream set its badbit, which writeWholeFile checks after the
    // writing.
    std::streamsize xsputn(const char* text, std::streamsize n) override {
        return static_cast<std::streamsize>(std::fwrite(text, 1, static_cast<std::size_t>(n), file_));
    }

private:
    std::FILE* file_;
};

}  // namespace

// "lista.csv" gives "lista.csv.gravando" in the same folder, so the rename stays within one file
// system.
fs::path temporaryFileOf(const fs::path& file) {
    fs::path temporary = file;
    return temporary += ".gravando";
}

WholeFile writeWholeFile(const fs::path& file, const std::function<void(std::ostream&)>& write) {
    const fs::path temporary = temporaryFileOf(file);
    std::error_code ignored;
    // What an export that was cut short left behind is its own: removing a name follows nothing.
    if (fs::is_regular_file(fs::symlink_status(temporary, ignored))) fs::remove(temporary, ignored);
    auto discard = [&] { fs::remove(temporary, ignored); };
    os::PrivateFile opened = os::openPrivateFile(temporary, os::Creation::exclusive);
    if (opened.plantedLink) return WholeFile::linkRefused;
    if (!opened.stream) return WholeFile::notWritten;
    bool whole = false;
    {
        FileBuffer buffer(opened.stream.get());
        std::ostream out(&buffer);
        try {
            write(out);
        } catch (...) {
            // Closed before the removal, since Windows does not normally delete an open file.
            opened.stream.reset();
            discard();
            throw;
        }
        whole = static_cast<bool>(out);
    }
    // Released so that the result of fclose can be read: buffered bytes are written then, and a
    // full disk may show only at that point.
    std::FILE* stream = opened.stream.release();
    whole = !std::ferror(stream) && std::fclose(stream) == 0 && whole;
    if (!whole) {
        discard();
        return WholeFile::notWritten;
    }
    std::error_code renamed;
    fs::rename(temporary, file, renamed);
    if (renamed) discard();
    return renamed ? WholeFile::notWritten : WholeFile::written;
}

}  // namespace quivanel::window
