// SPDX-License-Identifier: GPL-3.0-or-later
// The Download Recorded Data page: how much to fetch (all of it, or the last hours or
// days), the download on the worker with the logger's settings, progress and cancel, and
// what follows a finished download (the file, the viewer). The procedure, the texts, the
// naming and the saving live in the engine (download/); the page presents them.
#pragma once

#include "engine/archive/archiver.h"
#include "engine/download/download_display.h"
#include "engine/download/download_job.h"
#include "engine/platform/thread_handoff.h"
#include "gui/app/property_page.h"

#include <memory>
#include <optional>

class ElidedLabel;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace device {
class Connection;
}
namespace platform {
class Clock;
}
namespace download {
class FileChooser;
}
namespace platform {
class DialogFileChooser;
}

// Controls of template 133.
namespace res::getdata {
inline constexpr int IDC_RANGE_GROUP = 1011;
inline constexpr int IDC_ALL_DATA = 1315;
inline constexpr int IDC_SELECT_DOWNLOAD = 1316;
inline constexpr int IDC_COUNT = 1265;
inline constexpr int IDC_UNIT = 1318;
inline constexpr int IDC_BEFORE = 1012;
inline constexpr int IDC_DOWNLOAD = 253;
inline constexpr int IDC_CANCEL_DOWNLOADING = 314;
inline constexpr int IDC_DETAILED_SETTINGS = 254;
inline constexpr int IDC_HELP = 1319;
inline constexpr int IDC_STATUS_GROUP = 1013;
inline constexpr int IDC_GROUP_NAME = 107;
inline constexpr int IDC_UNIT_NAME = 1306;
inline constexpr int IDC_STARTING_METHOD = 252;
inline constexpr int IDC_REC_MODE = 227;
inline constexpr int IDC_START_TIME = 192;
inline constexpr int IDC_INTERVAL = 193;
inline constexpr int IDC_MEASURING_MODE = 228;
inline constexpr int IDC_BATTERY = 256;
inline constexpr int IDC_PROGRESS = 1208;
inline constexpr int IDC_PULSE_LABEL = 1035;
inline constexpr int IDC_PULSE_TOTAL = 1029;
inline constexpr int IDC_DATA_COUNT = 1314;
}  // namespace res::getdata

class DownloadPage : public PropertyPage, private download::DownloadJob::Host, private download::DownloadDisplay {
    Q_OBJECT
public:
    // The engine's "done / total Data" in the user's language; another text as it is.
    static QString shownDataCount(const QString& text);

    // The members exchanged with the controls. The display calls of a running download
    // write the controls, not these, so pushing the members empties the status area.
    struct State {
        int rangeChoice = 0;  // 0 All Data, 1 Select Download
        int count = 1;
        QString groupName, unitName, battery, startTime, startingMethod, recMode, interval, measuringMode;
        QString dataCount, pulseLabel, pulseTotal;
    };

    explicit DownloadPage(QWidget* parent = nullptr);
    ~DownloadPage() override;

    // Where the Save dialogs come from and what "now" is; the desktop's unless a test sets others.
    void setFileChooser(download::FileChooser* chooser);
    void setClock(const platform::Clock* clock);

    void OnDownload();
    void OnCancelDownloading();
    void OnDetailedSettings();

    void EnableDownloadControls(bool enable);
    void ResetDownloadDisplay();

    const State& state() const { return state_; }
    download::JobState jobState() const { return job_->state(); }
    bool downloading() const { return job_->running(); }
    QWidget* control(int id) const;

protected:
    void OnCreatePage() override;

private:
    void buildControls();
    // False, with the count left as it was, when the count is not a whole number.
    bool exchangeIntoState();
    void showState();
    void chooseRange(int choice);
    bool computeRange(std::uint32_t& range);
    // The controls and tabs by the job's state.
    void updateState();

    // The download job's host, on the UI thread.
    download::DownloadDisplay& display() override { return *this; }
    void stateChanged(download::JobState state) override;
    download::SaveTarget saveTarget(int fileKind) override;
    download::ChannelRecord* channel() override;
    void fileSaved(const download::SavedFile& file, const download::SaveTarget& target) override;
    void finished(const download::JobOutcome& outcome) override;

    // The download's display, called on the worker thread: queued to this page's thread.
    void showHeader(const download::HeaderTexts& texts) override;
    void setProgressRange(int low, int high) override;
    void setProgress(int position) override;
    void setDataCount(const std::string& text) override;

    device::Connection& connection() const;
    const platform::Clock& clock() const;

    State state_;
    platform::Recipient displayRecipient_;  // where the worker's display calls go
    std::unique_ptr<download::DownloadJob> job_;
    std::optional<archive::LocationArchiver> archiver_;  // the running download's
    download::FileChooser* fileChooser_ = nullptr;
    std::unique_ptr<platform::DialogFileChooser> desktopChooser_;
    const platform::Clock* clock_ = nullptr;

    QRadioButton* allData_ = nullptr;
    QRadioButton* selectDownload_ = nullptr;
    QButtonGroup* rangeGroup_ = nullptr;
    QLineEdit* count_ = nullptr;
    QComboBox* unit_ = nullptr;
    QPushButton* download_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* detailed_ = nullptr;
    QPushButton* help_ = nullptr;
    ElidedLabel* groupName_ = nullptr;
    ElidedLabel* unitName_ = nullptr;
    ElidedLabel* startingMethod_ = nullptr;
    ElidedLabel* recMode_ = nullptr;
    ElidedLabel* startTime_ = nullptr;
    ElidedLabel* interval_ = nullptr;
    ElidedLabel* measuringMode_ = nullptr;
    ElidedLabel* battery_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLineEdit* pulseLabel_ = nullptr;
    QLineEdit* pulseTotal_ = nullptr;
    QLineEdit* dataCount_ = nullptr;
};
