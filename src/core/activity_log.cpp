/*
 * Builds the dated log folders and file names under the working folder and appends timestamped
 * lines to those files. ActivityLog keeps the folder, clock, scramble key and program name. Every
 * write works out its directory and file name again from the clock, so a run that passes midnight
 * or a month end moves on to the new file and folder. Activity lines are scrambled with the key,
 * and a text starting with "DEBUG" is also copied in clear to the debug log. ReportHeader stands
 * apart from the logs: it lays out the printed report's header lines.
 */
#include "core/activity_log.h"

#include <iterator>

#include <QDir>

#include "core/clock.h"
#include "core/line_file.h"
#include "core/text.h"

namespace tago {
namespace {

// Qt's current path has no trailing slash, so one is added to match the other folders.
std::string CurrentFolder() {
    return QDir::currentPath().toStdString() + "/";
}

// Success needs both the make call and a directory at the path afterwards.
bool MakePath(const std::string& folder) {
    QDir dir;
    return dir.mkpath(QString::fromStdString(folder)) &&
           QFileInfo(QString::fromStdString(folder)).isDir();
}

}  // namespace

std::string ProgramFolderOf(std::string_view folder) {
    std::string out(folder);
    // An empty folder means the process's current directory.
    if (out.empty()) return CurrentFolder();
    if (out.back() != '/') out += '/';
    return out;
}

std::string LogDirectory(const std::string& programFolder, const Clock& clock) {
    const std::string folder =
        ProgramFolderOf(programFolder) + "logging/" + CurrentYearMonth(clock.Now()) + "/";
    // Programs in "/w" get "/w/logging/<yyyymm>/". When that tree cannot be made, the lines go to
    // the current folder, so logging goes on.
    return MakePath(folder) ? folder : CurrentFolder();
}

std::string TempDirectory(const std::string& programFolder) {
    const std::string folder = ProgramFolderOf(programFolder) + "temp/";
    return MakePath(folder) ? folder : CurrentFolder();
}

ActivityLog::ActivityLog(std::string programFolder, const Clock& clock, std::string logKey,
                         std::string programName)
    : programFolder_(ProgramFolderOf(programFolder)),
      clock_(clock),
      logKey_(std::move(logKey)),
      programName_(std::move(programName)) {}

void ActivityLog::SetIdentity(std::string paymentPointId, std::string terminalId) {
    paymentPointId_ = std::move(paymentPointId);
    terminalId_ = std::move(terminalId);
}

std::string ActivityLog::LogDirectory() const {
    return tago::LogDirectory(programFolder_, clock_);
}

std::string ActivityLog::ActivityLogPath() const {
    // The name is transaction_activities_<pp>_<terminal>_<yyyyMMdd>.log. Before SetIdentity both
    // ids are empty, which gives "transaction_activities___<date>.log".
    return LogDirectory() + "transaction_activities_" + paymentPointId_ + "_" + terminalId_ + "_" +
           clock_.Now().toString("yyyyMMdd").toStdString() + ".log";
}

void ActivityLog::WriteActivityLog(std::string_view text) const {
    // The debug copy gets the clear text, while the activity file receives only the scrambled
    // form.
    if (text.substr(0, 5) == "DEBUG") WriteDebugLog(text);
    AppendLine(ActivityLogPath(), ScrambleText(text, logKey_, 0, 1));
}

void ActivityLog::WriteDebugLog(std::string_view text) const {
    WriteNamedLog("DEBUG", text);
}

void ActivityLog::WriteNamedLog(std::string_view prefix, std::string_view text) const {
    AppendLine(LogDirectory() + std::string(prefix) + "_" +
                   clock_.Now().toString("yyyyMMdd").toStdString() + ".log",
               text);
}

void ActivityLog::WriteProgramLog(std::string_view text) const {
    WriteNamedLog(programName_, text);
}

void ActivityLog::AppendLine(const std::string& path, std::string_view text) const {
    // The timestamp stays in clear in front of the text, scrambled or not.
    std::string line = clock_.Now().toString("yyyy-MM-dd hh:mm:ss:zzz").toStdString();
    line += ' ';
    line += text;
    // A line cut short by a crash is closed before this one, never glued to it.
    AppendFreshLine(path, line, AppendSync::None, "\r\n");
}

std::string ReportHeader(std::string_view title, std::string_view line2, std::string_view line3,
                         std::string_view line4, std::string_view regionName) {
    // Each line is a left cell padded to 60 plus the right text centred in what is left of 158
    // columns. When the left cell comes back 60 wide, the right text is centred in 98.
    auto line = [](std::string_view left, std::string_view right) {
        const std::string leftCell = SpaceRightPad(left, 60);
        return leftCell + CenterText(right, 158 - static_cast<int>(leftCell.size()));
    };
    const std::string lines[] = {
        line("", title),
        line("TAGIHAN ONLINE GATEWAY ( TAGO v." + ProgramVersion() + " )", line2),
        line("WILAYAH " + UpperCase(regionName), line3),
        std::string(60, '-'),
        line("", line4),
        "",
        "",
    };
    // Lines are joined with CRLF and no trailing separator, so the two empty entries end the
    // header with two CRLFs.
    std::string out = lines[0];
    for (size_t i = 1; i < std::size(lines); ++i)
        out += "\r\n" + lines[i];
    return out;
}

}  // namespace tago
