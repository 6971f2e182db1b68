/*
 * Picks the path a download is saved under, by probing the disk for a free number or by asking the
 * user. MakeDataFileNames chooses the way; when an automatic name turns out to be taken at the
 * save, NextAutomaticPath reads the series back out of the name itself and goes on in it. A free
 * name is not reserved, so it can be lost until the file is written.
 */
#include "engine/download/data_file_names.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <climits>

namespace download {

QString QuotedPath(const QString& path) { return u'"' + path + u'"'; }

DataFileNames NamesOf(const QString& path) { return {path, QuotedPath(path)}; }
DataFileNames AutomaticNamesOf(const QString& path) { return {path, QuotedPath(path), true}; }

bool PathIsTaken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString NextUntitledPath(const QString& directory, int& untitledCounter) {
    // Counting on from the view's counter keeps the names of one run in order; skipping
    // taken ones keeps the files of earlier runs.
    for (int n = std::max(untitledCounter, 0);; ++n) {
        const QString path = directory + u'/' + QLatin1String(kUntitledStem) + QString::number(n) + QStringLiteral(".ovs");
        // With the counter at 3 and number 3 taken, number 4 is returned and the counter becomes
        // 5. INT_MAX is returned even when taken, because ++n would overflow.
        if (!PathIsTaken(path) || n == INT_MAX) {
            untitledCounter = n == INT_MAX ? n : n + 1;
            return path;
        }
    }
}

QString FreePathFor(const QString& directory, const QString& name) {
    const QString plain = directory + u'/' + name;
    if (!PathIsTaken(plain)) return plain;
    // Only the last dot counts and the extension keeps it: "a.b.ugd" is next tried as "a.b-1.ugd".
    // A name without a dot gets the number at its end.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString ext = dot < 0 ? QString() : name.mid(dot);
    for (int n = 1;; ++n) {
        const QString path = directory + u'/' + stem + u'-' + QString::number(n) + ext;
        if (!PathIsTaken(path) || n == INT_MAX) return path;
    }
}

int UntitledNumberOf(const QString& path) {
    static const QRegularExpression untitled(QStringLiteral("^%1(0|[1-9][0-9]{0,9})\\.ovs$").arg(QLatin1String(kUntitledStem)));
    const QRegularExpressionMatch m = untitled.match(QFileInfo(path).fileName());
    if (!m.hasMatch()) return -1;
    bool ok = false;
    // Ten digits can exceed an int: 9999999999 matches the pattern but fails here and gives -1.
    const int n = m.captured(1).toInt(&ok);
    return ok ? n : -1;
}

QString NextAutomaticPath(const QString& taken) {
    const qsizetype cut = taken.lastIndexOf(u'/');
    const QString directory = cut < 0 ? QStringLiteral(".") : taken.left(cut);
    const QString name = cut < 0 ? taken : taken.mid(cut + 1);
    if (const int n = UntitledNumberOf(name); n >= 0) {
        // This counter is local, so the view's own does not move.
        int counter = n == INT_MAX ? n : n + 1;
        return NextUntitledPath(directory, counter);
    }
    // HXL30-<n>.ugd belongs to the series of HXL30.ugd.
    static const QRegularExpression numbered(QStringLiteral("^(.*)-[1-9][0-9]*(\\.[^.]*)?$"));
    const QRegularExpressionMatch m = numbered.match(name);
    // HXL30-3.ugd is turned back into HXL30.ugd and the search starts over, so a lower number that
    // has become free is used first.
    return FreePathFor(directory, m.hasMatch() ? m.captured(1) + m.captured(2) : name);
}

DataFileNames MakeDataFileNames(int action, int kind, int& untitledCounter, FileChooser& chooser,
                                const QString& directory) {
    if (action == kActionAutomatic) {
        if (kind == kEventFile) return AutomaticNamesOf(FreePathFor(directory, QLatin1String(kEventFileName)));
        if (kind == kVoltagePulseFile) return AutomaticNamesOf(NextUntitledPath(directory, untitledCounter));
        return {};
    }
    if (kind != kVoltagePulseFile) return {};
    const auto chosen = chooser.askSavePath(QLatin1String(kOvsDescription), QLatin1String(kOvsExtension),
                                            QLatin1String(kOvsDefaultExtension), false);
    // An empty path counts as cancelled.
    if (chosen && !chosen->isEmpty()) return NamesOf(*chosen);
    // Cancelled: the download is kept all the same, under the fallback name.
    return AutomaticNamesOf(FreePathFor(directory, QLatin1String(kFallbackOvsName)));
}

}  // namespace download
