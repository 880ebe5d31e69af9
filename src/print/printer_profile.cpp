#include "print/printer_profile.h"

#include <QDir>

#include "core/site_profile.h"
#include "print/raw_sinks.h"

namespace tago {
namespace {

bool IsUpperLetters(const std::string& text, size_t length) {
    if (text.size() != length) return false;
    for (char c : text)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

std::string Resolve(const std::string& folder, const std::string& workingFolder) {
    if (folder.empty()) return {};
    return QDir::cleanPath(QDir(QString::fromStdString(workingFolder))
                               .absoluteFilePath(QString::fromStdString(folder)))
        .toStdString();
}

}  // namespace

std::optional<PrinterProfile> ReadPrinterProfile(const SiteProfile& site,
                                                 const std::string& workingFolder,
                                                 std::string* error) {
    PrinterProfile profile;
    profile.rawFolder = Resolve(site.Value("printer", "raw_folder"), workingFolder);
    profile.rawQueue = site.Value("printer", "raw_queue");
    profile.inkFolder = Resolve(site.Value("printer", "ink_folder"), workingFolder);
    profile.checkPrefix = site.Value("receipt", "check_prefix");
    profile.checkSuffix = site.Value("receipt", "check_suffix");
    if (!IsUpperLetters(profile.checkPrefix, 2)) {
        *error = "[receipt] check_prefix must be two upper-case letters";
        return std::nullopt;
    }
    if (!IsUpperLetters(profile.checkSuffix, 4)) {
        *error = "[receipt] check_suffix must be four upper-case letters";
        return std::nullopt;
    }
    return profile;
}

std::unique_ptr<RawPrintSink> MakeRawPrintSink(const PrinterProfile& profile) {
    if (!profile.rawFolder.empty()) return std::make_unique<FolderRawPrintSink>(profile.rawFolder);
    return std::make_unique<CupsRawPrintSink>();
}

}  // namespace tago
