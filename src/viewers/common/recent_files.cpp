/*
 * Keeps a short list of opened files in numbered registry values. Changes can wait in memory as a
 * pending list, which reading prefers to the store until it is saved or dropped. Adding, removing
 * and clearing all end in one save that writes every slot, and a single-shot timer can put off
 * that save for files opened close together.
 */
#include "viewers/common/recent_files.h"

#include "engine/platform/messages.h"
#include "engine/platform/registry_file.h"
#include "engine/platform/settings.h"

#include <QFileInfo>
#include <QTimer>

#include <vector>

namespace viewer {

namespace {

// Slots count from 0 and names from 1: slot 0 is File1.
QString valueName(int i) { return QStringLiteral("File%1").arg(i + 1); }

// Two spellings of one file are one entry.
QString canonical(const QString& path) {
    // A relative path is completed from the working directory; symbolic links are not followed.
    const QString abs = QFileInfo(path).absoluteFilePath();
    return abs.isEmpty() ? path : abs;
}

}  // namespace

RecentFiles::RecentFiles(QString viewerName) : viewerName_(std::move(viewerName)) {}

// The status is dropped here, so a failure of this last save is not told.
RecentFiles::~RecentFiles() { flush(); }

QString RecentFiles::key() const {
    return settings::profileKey() + u'\\' + viewerName_;
}

QStringList RecentFiles::files() const {
    if (unsaved_) return *unsaved_;
    QStringList out;
    for (int i = 0; i < kMaxFiles; ++i) {
        std::uint32_t type = 0;
        std::uint32_t size = 0;
        // The first read passes no buffer and only learns the size; the second fetches the bytes.
        long status = ReadRegistryValue(RegistryRoot::CurrentUser, key(), valueName(i), &type, nullptr, &size);
        // An unreadable slot is skipped and does not end the list, so gaps do no harm.
        if (status != 0 && status != 234) continue;
        std::vector<std::uint8_t> data(size);
        status = ReadRegistryValue(RegistryRoot::CurrentUser, key(), valueName(i), &type, data.data(), &size);
        if (status != 0 || type != REG_SZ) continue;
        const QString path = QString::fromUtf8(reinterpret_cast<const char*>(data.data()), qsizetype(size));
        // Empty values are the unused slots that save() writes.
        if (!path.isEmpty() && !out.contains(path)) out.append(path);
    }
    return out;
}

long RecentFiles::add(const QString& path) { return addAll({path}); }

long RecentFiles::addAll(const QStringList& paths) {
    addLater(paths);
    return flush();
}

void RecentFiles::addLater(const QStringList& paths) {
    if (paths.isEmpty()) return;
    QStringList list = files();
    for (const QString& path : paths) {
        const QString entry = canonical(path);
        // Removing before prepending moves a known file to the front. With A, B stored, adding C
        // and then A gives A, C, B.
        list.removeAll(entry);
        list.prepend(entry);
    }
    unsaved_ = list.mid(0, kMaxFiles);
}

long RecentFiles::flush() {
    if (!unsaved_) return 0;
    const QStringList list = std::move(*unsaved_);
    // Reset before saving, so the pending list is gone whatever the status, and files() reads the
    // store again.
    unsaved_.reset();
    return save(list);
}

long RecentFiles::remove(const QString& path) {
    // Must come before the reset: files() returns the pending list, whose other entries are to be
    // saved too.
    QStringList list = files();
    unsaved_.reset();
    list.removeAll(canonical(path));
    // The path as given is removed as well, for an entry stored in that spelling.
    list.removeAll(path);
    return save(list);
}

long RecentFiles::clear() {
    unsaved_.reset();
    return save({});
}

long RecentFiles::save(const QStringList& list) {
    // Every slot is written, empty ones too, so an entry dropped off the end does not come
    // back; all in one update, since each update rewrites the whole store.
    std::vector<platform::RegistryFile::Entry> entries;
    for (int i = 0; i < kMaxFiles; ++i)
        entries.push_back({key(), platform::RegistryValue{valueName(i), REG_SZ,
                                                          i < list.size() ? list[i].toUtf8() : QByteArray()}});
    return platform::userRegistry()->setMany(entries);
}

void addRecentSoon(RecentFiles& recent, QTimer*& timer, QObject* owner, const QStringList& paths) {
    recent.addLater(paths);
    if (!timer) {
        timer = new QTimer(owner);
        timer->setSingleShot(true);
        timer->setInterval(kRecentSaveDelayMs);
        // The timer holds a reference to recent, which must therefore live as long as the timer
        // can fire.
        QObject::connect(timer, &QTimer::timeout, owner, [&recent] {
            const long status = recent.flush();
            if (status != 0) platform::showMessage(settings::describeWriteFailure(status));
        });
    }
    // Starting a running timer begins the wait again: files opened at 0 and 200 ms are saved once,
    // at 500 ms.
    timer->start();
}

}  // namespace viewer
