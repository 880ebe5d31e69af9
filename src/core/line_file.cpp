/*
 * Appends to and reads line-per-record files with raw POSIX calls and a stream. AppendFreshLine
 * opens the file for each record and checks its last byte. It puts a line end first when a
 * fragment is left, writes the whole record, and can sync it before closing. ReadAppendedLines
 * reads the whole file, splits it into non-blank lines and flags a final line that lacks its line
 * end.
 */
#include "core/line_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

namespace tago {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    // write may take fewer bytes than asked, so this loops until every byte is out. EINTR is
    // retried, and a result of zero counts as failure so the loop cannot spin.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// True when the file is empty or its last byte is '\n'.
bool EndsOnFreshLine(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    if (st.st_size == 0) return true;
    char last = 0;
    return ::pread(fd, &last, 1, st.st_size - 1) == 1 && last == '\n';
}

}  // namespace

bool AppendFreshLine(const std::string& path, std::string_view line, AppendSync sync,
                     std::string_view lineEnd) {
    // O_RDWR rather than O_WRONLY so EndsOnFreshLine can pread the last byte; O_APPEND puts every
    // write at the end of the file.
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::string record;
    record.reserve(line.size() + lineEnd.size() + 1);
    if (!EndsOnFreshLine(fd)) record += '\n';
    record += line;
    record += lineEnd;
    bool ok = WriteAll(fd, record);
    if (ok && sync == AppendSync::Disk) ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

std::optional<AppendedLines> ReadAppendedLines(const std::string& path, bool* absent) {
    if (absent != nullptr) *absent = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (absent != nullptr) *absent = errno == ENOENT;
        return std::nullopt;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    AppendedLines out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        const bool terminated = end != std::string::npos;
        std::string line = bytes.substr(start, terminated ? end - start : std::string::npos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only the final piece can lack its line end: "a\nb" gives a and b with the flag set,
        // while "a\n" ends the loop at the end of the bytes with the flag clear.
        if (!terminated) out.lastUnterminated = !line.empty();
        if (!line.empty()) out.lines.push_back(std::move(line));
        if (!terminated) break;
        start = end + 1;
    }
    return out;
}

}  // namespace tago
