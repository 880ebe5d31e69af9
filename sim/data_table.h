// The demo host's data files: readable "|"-separated tables.
#pragma once

#include <fstream>
#include <string>

#include "core/text.h"

namespace tago::sim {

// Reads a "|"-separated file: blank lines and lines starting with ";" or "#" are comments.
// row(fields, &why) takes one line's trimmed fields; false (with or without a reason) refuses
// the file at that line. Lines need at least minFields fields, and at most maxFields.
template <typename Row>
bool ReadTableOf(const std::string& path, std::size_t minFields, std::size_t maxFields,
                 std::string* error, Row row) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "\"" + path + "\" not readable";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        TExplodeArray parts = Explode("|", line);
        for (std::string& p : parts)
            p = Trim(p);
        std::string why;
        if (parts.size() < minFields || parts.size() > maxFields)
            why = "expected " + std::to_string(minFields) + " fields";
        else if (!row(parts, &why) && why.empty())
            why = "malformed";
        if (!why.empty()) {
            *error = path + " line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    return true;
}

// Every line holds exactly this many fields.
template <typename Row>
bool ReadTable(const std::string& path, std::size_t fields, std::string* error, Row row) {
    return ReadTableOf(path, fields, fields, error, row);
}

// Every line holds at least this many fields.
template <typename Row>
bool ReadTableAtLeast(const std::string& path, std::size_t fields, std::string* error, Row row) {
    return ReadTableOf(path, fields, static_cast<std::size_t>(-1), error, row);
}

// A whole-rupiah amount of a data file: digits only (a leading "-" where signedAllowed), at most
// fifteen of them.
inline bool ReadMoney(const std::string& text, bool signedAllowed, Money* out) {
    std::string_view digits = text;
    if (signedAllowed && !digits.empty() && digits[0] == '-') digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 15 || !IsAllDigits(digits)) return false;
    *out = ParseRupiah(text);
    return true;
}

}  // namespace tago::sim
