// SPDX-License-Identifier: GPL-3.0-or-later
// Load and save times of the per-user store for stores of 0.5, 1, 2 and 10 MB, laid out as
// a family of programs leaves them: many keys, each with a few dword, string and hex values.
//   store_load                  the table, time per MB, and the 10 MB / 1 MB load ratio
//   store_load --write <dir> <MB>   only writes such a store to <dir>/olvane/hkcu.reg
#include "engine/platform/registry_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QByteArray generate(double megabytes) {
    const qsizetype target = qsizetype(megabytes * 1024 * 1024);
    QByteArray out = "Windows Registry Editor Version 5.00\r\n\r\n";
    out.reserve(target + 4096);
    for (int k = 0; out.size() < target; ++k) {
        out += QStringLiteral("[HKEY_CURRENT_USER\\Software\\Vendor %1\\Program %2\\Section %3]\r\n")
                   .arg(k % 97).arg(k / 97 % 31).arg(k).toUtf8();
        out += QStringLiteral("\"Count\"=dword:%1\r\n").arg(k, 8, 16, QChar(u'0')).toUtf8();
        out += QStringLiteral("\"LastFile\"=\"C:\\\\data\\\\run %1.dat\"\r\n").arg(k).toUtf8();
        out += "\"Window\"=hex:2c,00,00,00,02,00,00,00,03,00,00,00,00,83,ff,ff,00,83,ff,ff,\\\r\n"
               "  ff,ff,ff,ff,ff,ff,ff,ff,1e,00,00,00\r\n";
        out += "\r\n";
    }
    return out;
}

bool writeStore(const QString& dir, const QByteArray& text) {
    QDir().mkpath(dir + QStringLiteral("/olvane"));
    QFile f(dir + QStringLiteral("/olvane/hkcu.reg"));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F>
double timeMs(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && QByteArray(argv[1]) == "--write") {
        const QByteArray text = generate(std::atof(argv[3]));
        if (!writeStore(QString::fromLocal8Bit(argv[2]), text)) return 1;
        std::printf("%lld bytes\n", static_cast<long long>(text.size()));
        return 0;
    }

    const QString key = QStringLiteral("Software\\OLVANE CORPORATION\\HXL-30/HXL-30M(ENG)\\Settings");
    const QByteArray one("\1\0\0\0", 4);
    std::printf("%8s %8s %10s %12s %10s %12s\n", "MB", "keys", "load ms", "load ms/MB", "save ms", "save ms/MB");
    double loadPerMb1 = 0, loadPerMb10 = 0;
    for (double mb : {0.5, 1.0, 2.0, 10.0}) {
        QTemporaryDir dir;
        const QByteArray text = generate(mb);
        if (!writeStore(dir.path(), text)) return 1;
        const QString path = dir.path() + QStringLiteral("/olvane/hkcu.reg");
        const int runs = mb >= 10 ? 5 : 11;
        std::vector<double> load, save;
        for (int i = 0; i < runs; ++i) {
            // A fresh store object reads and indexes the whole file, as at start-up.
            platform::RegistryFile store(path);
            load.push_back(timeMs([&] { store.query(key, QStringLiteral("ComKind"), nullptr); }));
            // A write reads the file again under the lock, changes one value and saves it.
            save.push_back(timeMs([&] {
                if (store.set(key, QStringLiteral("ComKind"), 4, one) != platform::kRegOk) std::exit(1);
            }));
        }
        const double realMb = double(text.size()) / (1024 * 1024);
        const double l = median(load), s = median(save);
        std::printf("%8.1f %8d %10.1f %12.1f %10.1f %12.1f\n", realMb, int(text.count("[HKEY")), l, l / realMb, s,
                    s / realMb);
        if (mb == 1.0) loadPerMb1 = l;
        if (mb == 10.0) loadPerMb10 = l;
    }
    std::printf("10 MB load / 1 MB load: %.1f (linear: about 10, limit 12)\n", loadPerMb10 / loadPerMb1);
    return loadPerMb10 / loadPerMb1 <= 12 ? 0 : 1;
}
