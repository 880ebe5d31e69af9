/*
 * Wraps two platform calls in checks and logs the reason for each refusal. SetLocalClock checks
 * each time component, then that they form a real date and time, then the site's clock switch, and
 * only then asks the platform. ShellOpen passes the platform only addresses that IsWebAddress
 * accepts, re-encoded in full.
 */
#include "core/system_helpers.h"

#include "core/text.h"

#include <string>

#include <QDateTime>
#include <QUrl>

#include "core/activity_log.h"
#include "core/site_profile.h"
#include "platform/platform.h"

namespace tago {

bool SetLocalClock(Platform& platform, const SiteProfile& site, const ActivityLog& log, int year,
                   int month, int day, int hour, int minute, int second, int millisecond) {
    // Each component is range-checked before the Qt date and time are built.
    for (int component : {year, month, day, hour, minute, second, millisecond}) {
        if (component < 0 || component >= 65536) {
            log.WriteActivityLog("[JAM] jam komputer tidak diubah: nilai di luar jangkauan");
            return false;
        }
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, millisecond);
    const QDateTime when(date, time);
    // Qt rejects dates and times that don't exist, such as day 31 in April or hour 24.
    if (!date.isValid() || !time.isValid() || !when.isValid()) {
        log.WriteActivityLog("[JAM] jam komputer tidak diubah: tanggal/jam tidak valid");
        return false;
    }
    // The switch is checked after validation, so bad input is logged as bad even when the switch
    // is off.
    if (!site.SetsMachineClock()) {
        log.WriteActivityLog("[JAM] jam komputer tidak diubah: dimatikan di profil situs");
        return false;
    }
    if (!platform.SetLocalClock(when)) {
        log.WriteActivityLog("[JAM] jam komputer tidak diubah: tidak ada hak akses");
        return false;
    }
    return true;
}

bool IsWebAddress(std::string_view address) {
    const QUrl url(ToQString(Trim(address)), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

bool ShellOpen(Platform& platform, const ActivityLog& log, std::string_view address) {
    if (!IsWebAddress(address)) {
        // The address itself stays out of the log: it may carry a token.
        log.WriteActivityLog("[WEB] alamat tidak dibuka: bukan alamat web http/https");
        return false;
    }
    // The address is parsed again the same way, and FullyEncoded percent-encodes characters such
    // as spaces before the address reaches the platform.
    const QUrl url(ToQString(Trim(address)), QUrl::StrictMode);
    if (!platform.ShellOpen(url.toString(QUrl::FullyEncoded).toStdString())) {
        log.WriteActivityLog("[WEB] alamat tidak dapat dibuka");
        return false;
    }
    return true;
}

}  // namespace tago
