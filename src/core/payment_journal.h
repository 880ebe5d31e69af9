// The journal of payments whose outcome is unknown: sent to the host, but no valid reply came
// back, so the customer may have been debited. One line per payment, appended and flushed to
// the disk before the operator is told, never rewritten: support staff settle each line with
// the host before the customer pays again.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QDateTime>

#include "core/text.h"

namespace tago {

inline constexpr std::string_view kPaymentJournalFile = "payment-journal.txt";

struct UnknownPayment {
    QDateTime time;
    std::string operatorId;
    std::string productCode;
    std::string customer;
    Money amount = 0;
    std::string stan;    // element 11 of the request
    std::string rrn;     // element 37 of the request
    std::string reason;  // what came back instead of a reply
};

// "yyyy-MM-dd hh:mm:ss|operator|product|customer|amount|STAN|RRN|reason": "|" and control
// characters inside a value become blanks.
std::string JournalLine(const UnknownPayment& payment);
std::optional<UnknownPayment> ParseJournalLine(std::string_view line);

// Appends one line to the journal in the folder (created when missing) and syncs it to the
// disk. False when it could not be written (the caller logs it; the operator is told anyway).
bool AppendToJournal(const std::string& folder, const UnknownPayment& payment);

// Every line of a journal file; nothing when the file cannot be read.
std::optional<std::vector<std::string>> ReadJournal(const std::string& path);

}  // namespace tago
