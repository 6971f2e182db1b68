// SPDX-License-Identifier: GPL-3.0-or-later
// Settings > "Recording Archive...": the viewers' archive dialog over every series of the
// program's archive. Its PNG export hands a recording to the graph program, which draws it
// as its window does, so this program loads no plotting library for it.
#pragma once

#include <QString>

#include <cstdint>

class QWidget;

// Shows the window modally until it is closed.
void showRecordingArchive(QWidget* parent);

// Runs the graph program with --export-png path --series id and waits for it while the
// window goes on painting: empty when the image was written, else why not (the program's
// own words).
QString drawSeriesWithGraphProgram(std::int64_t id, const QString& path);
