/*
 * Sorts the end of a download by kind and link and tells the user about it. WorkerOutcomeOf reads
 * the worker's message first; CheckDownloadDone then looks at the reply record the library still
 * holds. It therefore has to run before EndDownloadLibrary, which clears the serial record after a
 * save.
 */
#include "engine/download/download_outcome.h"

#include "engine/device/connection.h"
#include "engine/download/data_folder_notice.h"
#include "engine/download/download_texts.h"
#include "engine/platform/messages.h"

#include <loggerlink/record.h>
#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

namespace download {

std::optional<WorkerOutcome> WorkerOutcomeOf(device::DeviceMessage message) {
    switch (message) {
    case device::UM_SERIAL_DOWNLOAD_DONE: return WorkerOutcome{WorkerOutcome::Done, false};
    case device::UM_USB_DOWNLOAD_DONE: return WorkerOutcome{WorkerOutcome::Done, true};
    case device::UM_SERIAL_DOWNLOAD_CANCELLED: return WorkerOutcome{WorkerOutcome::Cancelled, false};
    case device::UM_USB_DOWNLOAD_CANCELLED: return WorkerOutcome{WorkerOutcome::Cancelled, true};
    case device::UM_SERIAL_DOWNLOAD_FAILED: return WorkerOutcome{WorkerOutcome::Failed, false};
    case device::UM_USB_DOWNLOAD_FAILED: return WorkerOutcome{WorkerOutcome::Failed, true};
    }
    return std::nullopt;
}

DoneCheck CheckDownloadDone(device::Connection& conn, bool usb, bool automaticName) {
    // The data reference is tested before the error state, so a transfer without a data area ends
    // silently even if the library recorded an error.
    const bool hasData = usb ? conn.usb().GetRecvAllData_USB()->u32(loggerlink::PC_GET_DATA_ALL_USB::kDataRef) != 0
                             : conn.serial().GetRecvAllData()->u32(loggerlink::SerialReplyRecord::kDataRef) != 0;
    if (!hasData) return DoneCheck::NoData;
    const int errorState = usb ? conn.usb().GetLastErrState_USB() : conn.CollectErrorState();
    if (errorState != 1) {
        platform::showMessage(QString::fromUtf8(kCommunicationError));
        return DoneCheck::CommunicationError;
    }
    QString text = QString::fromUtf8(kCommunicationDone);
    if (automaticName) {
        // The notice is asked for only after both checks have passed, so a failed download does
        // not reach the once-per-user text.
        if (const QString notice = TakeDataFolderNotice(); !notice.isEmpty()) text += u'\n' + notice;
    }
    platform::showInfo(text);
    return DoneCheck::Complete;
}

void ShowDownloadCancelled() { platform::showMessage(QString::fromUtf8(kDownloadCancelled)); }

void ShowDownloadFailed(std::int32_t lParam) { platform::showMessage(QString::fromUtf8(FailureText(lParam))); }

void EndDownloadLibrary(device::Connection& conn, bool usb, bool afterSave) {
    if (usb) {
        conn.usb().DllEndFunc_USB();
        return;
    }
    conn.serial().DllEndFunc();
    // The caller must be done with the serial record by now; the USB record is not cleared here.
    if (afterSave) conn.serial().GetRecvAllData()->clear();
}

}  // namespace download
