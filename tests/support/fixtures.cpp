/*
 * Locates files under the source tree named by TAGO_SOURCE_DIR, loads the demo site profile once,
 * and reads or writes whole files as raw bytes.
 */
#include "support/fixtures.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tago::test {

std::string SourcePath(const std::string& relative) {
    return std::string(TAGO_SOURCE_DIR) + "/" + relative;
}

const SiteProfile& DemoSite() {
    // The profile loads on the first call only; a failed load throws with Load's message instead
    // of returning an empty profile.
    static const SiteProfile site = [] {
        std::string error;
        auto loaded = SiteProfile::Load(SourcePath("sim/data/site.ini"), &error);
        if (!loaded) throw std::runtime_error(error);
        return *loaded;
    }();
    return site;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace tago::test
