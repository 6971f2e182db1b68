// SPDX-License-Identifier: GPL-3.0-or-later
// Counts the updates of the settings store while it lives. Every update saves the whole
// store as a new file renamed into place, which is what makes one costly with a big store.
#pragma once

#include "engine/platform/registry_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

class StoreUpdates {
public:
    StoreUpdates() : name_(QFileInfo(platform::userRegistryPath()).fileName().toLocal8Bit()) {
        const QString dir = QFileInfo(platform::userRegistryPath()).absolutePath();
        QDir().mkpath(dir);
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) inotify_add_watch(fd_, QFile::encodeName(dir).constData(), IN_MOVED_TO | IN_CREATE);
    }
    ~StoreUpdates() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool valid() const { return fd_ >= 0; }

    // The store's updates since the last call.
    int take() {
        int n = 0;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0) return n;
            for (ssize_t at = 0; at < got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len && std::strcmp(e->name, name_.constData()) == 0 && (e->mask & (IN_MOVED_TO | IN_CREATE))) ++n;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    QByteArray name_;
    int fd_ = -1;
};
