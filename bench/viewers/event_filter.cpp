// SPDX-License-Identifier: GPL-3.0-or-later
// The event viewer's filter with a full event file (8000 events), offscreen: the time from
// a kind or time-range toggle until its repaint is done (goal: median 20 ms), printed as
// "event-filter 8000: median <x> ms p95 <y> ms", then the same for each kind of step, so
// that no slow one hides in the median of all.
//   event_filter [steps]     default 120
#include "cfileugd/cfileugd.h"
#include "engine/platform/runtime_dir.h"
#include "../../tests/support/door_event_file.h"
#include "viewers/eventlens/event_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

constexpr int kEvents = 8000;

// Kinds in a mixed order, a few minutes apart, as a door or a switch logs them.
bool writeFullEventFile(const QString& path) {
    std::vector<std::int32_t> times;
    std::vector<std::uint8_t> kinds;
    const std::uint8_t codes[] = {cfileugd::kKindFirst, cfileugd::kKindSecond, cfileugd::kKindThird, cfileugd::kKindNone};
    std::uint32_t noise = 12345;
    std::int32_t t = 1772618400;  // 2026-03-04
    for (int i = 0; i < kEvents; ++i) {
        noise = noise * 1103515245u + 12345u;
        t += 60 + std::int32_t((noise >> 16) % 600);
        times.push_back(t);
        kinds.push_back(codes[(noise >> 8) % 4]);
    }
    return writeDoorEventFile(path, times, kinds, 2026, 3, 4);
}

}  // namespace

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::max(10, std::atoi(argv[1])) : 120;
    setenv("QT_QPA_PLATFORM", getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "offscreen", 1);
    platform::ensureRuntimeDirectory();
    QApplication qapp(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("events.ugd"));
    if (!writeFullEventFile(path)) return 1;

    eventlens::EventWindow window;
    window.resize(1000, 700);
    window.show();
    if (window.openFiles({path}) != 1) return 1;
    QCoreApplication::processEvents();
    // The range: the middle half of the events' span.
    const QDateTime from = window.fromEdit()->dateTime(), to = window.toEdit()->dateTime();
    const qint64 quarter = from.secsTo(to) / 4;

    const char* const names[] = {"kind off", "kind on", "range on", "range start in", "range start back", "range off"};
    std::vector<double> ms, perCase[6];
    for (int i = 0; i < steps; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        // One user action per step: a kind off and on, the range limited, its start moved
        // in and back, the limit lifted.
        switch (i % 6) {
        case 0: window.kindBox(cfileugd::kKindSecond)->setChecked(false); break;
        case 1: window.kindBox(cfileugd::kKindSecond)->setChecked(true); break;
        case 2: window.rangeBox()->setChecked(true); break;
        case 3: window.fromEdit()->setDateTime(from.addSecs(quarter)); break;
        case 4: window.fromEdit()->setDateTime(from); break;
        default: window.rangeBox()->setChecked(false); break;
        }
        QCoreApplication::processEvents();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        perCase[i % 6].push_back(ms.back());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("event-filter %d: median %.2f ms p95 %.2f ms\n", kEvents, ms[ms.size() / 2], ms[ms.size() * 95 / 100]);
    for (int c = 0; c < 6; ++c) {
        std::sort(perCase[c].begin(), perCase[c].end());
        std::printf("  %s: median %.2f ms max %.2f ms\n", names[c], perCase[c][perCase[c].size() / 2], perCase[c].back());
    }
    return 0;
}
