/*
 * Creates files and folders with owner-only modes given to the creating call itself, so there is
 * no moment with wider permissions. A file is opened as a descriptor first, because fopen cannot
 * express these flags, and then wrapped in a stream that takes over closing it.
 */
#include "platform/os/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace quivanel::os {

namespace fs = std::filesystem;

PrivateFile openPrivateFile(const fs::path& file, Creation how) {
    PrivateFile opened;
#ifdef _WIN32
    // No account plants links in a user's folders here; the folder's access list keeps the file.
    const int flags = _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT | (how == Creation::append ? _O_APPEND : _O_EXCL);
    const int descriptor = ::_wopen(file.c_str(), flags, _S_IREAD | _S_IWRITE);
#else
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (how == Creation::append ? O_APPEND : O_EXCL);
    const int descriptor = ::open(file.c_str(), flags, S_IRUSR | S_IWUSR);
#endif
    if (descriptor < 0) {
        // The link check below may change errno, which callers read for the reason of the failure.
        const int error = errno;
        std::error_code ec;
        // O_NOFOLLOW refuses a link with ELOOP, O_EXCL with EEXIST: either way it was not followed.
        opened.plantedLink = fs::is_symlink(fs::symlink_status(file, ec));
        errno = error;
        return opened;
    }
#ifdef _WIN32
    opened.stream.reset(::_fdopen(descriptor, how == Creation::append ? "ab" : "wb"));
    if (!opened.stream) ::_close(descriptor);
#else
    opened.stream.reset(::fdopen(descriptor, how == Creation::append ? "ab" : "wb"));
    // Without a stream nobody owns the descriptor, so it is closed here.
    if (!opened.stream) ::close(descriptor);
#endif
    return opened;
}

bool makePrivateFolder(const fs::path& folder) {
    std::error_code ec;
#ifdef _WIN32
    fs::create_directories(folder, ec);
#else
    fs::path made;
    for (const fs::path& part : folder) {
        made /= part;
        // The path "/a/b/" yields "/", "a", "b" and an empty last part; the root and the empty
        // part name nothing to create.
        if (part.empty() || part == made.root_path()) continue;
        if (::mkdir(made.c_str(), S_IRWXU) != 0 && errno != EEXIST) return false;
    }
#endif
    // EEXIST is also what mkdir reports for a plain file of that name, so the result is checked at
    // the end.
    return fs::is_directory(folder, ec);
}

}  // namespace quivanel::os
