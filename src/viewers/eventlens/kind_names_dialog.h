// SPDX-License-Identifier: GPL-3.0-or-later
// "Name Event Kinds...": the names of the three kinds of one of the open files' loggers.
#pragma once

#include "viewers/eventlens/kind_names.h"

#include <QDialog>
#include <QStringList>

#include <array>

class QComboBox;
class QLineEdit;

namespace eventlens {

class KindNamesDialog : public QDialog {
    Q_OBJECT
public:
    // loggers: the open files' loggers, at least one.
    KindNamesDialog(const QStringList& loggers, QWidget* parent = nullptr);

    QComboBox* loggerCombo() const { return logger_; }
    QLineEdit* nameEdit(int kind) const { return edits_[std::size_t(kind)]; }
    // Stores the shown names for the chosen logger; false (and a message) when the store
    // could not be written.
    bool save();

private:
    void showNamesOf(int index);

    QComboBox* logger_ = nullptr;
    std::array<QLineEdit*, 3> edits_{};
};

}  // namespace eventlens
