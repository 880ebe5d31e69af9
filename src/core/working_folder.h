// Whether the working folder can take what a payment leaves behind (receipt files, the payment
// journal, the activity log, the settings). Found out by doing it: a small file is written,
// synced to the disk and removed, and the free space is compared with a floor. Checked at
// start-up and before payments leave, so a read-only or full disk is told before the money
// moves, not found out afterwards in empty receipts and logs.
#pragma once

#include <cstdint>
#include <string>

namespace tago {

// Free space below this counts as a full disk. A day of logs, receipts, the journal and the
// collective tables takes a few megabytes at most; the rest is margin for what is written after
// a payment left (its receipt, further sheets, the journal's outcome entry).
inline constexpr std::uint64_t kWorkingFolderFloorBytes = 16ull * 1024 * 1024;

enum class FolderProblem {
    None,
    Missing,      // not there, or not a folder
    NotWritable,  // read-only, or no right to write
    Full,         // a write was refused for space, or less free than the floor
};

struct FolderCheck {
    FolderProblem problem = FolderProblem::None;
    std::uint64_t freeBytes = 0;
    std::string detail;  // for the log: what the system said
    bool Ok() const { return problem == FolderProblem::None; }
};

FolderCheck CheckWorkingFolder(const std::string& folder,
                               std::uint64_t floorBytes = kWorkingFolderFloorBytes);

// What the operator is told: which folder, what is wrong, that payments wait, what to do.
std::string WorkingFolderProblemText(const std::string& folder, const FolderCheck& check,
                                     std::uint64_t floorBytes = kWorkingFolderFloorBytes);

}  // namespace tago
