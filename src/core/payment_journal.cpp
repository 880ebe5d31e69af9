#include "core/payment_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace tago {
namespace {

std::string Clean(std::string_view value) {
    std::string clean(value);
    for (char& c : clean)
        if (c == '|' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return clean;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string JournalLine(const UnknownPayment& p) {
    return p.time.toString("yyyy-MM-dd HH:mm:ss").toStdString() + "|" + Clean(p.operatorId) + "|" +
           Clean(p.productCode) + "|" + Clean(p.customer) + "|" + std::to_string(p.amount) + "|" +
           Clean(p.stan) + "|" + Clean(p.rrn) + "|" + Clean(p.reason);
}

std::optional<UnknownPayment> ParseJournalLine(std::string_view line) {
    const TExplodeArray f = Explode("|", line);
    if (f.size() != 8) return std::nullopt;
    UnknownPayment p;
    p.time = QDateTime::fromString(QString::fromStdString(f[0]), "yyyy-MM-dd HH:mm:ss");
    if (!p.time.isValid() || f[4].empty() || f[4].size() > 18 || !IsAllDigits(f[4]))
        return std::nullopt;
    p.operatorId = f[1];
    p.productCode = f[2];
    p.customer = f[3];
    p.amount = ParseRupiah(f[4]);
    p.stan = f[5];
    p.rrn = f[6];
    p.reason = f[7];
    return p;
}

bool AppendToJournal(const std::string& folder, const UnknownPayment& payment) {
    const std::string path = folder + std::string(kPaymentJournalFile);
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, JournalLine(payment) + "\n") && ::fsync(fd) == 0;
    return ::close(fd) == 0 && written;
}

std::optional<std::vector<std::string>> ReadJournal(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

}  // namespace tago
