// The console's status rules that need no window: block texts, the deposit deadline, the
// payment cut-off, the status line, the connection choice and the clean-up of cached files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QDate>
#include <QDateTime>

namespace tago {

class ActivityLog;

// The block check of the payment point's status ("blok_pp").
struct BlockStatusCheck {
    bool clearTexts = false;  // "Ket" and "KetBlok" are emptied
    std::string blockText;    // otherwise "KetBlok" reads this
    bool blockedByStatus = false;
    bool transactionMenusEnabled = false;
    bool stopRefresh = false;  // an unknown status: the refresh goes no further
};
BlockStatusCheck CheckBlockStatus(std::string_view blockStatus);

// A setting chosen on the console that the settings file did not take (a full or read-only disk).
inline constexpr std::string_view kSettingNotSavedText =
    "PENGATURAN TIDAK DAPAT DISIMPAN KE FILE SETTING (apps.cfg).\r"
    "PILIHAN INI HANYA BERLAKU SAMPAI PROGRAM DITUTUP.\r\r"
    "PERIKSA ISI DISK DAN IZIN MENULIS FOLDER PROGRAM, LALU PILIH LAGI.";
inline constexpr std::string_view kBlockedText =
    " Loket sedang DIBLOKIR !!\r\n Silahkan menyelesaikan\r\n kekurangan setor PP anda.";
inline constexpr std::string_view kLockedText =
    " Loket TERKUNCI, karena\r\n gagal proses info server.\r\n [Hubungi petugas ]";
inline constexpr std::string_view kBlockInfoMissingText =
    "\r\nGagal mendapatkan info Blokir PP dari server\r\nSilahkan login ulang atau hubungi "
    "petugas .";

// BlockInfo "check|minutes": whether the deposit check is made, and the information timer's
// interval when piece 1 is a whole number.
struct BlockInfoParts {
    bool depositCheckOn = false;
    std::optional<int> intervalMinutes;
};
BlockInfoParts ReadBlockInfo(std::string_view blockInfo);

// The block text of a deposit shortfall for the partners that hold transactions back.
std::string ShortfallText(std::string_view version, std::string_view shortfall);
// The reminder of an expired password.
std::string ExpiredPasswordText(std::string_view userId);

// The deposit deadline as "yyyy/mm/dd": a six-digit "ddmmyy" is rewritten first. Invalid date
// when the text names no date.
QDate ReadDepositDeadline(std::string_view deadline);

// "Tgl :... | Petugas: ... | PP : [ ... ] ... [ ... ]" in upper case.
std::string StatusLineText(const QDateTime& now, std::string_view userId, std::string_view idPP,
                           std::string_view terminalId, std::string_view ppName,
                           std::string_view hostLabel);

// Whether the partner closes payments at the daily cut-off.
bool CutoffApplies(std::string_view caId, bool ppKind2);
// hhnnss of a time of day.
int TimeOfDayNumber(const QTime& time);

// The server order of a connection choice 1 to 4.
std::string ServerOrderOfConnection(int link);

// The cached advertisement picture of a kind (1 or 2) for an address.
std::string AdvertisementFileName(int kind, std::string_view address);
// The cached notice picture, relative to the working folder.
std::string NoticeFileName(std::string_view notice);

// Removes the client's own cached pictures from the working folder ("1"/"2" + 32 hex digits +
// ".jpg", or 32 hex digits + ".jpg"), except the two in use; symbolic links are left alone.
// Returns the number removed.
int CleanUpPictures(const std::string& programFolder, std::string_view keep1,
                    std::string_view keep2, const ActivityLog& log);
// Removes the month folders ("yyyyMM") under logging/ other than this and last month, with
// their contents; follows no symbolic link. Returns the number of folders removed.
int CleanUpLogFolders(const std::string& programFolder, const QDate& today, const ActivityLog& log);

}  // namespace tago
