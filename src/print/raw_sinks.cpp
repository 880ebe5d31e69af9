/*
 * Delivers a finished raw job to one of two destinations. CupsRawPrintSink resolves the queue,
 * checks that it accepts jobs, then creates a raw CUPS job and streams the bytes in blocks,
 * cancelling the job when a later step fails. FolderRawPrintSink instead writes each job to the
 * next numbered file in its folder. Both report a failure as an ERAWPrinterError and return an
 * empty PrintError on success.
 */
#include "print/raw_sinks.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

#include <cups/cups.h>

namespace tago {
namespace {

// Jobs are streamed in pieces of this many bytes, so a 40000-byte job goes out as 16384, 16384 and
// 7232.
constexpr size_t kBlockSize = 16384;

ERAWPrinterError WithCupsDetail(ERAWPrinterError error) {
    // cupsLastErrorString may yield null, which becomes an empty detail.
    const char* why = cupsLastErrorString();
    error.detail = why != nullptr ? why : "";
    return error;
}

}  // namespace

PrintError CupsRawPrintSink::SubmitRawJob(const std::string& printer, const std::string& title,
                                          std::string_view bytes) {
    // A null name asks CUPS for the default destination, so an empty printer maps to the default
    // queue.
    cups_dest_t* dest =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.empty() ? nullptr : printer.c_str(), nullptr);
    if (dest == nullptr)
        return WithCupsDetail(printer.empty() ? NoDefaultPrinterError()
                                              : PrinterNotAvailableError(printer));
    // The name is copied before cupsFreeDests releases dest. For the default queue it is the
    // resolved queue name rather than the empty argument.
    const std::string queue = dest->name != nullptr ? dest->name : printer;
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    // Only an explicit "false" refuses; a destination without this option is still tried.
    const bool refuses = accepting != nullptr && std::string_view(accepting) == "false";
    cupsFreeDests(1, dest);
    if (refuses) {
        ERAWPrinterError error = PrinterNotAvailableError(queue);
        error.detail = "the queue does not accept jobs";
        return error;
    }

    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), title.c_str(), 0, nullptr);
    if (job == 0) return WithCupsDetail(DocumentError(title));
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), job, title.c_str(), CUPS_FORMAT_RAW,
                          1) != HTTP_STATUS_CONTINUE) {
        // The error text is captured before the cancel call, so that call cannot overwrite the
        // detail.
        ERAWPrinterError error = WithCupsDetail(DocumentError(title));
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), job, 0);
        return error;
    }
    // When a block fails, the document is finished before the job is cancelled, and the detail is
    // taken first, as above.
    for (size_t at = 0; at < bytes.size(); at += kBlockSize) {
        const size_t n = std::min(kBlockSize, bytes.size() - at);
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data() + at, n) != HTTP_STATUS_CONTINUE) {
            ERAWPrinterError error = WithCupsDetail(DocumentError(title));
            cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str());
            cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), job, 0);
            return error;
        }
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str()) != IPP_STATUS_OK)
        return WithCupsDetail(DocumentError(title));
    return std::nullopt;
}

PrintError FolderRawPrintSink::SubmitRawJob(const std::string&, const std::string& title,
                                            std::string_view bytes) {
    QDir dir(QString::fromStdString(folder_));
    if (folder_.empty() || !dir.mkpath(".")) {
        ERAWPrinterError error = PrinterNotAvailableError(folder_);
        error.detail = "cannot create the folder";
        return error;
    }
    // Only names with exactly six digits count. With job-000007.prn and job-12.prn present, the
    // next file is job-000008.prn; with none, it is job-000001.prn.
    static const QRegularExpression kJobName("^job-(\\d{6})\\.prn$");
    int highest = 0;
    for (const QString& name : dir.entryList({"job-*.prn"}, QDir::Files)) {
        const QRegularExpressionMatch m = kJobName.match(name);
        if (m.hasMatch()) highest = std::max(highest, m.captured(1).toInt());
    }
    const QString path =
        dir.filePath(QStringLiteral("job-%1.prn").arg(highest + 1, 6, 10, QLatin1Char('0')));
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves no
    // partial job file, and lastJobPath_ keeps the previous success.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.commit()) {
        ERAWPrinterError error = DocumentError(title);
        error.detail = file.errorString().toStdString();
        return error;
    }
    lastJobPath_ = path.toStdString();
    return std::nullopt;
}

}  // namespace tago
