// Files that are only ever appended to, one line per record (the activity log, the payment
// journal). A process killed in the middle of a write can leave a line cut short, even an
// ordinary-length one when the write straddles a page. So every append starts on a fresh line
// (a fragment left at the end of the file is closed first and never glued to the next record),
// and readers hand back every line, the last one marked when it never got its line end, so the
// reader of each format can report a torn line and go on with the lines after it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tago {

enum class AppendSync {
    None,  // the kernel writes it out when it likes (a log line)
    Disk,  // on the disk (fsync) before the call returns (the payment journal)
};

// Appends `line` and `lineEnd`; when the file does not end in '\n', a "\n" is written first.
// Creates the file (mode 0600) when missing. False when any step failed, including the sync.
bool AppendFreshLine(const std::string& path, std::string_view line, AppendSync sync,
                     std::string_view lineEnd = "\n");

struct AppendedLines {
    std::vector<std::string> lines;  // without their line ends ("\n" or "\r\n"); blank ones skipped
    bool lastUnterminated = false;   // the file's last line has no line end: torn, or mid-write
};

// Every line of the file; nothing when the file cannot be read (then *absent says whether it was missing).
std::optional<AppendedLines> ReadAppendedLines(const std::string& path, bool* absent = nullptr);

}  // namespace tago
