/*
 * Turns the host's status strings into what the console shows: block texts and flags, the deposit
 * deadline, the status line, the cut-off rule and the server order of a connection. It also names
 * the cached pictures and clears old ones, together with old log month folders. Each function
 * stands alone and keeps no state. The two clean-up functions touch only the folder they are
 * given, skip anything reached through a symbolic link, and report each file they cannot remove to
 * the given log instead of stopping.
 */
#include "console/console_rules.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/activity_log.h"
#include "core/digest.h"
#include "core/operator_messages.h"
#include "core/text.h"

namespace tago {

// Only "1" and "2" count as a block. "0" clears the texts and enables the transaction menus.
// Anything else, the empty string included, is treated as a lock and also stops the refresh.
BlockStatusCheck CheckBlockStatus(std::string_view blockStatus) {
    BlockStatusCheck out;
    if (blockStatus == "1" || blockStatus == "2") {
        out.blockText = std::string(kBlockedText);
        out.blockedByStatus = true;
    } else if (blockStatus == "0") {
        out.clearTexts = true;
        out.transactionMenusEnabled = true;
    } else {
        out.blockText = std::string(kLockedText);
        out.blockedByStatus = true;
        out.stopRefresh = true;
    }
    return out;
}

// For "1|15" the check is on and the interval is 15. For "0|abc" or "1|" the check is off or on
// and the interval stays empty. A lone "1" with no separator gives no interval.
BlockInfoParts ReadBlockInfo(std::string_view blockInfo) {
    BlockInfoParts out;
    const TExplodeArray pieces = Explode("|", blockInfo);
    out.depositCheckOn = pieces[0] == "1";
    if (pieces.size() > 1) {
        const std::string minutes = Trim(pieces[1]);
        // A whole number, not too long to count in milliseconds.
        if (!minutes.empty() && minutes.size() <= 6 && IsAllDigits(minutes))
            out.intervalMinutes = std::stoi(minutes);
    }
    return out;
}

std::string ShortfallText(std::string_view version, std::string_view shortfall) {
    // The version is read as a number, and from 10253 upwards the shortfall is shown grouped in
    // thousands after "Rp". Below that, the shortfall is appended as it came.
    if (ParseRupiah(version) >= 10253)
        return "Menu Transaksi akan Aktif,\r\nsetelah membuka kunci,\r\ndi menu Utility ->\r\n"
               "Laporan Setoran.\r\nKekurangan Rp" +
               GroupThousands(shortfall);
    return " Menu Transaksi akan Aktif,\r\n setelah anda mencetak\r\n bukti setor." +
           std::string(shortfall);
}

std::string ExpiredPasswordText(std::string_view userId) {
    return std::string(" * PASSWORD USER :\r\n   \"") + std::string(userId) + "\" -> EXPIRED !!!" +
           "\r\r\n" + " * SETING PASSWORD :" + "\r\n" + "   Utility - Seting Keamanan";
}

QDate ReadDepositDeadline(std::string_view deadline) {
    std::string text = Trim(deadline);
    // Only a text without '/' is rewritten, read as ddmmyy: "170524" becomes "2024/05/17". Copy
    // takes a position and a length, so positions 5, 3 and 1 pick the year, month and day.
    if (text.find('/') == std::string::npos)
        text = "20" + Copy(text, 5, 2) + "/" + Copy(text, 3, 2) + "/" + Copy(text, 1, 2);
    const QString q = QString::fromLatin1(text.data(), static_cast<int>(text.size()));
    QDate date = QDate::fromString(q, "yyyy/MM/dd");
    // The second pattern accepts unpadded parts such as "2024/5/7".
    if (!date.isValid()) date = QDate::fromString(q, "yyyy/M/d");
    return date;
}

std::string StatusLineText(const QDateTime& now, std::string_view userId, std::string_view idPP,
                           std::string_view terminalId, std::string_view ppName,
                           std::string_view hostLabel) {
    const std::string when = now.toString("dd-MM-yyyy (hh:mm:ss)").toStdString();
    // Only the first character of the host label is kept, and the whole line is upper-cased, the
    // user and payment point names included.
    return UpperCase("Tgl :" + when + " | Petugas: " + std::string(userId) + " | PP : [ " +
                     std::string(idPP) + "-LOKET : " + std::string(terminalId) + " ] " +
                     std::string(ppName) + " [ " + std::string(hostLabel.substr(0, 1)) + " ]");
}

bool CutoffApplies(std::string_view caId, bool ppKind2) {
    // The three partner ids are subject to the cut-off only when the point is not of kind 2.
    return !ppKind2 && (caId == "RNO" || caId == "QAL" || caId == "QFT");
}

int TimeOfDayNumber(const QTime& time) {
    // 10:30:45 gives 103045, so two times of day compare in clock order as plain integers.
    return time.hour() * 10000 + time.minute() * 100 + time.second();
}

std::string ServerOrderOfConnection(int link) {
    // Link 2 gives "23014" and link 4 gives "40123". Link 1 and every value outside 2 to 4 fall to
    // "01234".
    switch (link) {
        case 2:
            return "23014";
        case 3:
            return "30124";
        case 4:
            return "40123";
        default:
            return "01234";
    }
}

std::string AdvertisementFileName(int kind, std::string_view address) {
    // Kind 1 with any address gives "1" followed by 32 hex digits and ".jpg". That is the shape
    // CleanUpPictures removes.
    return std::to_string(kind) + Md5HexUpper(address) + ".jpg";
}

std::string NoticeFileName(std::string_view notice) {
    // The name lives under banner/, so CleanUpPictures never sees it, because that function lists
    // only the top of the program folder.
    return "banner/3" + Md5HexUpper(notice) + ".jpg";
}

namespace {

// lstat: true for a symbolic link (or anything that cannot be looked at).
bool IsLinkOrUnknown(const QString& path) {
    struct stat info {};
    // If lstat fails, the entry is reported as a link, so a caller that skips links also skips
    // what it cannot inspect.
    if (lstat(QFile::encodeName(path).constData(), &info) != 0) return true;
    return S_ISLNK(info.st_mode);
}

bool IsDirectoryNoLink(const QString& path) {
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Removes a folder and everything in it without following links: a link inside is removed
// as a link, never its target.
bool RemoveTree(const QString& path) {
    // Failures do not stop the walk. The recursive call sits before "&& ok" so it still runs after
    // an earlier failure, and the tree is emptied as far as possible.
    QDir dir(path);
    bool ok = true;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        const QString child = path + "/" + name;
        if (IsDirectoryNoLink(child))
            ok = RemoveTree(child) && ok;
        else
            ok = QFile::remove(child) && ok;
    }
    // The folder itself is removed last and only succeeds once it is empty, so any entry left
    // behind makes the result false.
    return QDir().rmdir(path) && ok;
}

}  // namespace

int CleanUpPictures(const std::string& programFolder, std::string_view keep1,
                    std::string_view keep2, const ActivityLog& log) {
    // The optional leading 1 or 2 covers advertisement pictures. Bare 32-hex names, such as the
    // deposit picture, match as well.
    static const QRegularExpression ownPicture("^[12]?[0-9A-F]{32}\\.jpg$");
    const QString folder = QString::fromStdString(programFolder);
    int removed = 0;
    // QDir::Files also lists links to files, which is why each path is checked with lstat below.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const std::string plain = name.toStdString();
        if (plain == keep1 || plain == keep2) continue;
        if (!ownPicture.match(name).hasMatch()) continue;
        // The name is appended directly, so programFolder is expected to end with a separator.
        const QString path = folder + name;
        // Links are skipped so that removing a name never deletes or alters a file outside the
        // folder.
        if (IsLinkOrUnknown(path)) continue;
        if (QFile::remove(path))
            ++removed;
        else
            log.WriteActivityLog("E52632574IMG : " + plain + " tidak dapat dihapus");
    }
    return removed;
}

int CleanUpLogFolders(const std::string& programFolder, const QDate& today,
                      const ActivityLog& log) {
    static const QRegularExpression monthFolder("^[0-9]{6}$");
    const QString root = QString::fromStdString(programFolder) + "logging";
    if (!IsDirectoryNoLink(root)) return 0;
    // On 10 March 2024 the kept folders are "202403" and "202402". In January, addMonths(-1)
    // yields December of the year before, for example "202312".
    const QString current = today.toString("yyyyMM");
    const QString previous = today.addMonths(-1).toString("yyyyMM");
    int removed = 0;
    const QStringList names =
        QDir(root).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        // Names that are not exactly six digits are ignored, so foreign folders under logging
        // survive.
        if (name == current || name == previous || !monthFolder.match(name).hasMatch()) continue;
        const QString path = root + "/" + name;
        if (!IsDirectoryNoLink(path)) continue;  // a link to a folder is not ours to empty
        // One folder that fails is logged and counted out, and the other month folders are still
        // attempted.
        if (RemoveTree(path))
            ++removed;
        else
            log.WriteDebugLog("E52632574FLD : " + name.toStdString() + " tidak dapat dihapus");
    }
    return removed;
}

}  // namespace tago
