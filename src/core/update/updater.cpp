/*
 * Runs one software update: it picks and connects an update host, fetches cvs.ini and compares its
 * version with the running one. If the release is newer, it downloads the build and its .sig,
 * verifies the Ed25519 signature, then either swaps the program file in place and starts it, or,
 * for a packaged install, moves both files to an updates folder. UpdateNow is the driver, and
 * CheckForUpdate must run before DownloadUpdate, because the latter rereads the cvs.ini the former
 * left in the local folder. State shared across the steps: the cached local folder, the chosen
 * host, and the release stored by DownloadUpdate for KeepForTechnician. Progress goes to the view
 * and the program log; operator messages go through the UI service.
 */
#include "core/update/updater.h"

#include <cmath>
#include <cstdio>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "core/activity_log.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tago {
namespace {

constexpr const char* kInfoCode = "F28:I-TR";
constexpr const char* kWarningCode = "F28:W-TR";
constexpr const char* kCvsIni = "cvs.ini";

QString Q(const std::string& path) {
    return QString::fromLocal8Bit(path.c_str());
}

// Example: 1.5 with " KB" gives "1.50 KB".
std::string Fixed2(double value, const char* suffix) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%s", value, suffix);
    return text;
}

std::string ReadWhole(const std::string& path, bool* ok) {
    QFile file(Q(path));
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok) return {};
    const QByteArray bytes = file.readAll();
    *ok = file.error() == QFileDevice::NoError;
    return bytes.toStdString();
}

// A folder is writable when a file can be made in it; permissions alone do not tell (root
// writes anywhere, read-only mounts refuse everyone).
bool CanWriteIn(const std::string& folder) {
    QTemporaryFile probe(Q(folder) + "/.tago-write-check-XXXXXX");
    // The probe file is created and, by QTemporaryFile's default, removed when probe goes out of
    // scope.
    return probe.open();
}

