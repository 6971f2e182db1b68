#include "engine/archive/archiver.h"

#include "engine/archive/download_capture.h"
#include "engine/platform/messages.h"
#include "engine/platform/off_thread.h"

namespace archive {

QString notArchivedText(const QString& dataFile, const QString& reason) {
    return QStringLiteral("The download was saved to %1 but not archived. %2\nAdd it to the archive later with: "
                          "hxl30-cli archive import \"%1\"")
        .arg(dataFile, reason);
}

QString notArchivedWindowText(const QString& dataFile, const QString& reason) {
    return QStringLiteral("The download was saved to %1 but not archived. %2\nAdd it to the archive later: Settings > "
                          "Recording Archive..., then Import Files... and choose this file.")
        .arg(dataFile, reason);
}

std::optional<WriteResult> writeDownload(const Location& location, const ArchivedDownload& download, QString* error) {
    ArchiveStore store(location);
    if (!store.open(error)) return std::nullopt;
    return store.write(download, error);
}

void LocationArchiver::archiveDownload(device::Connection& connection, bool usb, const QString& dataFile,
                                       std::int64_t pcTime) {
    lastWrite_.reset();
    lastError_.clear();
    QString error;
    const std::optional<ArchivedDownload> download = captureDownload(connection, usb, dataFile, pcTime, &error);
    if (download) {
        lastWrite_ = platform::callOffThread([&] { return writeDownload(location_, *download, &error); });
    }
    if (lastWrite_) return;
    lastError_ = advice_ == ImportAdvice::Window ? notArchivedWindowText(dataFile, error) : notArchivedText(dataFile, error);
    platform::showMessage(lastError_);
}

}  // namespace archive
