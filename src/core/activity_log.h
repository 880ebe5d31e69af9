// The daily activity log (scrambled lines) and the plain named logs, under logging/yyyymm/.
#pragma once

#include <string>
#include <string_view>

namespace tago {

class Clock;

// Folders of the working ("program") folder, each with a trailing "/".
std::string ProgramFolderOf(std::string_view folder);
// programFolder + "logging/" + yyyymm + "/", created on every call; the working folder when
// that fails.
std::string LogDirectory(const std::string& programFolder, const Clock& clock);
// programFolder + "temp/", created when missing; the current directory when that fails.
std::string TempDirectory(const std::string& programFolder);

class ActivityLog {
  public:
    // programName: the executable's name without extension, for the program log.
    ActivityLog(std::string programFolder, const Clock& clock, std::string logKey,
                std::string programName = "tago-client");

    // The payment point and counter that name today's activity log (empty before login).
    void SetIdentity(std::string paymentPointId, std::string terminalId);

    std::string LogDirectory() const;
    std::string ActivityLogPath() const;

    // None of these ever fails visibly: a line that cannot be written is dropped.
    void WriteActivityLog(std::string_view text) const;
    void WriteDebugLog(std::string_view text) const;
    void WriteNamedLog(std::string_view prefix, std::string_view text) const;
    void WriteProgramLog(std::string_view text) const;

  private:
    void AppendLine(const std::string& path, std::string_view text) const;

    std::string programFolder_;
    const Clock& clock_;
    std::string logKey_;
    std::string programName_;
    std::string paymentPointId_;
    std::string terminalId_;
};

// The four-line header of printed reports; regionName is the region received at login.
std::string ReportHeader(std::string_view title, std::string_view line2, std::string_view line3,
                         std::string_view line4, std::string_view regionName);

}  // namespace tago
