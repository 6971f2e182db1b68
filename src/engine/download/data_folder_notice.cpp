/*
 * Picks the notice text from the folder the platform reports, with one stored setting deciding
 * whether it is still due.
 */
#include "engine/download/data_folder_notice.h"

namespace download {

QString DataFolderNoticeText(const QString& programDir, const QString& folder) {
    // Both paths go into one arg call, so a "%2" inside programDir stays literal; chained calls
    // would replace it.
    return QStringLiteral("The program folder %1 cannot be written: data files are saved in %2.").arg(programDir, folder);
}

QString InstalledDataFolderNoticeText(const QString& folder) {
    return QStringLiteral("Data files are saved in %1.").arg(folder);
}

QString TakeDataFolderNotice(const QString& programDir) {
    const platform::DataFolder folder = platform::dataFolderFor(programDir);
    // The program-folder case returns without marking the notice as given, so it can still appear
    // if the folder changes later.
    if (folder.reason == platform::DataFolder::ProgramFolder || settings::read(kDataFolderNoticeGiven) != 0) return {};
    // Told once: a store that cannot be written only means the notice comes again.
    settings::write(kDataFolderNoticeGiven, 1);
    return folder.reason == platform::DataFolder::InstalledProgram ? InstalledDataFolderNoticeText(folder.path)
                                                                    : DataFolderNoticeText(programDir, folder.path);
}

}  // namespace download
