#pragma once

// The baseline the file-writing benchmarks measure against: a plain copy of
// a file (std::filesystem::copy_file, which uses copy_file_range where it
// can), then fdatasync() of the copy, so that the copy is on the disk as the
// system's own saves and copies are when they return.
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace bench {

// Copies from over to (replacing it) and flushes the copy; false when
// either step failed.
inline bool DurableCopy(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        return false;
    }
    const int fd = ::open(to.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fdatasync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace bench
