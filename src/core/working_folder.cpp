/*
 * Checks a folder in three steps, stopping at the first failure. First stat confirms it is a
 * directory. Then a 2048-byte probe file is written, synced, closed and unlinked. Last, statvfs
 * compares the space left with the floor. Each system error becomes Missing, NotWritable or Full,
 * and the failing step and the system's message are kept as detail for the log.
 */
#include "core/working_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tago {
namespace {

// Space and quota refusals count as Full, and a missing path or path part as Missing; any other
// error, such as a denied permission or a read-only file system, falls to NotWritable.
FolderProblem ProblemOf(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FolderProblem::Full;
        case ENOENT:
        case ENOTDIR:
            return FolderProblem::Missing;
        default:
            return FolderProblem::NotWritable;
    }
}

FolderCheck Failed(int error, const std::string& step) {
    FolderCheck check;
    check.problem = ProblemOf(error);
    // The detail names the step, e.g. "create: " followed by the system's text for the error.
    check.detail = step + ": " + std::strerror(error);
    return check;
}

std::string Megabytes(std::uint64_t bytes) {
    // Whole megabytes, rounded down: 16,777,215 bytes shows as 15.
    return std::to_string(bytes / (1024 * 1024));
}

}  // namespace

FolderCheck CheckWorkingFolder(const std::string& folder, std::uint64_t floorBytes) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return Failed(errno, "stat");
    // A path that exists but is not a directory is reported as Missing.
    if (!S_ISDIR(st.st_mode)) return Failed(ENOTDIR, "stat");

    std::string probe = folder;
    if (probe.empty() || probe.back() != '/') probe += '/';
    // The process id keeps two running instances from writing to the same probe file.
    probe += ".tago-write-probe-" + std::to_string(::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return Failed(errno, "create");
    // About one receipt's worth: enough that a disk with no room left refuses it.
    const std::string bytes(2048, 'x');
    std::size_t done = 0;
    int error = 0;
    // A partial write continues from where it stopped and an interrupted write is retried; a write
    // of zero bytes is taken as no room left.
    while (done < bytes.size() && error == 0) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            error = errno;
        else if (n == 0)
            error = ENOSPC;
        else
            done += static_cast<std::size_t>(n);
    }
    // Syncing makes a refusal that comes only when the data reaches the disk show up here; the
    // first error found is the one reported.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    ::unlink(probe.c_str());
    if (error != 0) return Failed(error, "write");

    FolderCheck check;
    struct statvfs vfs {};
    if (::statvfs(folder.c_str(), &vfs) != 0) return Failed(errno, "statvfs");
    check.freeBytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    // Strictly below: exactly the floor passes, e.g. 4096 blocks of 4096 bytes against 16 MB;
    // freeBytes is filled in for the caller either way.
    if (check.freeBytes < floorBytes) {
        check.problem = FolderProblem::Full;
        check.detail = "free " + std::to_string(check.freeBytes) + " below " +
                       std::to_string(floorBytes) + " bytes";
    }
    return check;
}

std::string WorkingFolderProblemText(const std::string& folder, const FolderCheck& check,
                                     std::uint64_t floorBytes) {
    std::string what;
    std::string todo;
    // None gives an empty text; any other problem joins its parts with carriage returns as line
    // breaks.
    switch (check.problem) {
        case FolderProblem::None:
            return {};
        case FolderProblem::Missing:
            what = "FOLDER TERSEBUT TIDAK DITEMUKAN.";
            todo = "HUBUNGI TEKNISI ANDA UNTUK MEMPERBAIKI INSTALASI PROGRAM.";
            break;
        case FolderProblem::NotWritable:
            what = "FOLDER TERSEBUT HANYA BISA DIBACA (TIDAK ADA IZIN MENULIS).";
            todo = "HUBUNGI TEKNISI ANDA AGAR FOLDER INI DAPAT DITULIS, LALU ULANGI.";
            break;
        case FolderProblem::Full:
            what = "DISK PENUH: SISA " + Megabytes(check.freeBytes) + " MB, DIBUTUHKAN MINIMAL " +
                   Megabytes(floorBytes) + " MB.";
            todo = "KOSONGKAN SEBAGIAN ISI DISK (HAPUS FILE YANG TIDAK DIPERLUKAN), LALU ULANGI.";
            break;
    }
    return "FOLDER KERJA PROGRAM TIDAK DAPAT DITULIS :\r" + folder + "\r\r" + what +
           "\r\rSELAMA MASALAH INI BELUM DIPERBAIKI, PEMBAYARAN TIDAK DAPAT DILAKUKAN\r"
           "(STRUK, JURNAL DAN LOG TIDAK DAPAT DISIMPAN).\r" +
           todo;
}

}  // namespace tago
