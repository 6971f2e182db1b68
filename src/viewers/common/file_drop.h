// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on a viewer's window: the local files of a drag whose names end in one of
// the viewer's suffixes (".ugd"), compared without regard to case.
#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

namespace viewer {

QStringList droppedFiles(const QMimeData* mime, const QStringList& suffixes);
// Whether a drag carries at least one such file, so the window shows it will take it.
bool acceptsDrop(const QMimeData* mime, const QStringList& suffixes);

}  // namespace viewer
