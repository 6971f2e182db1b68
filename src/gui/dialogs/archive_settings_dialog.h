// SPDX-License-Identifier: GPL-3.0-or-later
// "Archive Settings": whether every download also goes to the recording archive, and
// where (empty: the SQLite file in the user's data folder; a PostgreSQL server as a libpq
// URI or service). A location with a password is refused: libpq keeps it.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class ArchiveSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ArchiveSettingsDialog(QWidget* parent = nullptr);

    // Opens the archive named in the field off the window thread and says what it found.
    void testConnection();
    // OK: stores the settings; a refused location keeps the dialog open.
    void accept() override;

    QCheckBox* enabledBox() const { return enabled_; }
    QLineEdit* locationEdit() const { return location_; }
    QPushButton* testButton() const { return test_; }
    QPushButton* helpButton() const { return help_; }
    QString testResult() const;

private:
    QCheckBox* enabled_ = nullptr;
    QLineEdit* location_ = nullptr;
    QPushButton* test_ = nullptr;
    QPushButton* help_ = nullptr;
    QLabel* result_ = nullptr;
};
