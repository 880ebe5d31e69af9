// tago-tool: support commands. Each group gets its arguments after its own name.
#pragma once

#include <string>
#include <vector>

#include "core/site_profile.h"

namespace tago::tool {

using Args = std::vector<std::string>;

// Every command returns the process exit code: 0 done, 1 bad input, 2 bad usage.
int ConfigCommand(const SiteProfile& site, const Args& args);
int LogCommand(const SiteProfile& site, const Args& args);
int IsoCommand(const SiteProfile& site, const Args& args);
int JournalCommand(const Args& args);
void JournalHelp();
int ReceiptCommand(const SiteProfile& site, const Args& args);
void ReceiptHelp();

// The settings a user may set, "ID-PP, CONFIG-LINK, ...".
std::string ConfigKeyList();

int Fail(const std::string& message);   // prints "tago-tool: message", returns 1
int Usage(const std::string& message);  // prints the usage line, returns 2

}  // namespace tago::tool
