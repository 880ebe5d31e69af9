// Shared fixtures: the demo site profile and paths of the source tree.
#pragma once

#include <string>

#include "core/site_profile.h"

namespace tago::test {

// The committed demo profile (sim/data/site.ini).
const SiteProfile& DemoSite();
std::string SourcePath(const std::string& relative);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace tago::test
