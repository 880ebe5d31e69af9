// A printer for tests: records every raw job it is given, and fails on demand the way a real
// print system does.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "print/raw_printer.h"

namespace tago::test {

class PrinterSinkSimulator : public RawPrintSink {
  public:
    struct Job {
        std::string printer;  // as asked for; empty: the default printer
        std::string title;
        std::string bytes;
    };
    enum class Failure { NoDefaultPrinter, PrinterNotAvailable, DocumentError };

    // The next job fails this way (queued failures are used one per job).
    void FailNext(Failure failure) { failNext_.push_back(failure); }
    // Every job fails this way until Recover().
    void FailAll(Failure failure) {
        failAll_ = true;
        failure_ = failure;
    }
    void Recover() {
        failAll_ = false;
        failNext_.clear();
    }
    // The name this printer answers to when a job asks for the default printer.
    void SetDefaultName(std::string name) { defaultName_ = std::move(name); }

    PrintError SubmitRawJob(const std::string& printer, const std::string& title,
                            std::string_view bytes) override;

    const std::vector<Job>& Jobs() const { return jobs_; }
    int Attempts() const { return attempts_; }

  private:
    std::vector<Job> jobs_;
    std::deque<Failure> failNext_;
    bool failAll_ = false;
    Failure failure_ = Failure::DocumentError;
    std::string defaultName_ = "EPSON-LX";
    int attempts_ = 0;
};

}  // namespace tago::test
