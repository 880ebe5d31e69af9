// A program that writes the activity log the way the client does, for tests that kill it in
// the middle of a write. Arguments: the working folder, the log key, a label and how many
// lines (0: until killed). Line n is "<label> n=<n> " followed by n % 97 * 61 + 1 letters, so
// lines of many lengths straddle the file's pages.
#include <cstdlib>
#include <string>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "core/activity_log.h"
#include "support/fixed_clock.h"

int main(int argc, char* argv[]) {
    if (argc != 5) return 2;
    tago::test::FixedClock clock(QDateTime(QDate(2024, 1, 5), QTime(9, 5, 3, 7)));
    const tago::ActivityLog log(argv[1], clock, argv[2]);
    const std::string label = argv[3];
    const long count = std::strtol(argv[4], nullptr, 10);
    for (long n = 0; count == 0 || n < count; ++n) {
        const std::string fill(static_cast<std::size_t>(n % 97 * 61 + 1),
                               static_cast<char>('a' + n % 26));
        log.WriteActivityLog(label + " n=" + std::to_string(n) + " " + fill);
    }
    return 0;
}
