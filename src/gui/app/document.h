// SPDX-License-Identifier: GPL-3.0-or-later
// The single document: holds the last downloaded channel.
#pragma once

#include "engine/download/channel_record.h"

#include <QObject>

class CHXL30Doc : public QObject {
    Q_OBJECT
public:
    explicit CHXL30Doc(QObject* parent = nullptr) : QObject(parent) {}

    // Empty until the first sampled download; each build replaces it.
    download::ChannelRecord& channel() { return channel_; }
    const download::ChannelRecord& channel() const { return channel_; }

private:
    download::ChannelRecord channel_;
};
