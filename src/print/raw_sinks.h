// The two raw sinks of a counter: a CUPS queue, or a folder that takes one file per job.
#pragma once

#include <string>

#include "print/raw_printer.h"

namespace tago {

// Sends each job as a raw document to a CUPS queue (CUPS_SERVER is honoured).
class CupsRawPrintSink : public RawPrintSink {
  public:
    PrintError SubmitRawJob(const std::string& printer, const std::string& title,
                            std::string_view bytes) override;
};

// Writes each job to its own file "job-NNNNNN.prn" in a folder, numbered on from the highest
// file already there. For counters without a print system, the demo and tests.
class FolderRawPrintSink : public RawPrintSink {
  public:
    explicit FolderRawPrintSink(std::string folder) : folder_(std::move(folder)) {}
    const std::string& Folder() const { return folder_; }
    // The file the last successful job went to.
    const std::string& LastJobPath() const { return lastJobPath_; }

    PrintError SubmitRawJob(const std::string& printer, const std::string& title,
                            std::string_view bytes) override;

  private:
    std::string folder_;
    std::string lastJobPath_;
};

}  // namespace tago
