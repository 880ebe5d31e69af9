/*
 * Decides the outcome of each submitted job. A queued one-shot failure comes first, then the
 * standing FailAll failure; otherwise the job is recorded. Every call counts as an attempt,
 * whether it fails or not.
 */
#include "print/printer_sink_sim.h"

namespace tago::test {

PrintError PrinterSinkSimulator::SubmitRawJob(const std::string& printer, const std::string& title,
                                              std::string_view bytes) {
    ++attempts_;
    std::optional<Failure> failure;
    if (!failNext_.empty()) {
        failure = failNext_.front();
        failNext_.pop_front();
    } else if (failAll_) {
        failure = failure_;
    }
    if (failure) {
        switch (*failure) {
            case Failure::NoDefaultPrinter:
                return NoDefaultPrinterError();
            case Failure::PrinterNotAvailable:
                // An empty printer means the default one, so the error names the configured
                // default name instead.
                return PrinterNotAvailableError(printer.empty() ? defaultName_ : printer);
            case Failure::DocumentError:
                return DocumentError(title);
        }
    }
    jobs_.push_back({printer, title, std::string(bytes)});
    return std::nullopt;
}

}  // namespace tago::test
