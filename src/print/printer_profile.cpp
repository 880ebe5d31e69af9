/*
 * Builds a PrinterProfile from the site profile's [printer] and [receipt] values and chooses the
 * raw sink from it. Folders are resolved against the working folder, and only the receipt check
 * texts can make reading fail.
 */
#include "print/printer_profile.h"

#include <QDir>

#include "core/site_profile.h"
#include "print/raw_sinks.h"
#include "print/receipt_composer.h"

namespace tago {
namespace {

// An empty value stays empty, meaning unset. A relative "spool" under "/opt/tago" becomes
// "/opt/tago/spool", an absolute path is kept, and cleanPath folds "." and "..".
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
    ReceiptStamp checks;
    if (!ReadReceiptCheckTexts(site, checks, error)) return std::nullopt;
    profile.checkPrefix = checks.checkPrefix;
    profile.checkSuffix = checks.checkSuffix;
    return profile;
}

std::unique_ptr<RawPrintSink> MakeRawPrintSink(const PrinterProfile& profile) {
    // A folder wins over CUPS; rawQueue plays no part in this choice.
    if (!profile.rawFolder.empty()) return std::make_unique<FolderRawPrintSink>(profile.rawFolder);
    return std::make_unique<CupsRawPrintSink>();
}

}  // namespace tago
