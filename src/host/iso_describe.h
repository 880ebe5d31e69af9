// Readable dumps of a message for support staff and logs; secrets never appear in them.
#pragma once

#include <string>

#include "host/iso8583.h"

namespace tago {

// Passwords, password digests, signatures, fingerprints and tokens: the session token (61),
// the daily token (45), PIN data (52), signature (55), fingerprint (56), and the request data
// (48) of the administrative codes that carry a password or its digest.
bool IsSecretElement(const TIso8583& message, int element);
// The value, or "[masked N]" (N its length) for a secret element.
std::string ShownValue(const TIso8583& message, int element);
// One "N=value" line per present element in ascending order, 0 and 1 first; with names,
// "N name: value" and secrets masked. Lines end in "\n".
std::string DescribeMessage(const TIso8583& message, bool withNames);
// A short one-line summary for exchange logs: MTI, 3, 39, 70, 48 (masked where secret).
std::string SummaryLine(const TIso8583& message);

}  // namespace tago
