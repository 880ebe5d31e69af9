// The software update: choose a reachable update server, read its "cvs.ini", download a newer
// build with progress, check its signature, keep the running executable as a dated backup and
// start the new one. The window (ui/) only shows what this reports.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/update/release_info.h"
#include "core/update/update_settings.h"

namespace tago {

class ActivityLog;
class Clock;
class OperatorUi;
class Platform;

struct UpdateLogin {
    std::string host;
    std::string port;
    std::string user;
    std::string password;
    std::string folder;  // "/name/"
};

// Bytes so far and the expected total (0 when unknown); called on the user-interface thread.
using UpdateProgressFn = std::function<void(std::int64_t done, std::int64_t total)>;

// The update server's file service (FTP in production).
class UpdateTransport {
  public:
    virtual ~UpdateTransport() = default;
    // Logs in and changes to the folder; false with the reason in *error.
    virtual bool Connect(const UpdateLogin& login, std::string* error) = 0;
    // Downloads a file of the folder into localPath, replacing it.
    virtual bool Download(const std::string& name, const std::string& localPath,
                          const UpdateProgressFn& progress, std::string* error) = 0;
    virtual void Disconnect() = 0;
};

// The figures of the progress group.
struct TransferFigures {
    std::int64_t maximum = 0;  // gauge
    std::int64_t position = 0;
    std::string fileSize = "0 KB";
    std::string byteReceived = "0 KB";
    std::string averageSpeed = "0 KB/s";
    std::string timeLeft = "00:00:00";
    std::string timeElapsed = "00:00:00";
};
TransferFigures ComputeTransferFigures(std::int64_t done, std::int64_t size,
                                       std::int64_t elapsedMs);
// "HH:NN:SS" of whole seconds.
std::string FormatDuration(std::int64_t seconds);

// What the window shows; every method does nothing by default.
class UpdateView {
  public:
    virtual ~UpdateView() = default;
    virtual void ShowProgressText(const std::string& text) { (void)text; }
    virtual void ShowTargetFile(const std::string& path) { (void)path; }
    virtual void ShowTransfer(const TransferFigures& figures) { (void)figures; }
    virtual void SetButtonsEnabled(bool enabled) { (void)enabled; }
};

struct UpdaterServices {
    UpdateSettings settings;
    UpdateTransport& transport;
    // The channel's reachability probe: true when host answers on port.
    std::function<bool(const std::string& host, const std::string& port)> probeHost;
    OperatorUi& ui;
    const ActivityLog& log;
    Platform& platform;  // ProgramFileName, StartProgram
    const Clock& clock;
    std::string workingFolder;   // "cvs.ini" and the download go to its "temp/" (or to it)
    std::string runningVersion;  // ProgramVersion()
    // The running program belongs to the package manager: a verified download is kept in the
    // working folder for the technician instead of replacing it.
    bool installedByPackage = false;
};

enum class UpdateOutcome {
    NoUpdate,   // nothing newer published
    Failed,     // server, "cvs.ini" or download failed; the operator has been told
    Refused,    // unsigned or badly signed build, or a folder that cannot be written
    Aborted,    // Abort after a failed download: the updater closes
    Ignored,    // Ignore after a failed download
    Installed,  // the new build is in place and has been started
    Kept,       // installed by a package: the verified build waits in the working folder
};

class SoftwareUpdater {
  public:
    explicit SoftwareUpdater(UpdaterServices services, UpdateView* view = nullptr);

    enum class Check { Available, None, Failed };
    enum class Fetch { Done, Failed, Refused };

    bool ConnectUpdateServer();
    Check CheckForUpdate();
    Fetch DownloadUpdate();
    // "&Update Now ..": check, download (asking Abort/Retry/Ignore after a failure), install.
    UpdateOutcome UpdateNow();

    // Keeps the running executable under its dated name and puts the downloaded build in its
    // place; false (and the running executable untouched) on any failure.
    bool Install(const std::string& downloaded);

    // Where "cvs.ini" and the download go: "temp/" under the working folder, made when missing;
    // the working folder itself when "temp/" cannot be made or written; empty when neither
    // takes a file.
    std::string LocalFolder();
    // The local folder + the executable's file name ("<name>.download" when the local folder is
    // the program's own, so the running program is never overwritten).
    std::string DownloadedFile();
    std::string BackupName() const;  // "yymmdd_hhnn_v.<version>_<name>"
    // Where a verified build waits for the technician: "updates/" under the working folder.
    std::string KeptFolder() const;

  private:
    void Progress(const std::string& text);
    void Tell(const char* code, const std::string& text);
    void TellNotWritable(const std::string& folder);
    bool DownloadWithProgress(const std::string& name, const std::string& localPath,
                              std::string* error);
    bool KeepForTechnician(const std::string& downloaded);

    UpdaterServices s_;
    UpdateView* view_;
    UpdateView noView_;
    std::string chosenHost_;
    std::string localFolder_;
    ReleaseInfo release_;  // of the last download
};

}  // namespace tago
