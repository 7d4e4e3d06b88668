#pragma once
// Conditions of the machine a database meets, made for a test: a small disk that fills up, and
// another program of this machine holding an embedded database open.
#include <cstdio>
#include <filesystem>

namespace quivanel::fixtures {

// A tmpfs of 4 MB mounted on `folder` for the test's life (root only; mounted() says whether it
// was), with `database` copied into it when given.
class SmallDisk {
public:
    explicit SmallDisk(const std::filesystem::path& folder);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

// isql of this machine with `database` open on its own embedded engine, as a second copy of the
// program or the demo would hold it, until destroyed.
class OtherProgram {
public:
    explicit OtherProgram(const std::filesystem::path& database);
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    bool holding() const;  // waits up to 10 s for the database to be open

private:
    std::filesystem::path ready_;
    FILE* program_ = nullptr;
};

}  // namespace quivanel::fixtures
