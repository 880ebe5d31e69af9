// The working folder's check before money moves: a payment whose receipt, journal entry and log
// lines cannot be written is not sent.
#pragma once

#include <string_view>

#include "paykit/product_reply.h"

namespace tago {

class AppContext;

// True when the working folder takes a write and has room; otherwise the operator is told
// (area ":W-TR", 100: which folder, what is wrong, what to do) and false.
bool WorkingFolderReady(AppContext& ctx, std::string_view area = kProductArea);

}  // namespace tago
