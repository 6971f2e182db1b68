#include "engine/download/data_folder_notice.h"

namespace download {

QString DataFolderNoticeText(const QString& programDir, const QString& folder) {
    return QStringLiteral("The program folder %1 cannot be written: data files are saved in %2.").arg(programDir, folder);
}

QString TakeDataFolderNotice(const QString& programDir) {
    const QString folder = platform::dataFileDirectoryFor(programDir);
    if (folder == programDir || settings::read(kDataFolderNoticeGiven) != 0) return {};
    // Told once: a store that cannot be written only means the notice comes again.
    settings::write(kDataFolderNoticeGiven, 1);
    return DataFolderNoticeText(programDir, folder);
}

}  // namespace download
