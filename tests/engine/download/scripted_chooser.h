// SPDX-License-Identifier: GPL-3.0-or-later
// A Save dialog that records how it was asked and answers from a queue (cancel when the
// queue is empty).
#pragma once

#include "engine/download/file_chooser.h"

#include <deque>
#include <optional>
#include <vector>

struct ScriptedChooser : download::FileChooser {
    struct Call {
        QString description, extension, defaultExtension;
        bool confirmOverwrite;
        bool operator==(const Call&) const = default;
    };
    std::optional<QString> askSavePath(const QString& description, const QString& extension,
                                       const QString& defaultExtension, bool confirmOverwrite) override {
        calls.push_back({description, extension, defaultExtension, confirmOverwrite});
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    std::vector<Call> calls;
    std::deque<std::optional<QString>> answers;
};

inline const ScriptedChooser::Call kOvsDialogCall{"HXL-30M Voltage/Pulse Files", "OVS", "ovs", false};
inline const ScriptedChooser::Call kUgdDialogCall{"HXL-30M Data Files", "UGD", "ugd", true};