bool IsPlainName(const std::string& name) {
    // Rejects empty names, "..", either slash and control characters, so a name from cvs.ini
    // cannot point outside the local folder.
    if (name.empty() || name.find("..") != std::string::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

}  // namespace

std::string FormatDuration(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    // Example: 3725 seconds gives "01:02:05"; a negative input shows "00:00:00".
    return ZeroLeftPad(std::to_string(seconds / 3600), 2) + ":" +
           ZeroLeftPad(std::to_string(seconds / 60 % 60), 2) + ":" +
           ZeroLeftPad(std::to_string(seconds % 60), 2);
}

TransferFigures ComputeTransferFigures(std::int64_t done, std::int64_t size,
                                       std::int64_t elapsedMs) {
    TransferFigures f;
    f.maximum = size;
    f.position = done;
    const double seconds = static_cast<double>(elapsedMs) / 1000.0;
    // Example: 512000 of 1024000 bytes after 2000 ms gives 250 KB/s, 500 KB left, a time left of
    // "00:00:02" and a received text of "500.00 KB (50% )".
    const double speed = seconds > 0 ? static_cast<double>(done) / 1024.0 / seconds : 0.0;
    const double remainingKb = size > done ? static_cast<double>(size - done) / 1024.0 : 0.0;
    const int percent = size > 0 ? static_cast<int>(done * 100 / size) : 0;
    f.fileSize = Fixed2(static_cast<double>(size) / 1024.0, " KB");
    f.byteReceived =
        Fixed2(static_cast<double>(done) / 1024.0, " KB ") + "(" + std::to_string(percent) + "% )";
    f.averageSpeed = Fixed2(speed, " KB/s");
    f.timeLeft =
        speed > 0 ? FormatDuration(static_cast<std::int64_t>(remainingKb / speed)) : "00:00:00";
    f.timeElapsed = FormatDuration(elapsedMs / 1000);
    return f;
}

SoftwareUpdater::SoftwareUpdater(UpdaterServices services, UpdateView* view)
    : s_(std::move(services)), view_(view != nullptr ? view : &noView_) {}

void SoftwareUpdater::Progress(const std::string& text) {
    view_->ShowProgressText(text);
    s_.log.WriteProgramLog(text);
}

void SoftwareUpdater::Tell(const char* code, const std::string& text) {
    ShowOperatorMessage(s_.ui, code, 100, text);
}

std::string SoftwareUpdater::LocalFolder() {
    // Only a non-empty result is cached, so after a failure each call tries both folders again.
    if (!localFolder_.empty()) return localFolder_;
    const std::string current = ProgramFolderOf(s_.workingFolder);
    const std::string temp = current + "temp/";
    QDir().mkpath(Q(temp));
    if (CanWriteIn(temp)) {
        localFolder_ = temp;
    } else if (CanWriteIn(current)) {
        // Falls back to the program folder itself when temp/ cannot be made or written; if neither
        // works, the result is empty and callers report the folder as not writable.
        Progress("temp: " + temp + " tidak dapat dibuat, memakai " + current);
        localFolder_ = current;
    }
    return localFolder_;
}

std::string SoftwareUpdater::DownloadedFile() {
    const QFileInfo program(Q(s_.platform.ProgramFileName()));
    const std::string folder = LocalFolder();
    std::string name = program.fileName().toStdString();
    // When the download folder is the program's own folder, the ".download" suffix keeps the
    // download from landing on the running program file; canonical paths make links and relative
    // forms compare equal.
    if (QFileInfo(Q(folder)).canonicalFilePath() ==
        QFileInfo(program.absolutePath()).canonicalFilePath())
        name += ".download";
    return folder + name;
}

std::string SoftwareUpdater::BackupName() const {
    // Gives "<yyMMdd_hhmm>_v.<running version>_<program file name>", so two backups in the same
    // minute collide, which Install resolves.
    return s_.clock.Now().toString("yyMMdd_hhmm").toStdString() + "_v." + s_.runningVersion + "_" +
           QFileInfo(Q(s_.platform.ProgramFileName())).fileName().toStdString();
}

void SoftwareUpdater::TellNotWritable(const std::string& folder) {
    Tell(kWarningCode, "Folder " + folder +
                           " tidak dapat ditulis.\r\nUpdate Aplikasi dibatalkan, aplikasi tetap "
                           "versi " +
                           s_.runningVersion + " !");
}

bool SoftwareUpdater::ConnectUpdateServer() {
    Progress("cecking version ..");
    const std::vector<std::string>& hosts = s_.settings.hosts;
    chosenHost_.clear();
    for (const std::string& host : hosts) {
        // Hosts are probed in settings order and the first that answers is taken; without a probe
        // function none is ever chosen here.
        if (s_.probeHost && s_.probeHost(host, s_.settings.port)) {
            chosenHost_ = host;
            break;
        }
    }
    // If no host answered, the first one is still tried, so the connect error can be reported.
    if (chosenHost_.empty() && !hosts.empty()) chosenHost_ = hosts.front();

    // Any earlier session is dropped first, since CheckForUpdate and DownloadUpdate each connect
    // again.
    s_.transport.Disconnect();
    Progress("FTP: Connecting to " + chosenHost_ + ".");
    std::string error;
    const UpdateLogin login{chosenHost_, s_.settings.port, s_.settings.user, s_.settings.password,
                            s_.settings.folder};
    // Empty settings hosts leave chosenHost_ empty and fail here without calling Connect, so error
    // stays empty.
    if (chosenHost_.empty() || !s_.transport.Connect(login, &error)) {
        Progress("FTP: " + error);
        Tell(kWarningCode, "Gagal melakukan koneksi ke Server, Proses di batalkan !");
        return false;
    }
    Progress("FTP: Connected.");
    return true;
}

bool SoftwareUpdater::DownloadWithProgress(const std::string& name, const std::string& localPath,
                                           std::string* error) {
    QElapsedTimer elapsed;
    elapsed.start();
    // Buttons are not enabled again here; UpdateNow does that once the whole run ends.
    view_->SetButtonsEnabled(false);
    view_->ShowTransfer(TransferFigures{});
    const bool ok = s_.transport.Download(
        name, localPath,
        [this, &elapsed](std::int64_t done, std::int64_t total) {
            // The timer started above, so the speed and elapsed time cover this one file, not the
            // whole update.
            view_->ShowTransfer(ComputeTransferFigures(done, total, elapsed.elapsed()));
        },
        error);
    if (ok) Progress("FTP: Transfer complete.");
    TransferFigures idle;
    view_->ShowTransfer(idle);
    return ok;
}

SoftwareUpdater::Check SoftwareUpdater::CheckForUpdate() {
    if (!ConnectUpdateServer()) return Check::Failed;
    const std::string folder = LocalFolder();
    if (folder.empty()) {
        TellNotWritable(ProgramFolderOf(s_.workingFolder));
        return Check::Failed;
    }
    const std::string local = folder + kCvsIni;
    // The old copy is deleted before downloading, so a stale cvs.ini is never read as the current
    // one, here or later in DownloadUpdate.
    if (QFileInfo::exists(Q(local)) && !QFile::remove(Q(local)))
        s_.log.WriteProgramLog("try DELETE : " + local);

    std::string error;
    bool read = false;
    std::string text;
    if (DownloadWithProgress(kCvsIni, local, &error)) text = ReadWhole(local, &read);
    if (!read) {
        Progress("TRY GET FILE : " + std::string(kCvsIni) + "\r\n" + error);
        Tell(kWarningCode,
             "Gagal Mendapatkan Info Control Versioning Server(CSV), Proses dibatalkan !");
        return Check::Failed;
    }
    const ReleaseInfo release = ParseCvsIni(text);
    if (release.version == "0.0.0.0") return Check::None;
    const std::optional<int> order = CompareVersions(release.version, s_.runningVersion);
    if (!order) {
        s_.log.WriteProgramLog("cvs.ini: version \"" + release.version + "\" is not a version");
        return Check::None;
    }
    // Equal or older server versions are not offered.
    if (*order <= 0) return Check::None;
    Tell(kInfoCode,
         ">>Informasi Release Aplikasi <<\r\n------------------------\r\nRelease Version : \r\n" +
             release.version + "\r\n" + "Release Info    : " + "\r\n" + release.info);
    return Check::Available;
}

SoftwareUpdater::Fetch SoftwareUpdater::DownloadUpdate() {
    Progress("get release version ..");
    if (!ConnectUpdateServer()) return Fetch::Failed;
    bool read = false;
    // Reads the cvs.ini that CheckForUpdate downloaded, and keeps the release so KeepForTechnician
    // can name the file.
    const ReleaseInfo release = ParseCvsIni(ReadWhole(LocalFolder() + kCvsIni, &read));
    release_ = release;
    // "nothing" is the default file value, meaning cvs.ini named no file.
    if (!read || release.file == "nothing") return Fetch::Failed;
    if (!IsPlainName(release.file)) {
        Progress("cvs.ini: refused file name \"" + release.file + "\"");
        return Fetch::Failed;
    }

    const std::string target = DownloadedFile();
    const std::string signature = target + ".sig";
    // Both leftovers of an earlier attempt are removed, so an old signature can never be paired
    // with a new build.
    for (const std::string& old : {target, signature})
        if (QFileInfo::exists(Q(old)) && !QFile::remove(Q(old)))
            s_.log.WriteProgramLog("try DELETE : " + old);
    Progress("TRY Send realease App ON: " + target);
    view_->ShowTargetFile(target);
    std::string error;
    if (!DownloadWithProgress(release.file, target, &error)) {
        Progress("TRY GET FILE : " + release.file + "\r\n" + error);
        return Fetch::Failed;
    }

    // Downloaded code runs only with the publisher's signature over its exact bytes.
    auto refuse = [&](const std::string& text) {
        QFile::remove(Q(target));
        QFile::remove(Q(signature));
        Progress(text);
        Tell(kWarningCode, text + "\r\nUpdate Aplikasi dibatalkan, aplikasi tetap versi " +
                               s_.runningVersion + " !");
        // Refused, unlike Failed, is not offered a retry by UpdateNow.
        return Fetch::Refused;
    };
    bool sigRead = false;
    std::string sigBytes;
    // The signature download gets no progress callback, so the transfer figures stay idle during
    // it.
    if (s_.transport.Download(release.file + ".sig", signature, {}, &error))
        sigBytes = ReadWhole(signature, &sigRead);
    if (!sigRead) return refuse("Tanda tangan digital file update tidak ditemukan.");
    bool fileRead = false;
    const std::string build = ReadWhole(target, &fileRead);
    if (!fileRead || !VerifyDetachedSignature(build, sigBytes, s_.settings.publicKey))
        return refuse("Tanda tangan digital file update tidak sah.");
    // The technician checks the signature again before installing a kept build.
    if (!s_.installedByPackage) QFile::remove(Q(signature));
    return Fetch::Done;
}

bool SoftwareUpdater::Install(const std::string& downloaded) {
    const std::string program = s_.platform.ProgramFileName();
    const QFileInfo info(Q(program));
    const QString folder = info.absolutePath() + "/";
    const QString name = info.fileName();
    // Staging in the program's own folder keeps the later rename on one filesystem; the leading
    // dot hides the half-copied file.
    const QString staged = folder + "." + name + ".new";
    QString backup = folder + Q(BackupName());
    // An existing backup name gets a counter, "_2", then "_3", until the name is free.
    for (int n = 2; QFileInfo::exists(backup); ++n)
        backup = folder + Q(BackupName()) + "_" + QString::number(n);

    auto fail = [&](const std::string& why) {
        QFile::remove(staged);
        Progress("install: " + why);
        Tell(kWarningCode, "Update Aplikasi gagal dipasang (" + why +
                               ").\r\nAplikasi tetap versi " + s_.runningVersion + " !");
        return false;
    };
    QFile::remove(staged);
    if (!QFile::copy(Q(downloaded), staged)) return fail("copy");
    // Keeps the old program's permissions and adds owner read, write and execute, so the new file
    // can be started.
    QFile::setPermissions(staged, QFile::permissions(Q(program)) | QFileDevice::ExeOwner |
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Order matters: the old program is moved aside first, then the staged copy takes its name; if
    // the second rename fails, the backup is renamed back.
    if (!QFile::rename(Q(program), backup)) return fail("backup");
    if (!QFile::rename(staged, Q(program))) {
        QFile::rename(backup, Q(program));
        return fail("replace");
    }
    Progress("backup: " + backup.toStdString());
    // The download is deleted only after a successful swap; on failure it stays in the local
    // folder.
    QFile::remove(Q(downloaded));
    return true;
}

std::string SoftwareUpdater::KeptFolder() const {
    return ProgramFolderOf(s_.workingFolder) + "updates/";
}

bool SoftwareUpdater::KeepForTechnician(const std::string& downloaded) {
    const std::string folder = KeptFolder();
    // The kept file takes the name given in cvs.ini and sits in updates/ under the working
    // folder's program folder.
    const std::string kept = folder + release_.file;
    auto fail = [&](const std::string& why) {
        QFile::remove(Q(downloaded));
        QFile::remove(Q(downloaded + ".sig"));
        Progress("keep: " + why);
        Tell(kWarningCode, "Update Aplikasi tidak dapat disimpan di " + folder +
                               ".\r\nAplikasi tetap versi " + s_.runningVersion + " !");
        return false;
    };
    if (!QDir().mkpath(Q(folder))) return fail("mkdir");
    // An earlier kept copy and its signature are replaced; if either cannot be removed, nothing is
    // moved.
    for (const std::string& old : {kept, kept + ".sig"})
        if (QFileInfo::exists(Q(old)) && !QFile::remove(Q(old))) return fail("remove " + old);
    // Both the build and its .sig must move; on any failure the downloaded pair is deleted.
    if (!QFile::rename(Q(downloaded), Q(kept)) ||
        !QFile::rename(Q(downloaded + ".sig"), Q(kept + ".sig")))
        return fail("rename");
    Progress("kept: " + kept);
    Tell(kInfoCode, "Update Aplikasi versi " + release_.version +
                        " sudah diunduh dan tanda tangan digitalnya sah :\r\n" + kept +
                        "\r\n\r\nAplikasi ini terpasang sebagai paket sistem, jadi tidak "
                        "mengganti dirinya sendiri.\r\nSilahkan hubungi teknisi / helpdesk "
                        "untuk memasang update ini.\r\nAplikasi tetap versi " +
                        s_.runningVersion + ".");
    return true;
}

UpdateOutcome SoftwareUpdater::UpdateNow() {
    view_->SetButtonsEnabled(false);
    UpdateOutcome outcome = UpdateOutcome::Failed;
    // The loop repeats only on Retry, which starts again from the folder check and a fresh version
    // check.
    for (;;) {
        if (LocalFolder().empty()) {
            TellNotWritable(ProgramFolderOf(s_.workingFolder));
            outcome = UpdateOutcome::Refused;
            break;
        }
        const Check check = CheckForUpdate();
        if (check != Check::Available) {
            if (check == Check::None) Tell(kInfoCode, "Informasi Update Aplikasi tidak ada .. !");
            outcome = check == Check::None ? UpdateOutcome::NoUpdate : UpdateOutcome::Failed;
            break;
        }
        const std::string program = s_.platform.ProgramFileName();
        const std::string programFolder = QFileInfo(Q(program)).absolutePath().toStdString() + "/";
        // A packaged install never writes the program folder, so only direct installs need it
        // writable.
        if (!s_.installedByPackage && !CanWriteIn(programFolder)) {
            TellNotWritable(programFolder);
            outcome = UpdateOutcome::Refused;
            break;
        }
        const Fetch fetch = DownloadUpdate();
        if (fetch == Fetch::Refused) {
            outcome = UpdateOutcome::Refused;
            break;
        }
        if (fetch == Fetch::Failed) {
            const int answer = s_.ui.AskAbortRetryIgnore(
                "Gagal Download Update Aplikasi yang terbaru...\r\nRetry -> Ulangi\r\nIgnore -> "
                "Abaikan [setting ulang koneksi]..\r\nAbort -> Tutup updater..");
            if (answer == kResultRetry) continue;
            // Any answer other than Retry or Ignore counts as Abort.
            outcome = answer == kResultIgnore ? UpdateOutcome::Ignored : UpdateOutcome::Aborted;
            break;
        }
        // The transport is closed before installing or keeping, because the Installed path returns
        // without reaching the cleanup below.
        s_.transport.Disconnect();
        if (s_.installedByPackage) {
            // A packaged file is the package manager's: it is never overwritten from here.
            outcome =
                KeepForTechnician(DownloadedFile()) ? UpdateOutcome::Kept : UpdateOutcome::Refused;
            break;
        }
        if (!Install(DownloadedFile())) {
            outcome = UpdateOutcome::Refused;
            break;
        }
        Progress("start " + program);
        s_.platform.StartProgram(program);
        // The new program has been started; the buttons stay disabled because this run is over.
        return UpdateOutcome::Installed;
    }
    // Every other outcome re-enables the buttons and closes the connection, so the window can be
    // used again.
    view_->SetButtonsEnabled(true);
    s_.transport.Disconnect();
    Progress("FTP: Disconnected.");
    return outcome;
}

}  // namespace tago
