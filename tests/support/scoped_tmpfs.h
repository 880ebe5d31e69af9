// A small filesystem of its own over a test's folder: a size-limited tmpfs (a disk that fills)
// or a read-only one. Needs root; `why` says what stopped it otherwise, for the test's skip.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace tago::test {

class ScopedTmpfs {
  public:
    ScopedTmpfs(const std::string& folder, const std::string& size, bool readOnly)
        : folder_(folder) {
        if (::geteuid() != 0) {
            why = "needs root to mount a small filesystem";
            return;
        }
        const unsigned long flags = readOnly ? MS_RDONLY : 0;
        if (::mount("tmpfs", folder.c_str(), "tmpfs", flags, ("size=" + size).c_str()) != 0) {
            why = std::string("mount tmpfs failed: ") + std::strerror(errno);
            return;
        }
        mounted = true;
    }
    ~ScopedTmpfs() {
        if (mounted) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;

    // Writes until the filesystem refuses: the disk is full.
    void FillUp() const {
        std::ofstream out(folder_ + "/filler", std::ios::binary);
        const std::string block(1024, 'f');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
        }
    }

    bool mounted = false;
    std::string why;

  private:
    std::string folder_;
};

}  // namespace tago::test
