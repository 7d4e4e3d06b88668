/*
 * Times work on a steady clock and runs a comparison on a throwaway copy of a template database.
 * The copy is filled once, then handed to the callback by file path and, with a server given,
 * again through that server, so the second pass sees whatever the first left. A standard exception
 * skips the remaining steps and gives exit status 1.
 */
#include "bench/bench_run.h"

#include "bench/supplier_rows.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace quivanel::bench {

double millisecondsOf(const std::function<std::size_t()>& read) {
    const auto start = std::chrono::steady_clock::now();
    // A short read would pass for a fast one, so a wrong count throws instead of giving a time.
    if (read() != kSupplierRows) throw std::runtime_error("wrong number of rows read");
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double elapsedMs(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // Needs at least one value; 11 give the sixth smallest, an even count the upper of the middle
    // two.
    return values[values.size() / 2];
}

int runOnSuppliers(int argc, char** argv, const Compare& compare) {
    const std::string name = fs::path(argv[0]).filename().string();
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s TEMPLATE.fdb [HOST/PORT PASSWORD]\n", name.c_str());
        return 2;
    }
    const fs::path folder = fs::temp_directory_path() / ("quivanel-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "bench.fdb";
    int result = 0;
    try {
        fs::copy_file(argv[1], file);
        fb::ConnectionSettings embedded;
        embedded.database = file.string();
        {
            fb::Connection connection(embedded);
            fillSuppliers(connection);
        }
        compare("embedded", embedded);
        if (argc == 4) {
            fb::ConnectionSettings remote = embedded;
            // The server is given this machine's path, so it must see the same file there.
            remote.database = std::string(argv[2]) + ":" + file.string();
            remote.userName = "SYSDBA";
            remote.password = argv[3];
            compare("loopback", remote);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
        result = 1;
    }
    // Reached after a caught failure too, so a half-filled copy does not stay behind.
    fs::remove_all(folder);
    return result;
}

}  // namespace quivanel::bench
