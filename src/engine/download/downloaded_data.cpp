/*
 * Saves a finished download from the library's reply record to a file. The header's data kind
 * picks the way: sampled data are built into a ChannelRecord and written from there, while an
 * event log goes from the record straight to the event writer of its link. The record must still
 * be filled, so saving comes before EndDownloadLibrary.
 */
#include "engine/download/downloaded_data.h"

#include "engine/device/connection.h"
#include "engine/device/settings_record.h"
#include "engine/download/data_files.h"
#include "engine/download/download_texts.h"
#include "engine/platform/messages.h"
#include "engine/platform/program_directory.h"

#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include <climits>

namespace download {

int DownloadedFileKind(device::Connection& conn, bool usb) {
    const device::HeaderView header =
        usb ? device::UsbHeader(*conn.usb().GetRecvAllData_USB()) : device::SerialHeader(*conn.serial().GetRecvAllData());
    return header.dataKind() == 'E' ? kEventFile : kVoltagePulseFile;
}

SavedFile SaveDownloadedData(device::Connection& conn, bool usb, ChannelRecord& channel, const SaveTarget& target) {
    const loggerlink::SerialReplyRecord& serial = *conn.serial().GetRecvAllData();
    const loggerlink::PC_GET_DATA_ALL_USB& usbRecord = *conn.usb().GetRecvAllData_USB();
    const QString directory = target.directory.isEmpty() ? platform::dataFileDirectory() : target.directory;
    const bool given = !target.path.isEmpty();
    int ownCounter = 0;
    // Without a caller's counter a local one starts at 0, and its advance is lost on return.
    int& counter = target.untitledCounter ? *target.untitledCounter : ownCounter;
    // Dereferenced even when a path is given, so the chooser must be set in every case.
    FileChooser& chooser = *target.chooser;
    const QString fallback = target.automaticFallback ? directory : QString();
    SavedFile result;
    result.kind = DownloadedFileKind(conn, usb);

    if (result.kind == kVoltagePulseFile) {
        const bool built = usb ? BuildChannelFromUsb(channel, usbRecord, target.startTime)
                               : BuildChannelFromSerial(channel, serial, target.startTime);
        if (!built) {
            platform::showMessage(QString::fromUtf8(kCommunicationError));
            return result;
        }
        result.names = given ? NamesOf(target.path)
                             : MakeDataFileNames(target.action, kVoltagePulseFile, counter, chooser, directory);
        // Read before the write, which may change the names: a name that becomes automatic only
        // during the write is reported as fellBack.
        const bool wasAutomatic = result.names.automatic;
        result.saved = WriteOvsFile(result.names, OvsChannelOf(channel), chooser, fallback, directory) != 0;
        result.fellBack = result.saved && result.names.automatic && !wasAutomatic;
        // Moves the counter past the number really used: at 3, a file numbered 5 makes it 6.
        // INT_MAX stays, since adding 1 would overflow.
        if (const int n = UntitledNumberOf(result.names.path); result.saved && result.names.automatic && n >= counter)
            counter = n == INT_MAX ? n : n + 1;
        return result;
    }
    // A given path is written as an automatic one is: no dialog before.
    const int action = given ? kActionAutomatic : target.action;
    result.names = given ? NamesOf(target.path) : MakeDataFileNames(action, kEventFile, counter, chooser, directory);
    // The event writer asks for a place itself (actions 1 and 2): what it returns was chosen.
    const bool wasAutomatic = action == kActionAutomatic && result.names.automatic;
    const int written =
        usb ? WriteUsbEventFile(usbRecord, action, result.names, target.eventBaseTime, chooser, fallback, directory)
            : WriteSerialEventFile(serial, action, result.names, target.eventBaseTime, chooser, fallback, directory);
    // Only a result of exactly 1 counts as saved here, while the sampled writer's needs only to be
    // non-zero.
    result.saved = written == 1;
    result.fellBack = result.saved && result.names.automatic && !wasAutomatic;
    return result;
}

}  // namespace download
