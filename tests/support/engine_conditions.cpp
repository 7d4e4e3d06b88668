/*
 * Makes two awkward conditions for a database and undoes them on destruction: a folder on a 4 MB
 * disk, and a second process with the database open.
 */
#include "tests/support/engine_conditions.h"

#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

namespace quivanel::fixtures {

namespace fs = std::filesystem;

SmallDisk::SmallDisk(const fs::path& folder) : folder_(folder) {
    // What the folder held stays readable through the mount: it is copied onto the small disk.
    const fs::path aside = folder.string() + ".antes";
    // The mount hides whatever lies beneath it, so the contents step aside first and are copied
    // back afterwards, even when nothing was mounted.
    fs::rename(folder, aside);
    fs::create_directory(folder);
    mounted_ = ::geteuid() == 0 && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4m,mode=0777") == 0;
    fs::copy(aside, folder, fs::copy_options::recursive);
    fs::remove_all(aside);
}

SmallDisk::~SmallDisk() {
    // A detaching unmount succeeds even while files are open; the copied contents go with the
    // disk.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

OtherProgram::OtherProgram(const fs::path& database) : ready_(database.parent_path() / "isql-pronto.txt") {
    program_ = ::popen("isql-fb -q", "w");
    if (!program_) return;
    std::ostringstream script;
    script << "connect '" << database.string() << "';\noutput '" << ready_.string()
           << "';\nselect 'pronto' from rdb$database;\noutput;\n";
    // The pipe stays open after the flush, so isql waits for more input and keeps its connection.
    std::fputs(script.str().c_str(), program_);
    std::fflush(program_);
}

OtherProgram::~OtherProgram() {
    if (program_) ::pclose(program_);  // the end of its input ends it
    std::error_code ignored;
    fs::remove(ready_, ignored);
}

bool OtherProgram::holding() const {
    using namespace std::chrono_literals;
    // 100 tries, 100 ms apart, make the 10 seconds.
    for (int i = 0; i < 100; ++i) {
        std::ifstream in(ready_);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (text.find("pronto") != std::string::npos) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

}  // namespace quivanel::fixtures
