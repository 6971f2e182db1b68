// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/collect/collector.h"

#include "engine/archive/archive_store.h"
#include "engine/archive/archiver.h"
#include "engine/device/settings_record.h"
#include "engine/download/download_job.h"
#include "engine/download/downloaded_data.h"
#include "engine/download/file_chooser.h"
#include "engine/platform/clock.h"
#include "engine/platform/composed_message.h"
#include "engine/platform/messages.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <mutex>

namespace collect {

namespace {

using Outcome = LoggerReport::Outcome;
using Failure = LoggerReport::Failure;

// The newest reading's time is not read directly: it is the PC's now less the header's elapsed
// seconds, so a now of 10000 with 40 elapsed gives 9960. The now passed in should therefore be
// taken when the header is read, as a later one would shift every time worked out from it.
LoggerMemory memoryOf(const device::HeaderView& h, std::int64_t now) {
    LoggerMemory m;
    m.kind = char(h.dataKind());
    m.interval = h.interval();
    m.endless = h.recordingMode() == 0;
    m.held = h.recordedBytes() / 2;
    m.elapsed = h.elapsedSeconds();
    m.newest = now - std::int64_t(m.elapsed);
    m.battery = h.batteryCounter();
    return m;
}

// The latest series of this logger, kind, interval and mode.
std::optional<archive::SeriesInfo> latestSeries(const std::vector<archive::SeriesInfo>& all, const QString& group,
                                                const QString& unit, const LoggerMemory& m) {
    // A series without samples is passed over because it has no last sample to compare or to
    // continue from. Of the matching ones the latest last sample wins; on a tie the one listed
    // first stays.
    std::optional<archive::SeriesInfo> best;
    for (const archive::SeriesInfo& s : all) {
        if (s.group != group || s.unit != unit || s.kind != m.kind || s.interval != m.interval ||
            (s.recordingMode == 0) != m.endless || s.samples == 0)
            continue;
        if (!best || s.last > best->last) best = s;
    }
    return best;
}

// Saves the file where the collection wants it; nothing is asked.
class CollectHost final : public download::DownloadJob::Host {
public:
    explicit CollectHost(QString directory) : directory_(std::move(directory)) {}
    download::DownloadDisplay& display() override { return display_; }
    void stateChanged(download::JobState) override {}
    // The target points at this object's own chooser, so the host has to outlive the job that uses
    // it.
    download::SaveTarget saveTarget(int) override {
        download::SaveTarget t;
        t.chooser = &chooser_;
        t.directory = directory_;
        return t;
    }
    // Keeps a copy for collectLogger, which reads it once waitFinished has returned.
    void finished(const download::JobOutcome& outcome) override { outcome_ = outcome; }
    const download::JobOutcome& outcome() const { return outcome_; }

private:
    class Silent final : public download::DownloadDisplay {
    public:
        void showHeader(const download::HeaderTexts&) override {}
        void setProgressRange(int, int) override {}
        void setProgress(int) override {}
        void setDataCount(const std::string&) override {}
    };
    QString directory_;
    Silent display_;
    download::NoSaveDialog chooser_;
    download::JobOutcome outcome_;
};

// How long the archive's part took (the download's capture and its write).
class TimedArchiver final : public archive::Archiver {
public:
    // Holds the inner archiver by reference, so that one must live longer. The inner archiver's
    // result and errors are not passed on here; collectLogger asks the LocationArchiver for them
    // itself.
    explicit TimedArchiver(archive::Archiver& inner) : inner_(inner) {}
    void archiveDownload(device::Connection& connection, bool usb, const QString& dataFile,
                         std::int64_t pcTime) override {
        // A steady clock, so that setting the PC's time during the write cannot distort the
        // duration.
        const auto t0 = std::chrono::steady_clock::now();
        inner_.archiveDownload(connection, usb, dataFile, pcTime);
        seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    double seconds() const { return seconds_; }

private:
    archive::Archiver& inner_;
    double seconds_ = 0;
};

// Kinds not named here fall to Other. That would include Saved, which collectLogger rules out
// before it calls this.
Failure failureOf(download::JobOutcome::Kind kind) {
    using Kind = download::JobOutcome::Kind;
    switch (kind) {
    case Kind::NoLogger: return Failure::NoLogger;
    case Kind::TransferFailed:
    case Kind::CommunicationError: return Failure::Communication;
    default: return Failure::Other;
    }
}

// A failed report carries at least one line: what the engine told if it told anything, else the
// fallback.
void fail(LoggerReport& r, Failure f, const QStringList& told, const QString& fallback) {
    r.outcome = Outcome::Failed;
    r.failure = f;
    r.errors = told;
    if (r.errors.isEmpty()) r.errors << fallback;
}

}  // namespace

QString reportTime(std::int64_t t) {
    return QDateTime::fromSecsSinceEpoch(t).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString LoggerReport::loggerText() const {
    // The short form needs both names empty; a logger with just one of them set still gets the
    // long form.
    if (group.isEmpty() && unit.isEmpty()) return QStringLiteral("(%1)").arg(port);
    return QStringLiteral("%1 / %2 (%3)").arg(group, unit, port);
}

QString LoggerReport::outcomeName() const {
    switch (outcome) {
    case Outcome::Ok: return QStringLiteral("ok");
    case Outcome::Warning: return QStringLiteral("warning");
    case Outcome::Failed: break;
    }
    return QStringLiteral("failed");
}

LoggerReport collectLogger(device::Connection& connection, const QString& port, const CollectRequest& request) {
    LoggerReport r;
    r.port = port;
    const platform::Clock& clock = request.clock ? *request.clock : platform::systemClock();
    // What the engine would show one by one goes into the report: warnings are the errors.
    platform::ScopedScriptedMessages told;
    // Reads the messages gathered up to the moment it is called, so it is called after the job.
    // Questions are left out even when they carry the warning icon.
    const auto errorsTold = [&told] {
        QStringList out;
        for (const auto& e : told.entries())
            if (e.icon == platform::MsgIcon::Warning && !e.question) out << e.text;
        return out;
    };

    // The archive's series, read before the download; its connection is given back first,
    // as a lab's server has many loggers collected at once.
    std::optional<std::vector<archive::SeriesInfo>> series;
    QString error;
    {
        archive::ArchiveStore store(request.location);
        if (store.open(&error)) series = store.listSeries(&error);
    }
    // Without the list a known logger would look unknown and be read whole, so the collection ends
    // here, before the logger is contacted.
    if (!series) {
        fail(r, Failure::Other, {error}, error);
        return r;
    }

    // What to download is chosen once the transfer has read the settings header: one
    // identification and one header for the whole collection.
    struct Chosen {
        // Guards the fields below: the job's callback fills them and collectLogger copies them
        // out, each under this lock.
        std::mutex m;
        std::optional<LoggerMemory> memory;
        QString group, unit;
        std::optional<ArchivedEnd> end;
        DownloadPlan plan;
    };
    auto chosen = std::make_shared<Chosen>();
    QTemporaryDir scratch;
    // The folder matters just when the data file is not to be kept. It is removed with its
    // contents when this function returns, after the job has archived from it.
    if (!request.saveFiles && !scratch.isValid()) {
        fail(r, Failure::Other, {}, platform::composed(QT_TRANSLATE_NOOP("hxl", "No temporary folder for the data: %1"), scratch.errorString()));
        return r;
    }
    // The declaration order matters: the job refers to the host and the archiver, and the archiver
    // to the location. Locals are destroyed in reverse, so the job goes before what it uses.
    CollectHost host(request.saveFiles ? request.dataFolder : scratch.path());
    archive::LocationArchiver location(request.location);
    TimedArchiver archiver(location);
    download::DownloadJob job(connection, host);
    download::DownloadJob::Request jobRequest;
    // Called with the settings header, and its result sets the range of the transfer. It holds its
    // own copy of the series list and a share of Chosen, but the clock by reference.
    jobRequest.rangeOfHeader = [chosen, all = *series, &clock](const device::HeaderView& h) {
        std::lock_guard lock(chosen->m);
        chosen->group = QString::fromStdString(h.groupName()).trimmed();
        chosen->unit = QString::fromStdString(h.unitName()).trimmed();
        chosen->memory = memoryOf(h, clock.now());
        // With no matching series the end stays unset; planDownload then answers UnknownLogger
        // with a range of 0, which asks for all data.
        if (const auto s = latestSeries(all, chosen->group, chosen->unit, *chosen->memory))
            chosen->end = ArchivedEnd{s->anchor, s->last};
        chosen->plan = planDownload(*chosen->memory, chosen->end);
        return chosen->plan.rangeSeconds;
    };
    jobRequest.dateFormat = request.dateFormat;
    jobRequest.clock = request.clock;
    jobRequest.archiver = &archiver;
    job.start(jobRequest);
    // The outcome, the chosen plan and the archiver's results are complete after this, so nothing
    // below may move above it.
    job.waitFinished();

    std::optional<ArchivedEnd> end;
    {
        std::lock_guard lock(chosen->m);
        r.group = chosen->group;
        r.unit = chosen->unit;
        r.memory = chosen->memory;
        r.plan = chosen->plan;
        end = chosen->end;
    }
    const download::JobOutcome& outcome = host.outcome();
    // Group, unit and plan were copied before this test, so a transfer that broke off after the
    // header still names its logger in the report.
    if (outcome.kind != download::JobOutcome::Kind::Saved) {
        fail(r, failureOf(outcome.kind), errorsTold(),
             outcome.text.isEmpty() ? QString::fromUtf8(QT_TRANSLATE_NOOP("hxl", "The download did not complete.")) : outcome.text);
        return r;
    }
    // Otherwise the path lies in the scratch folder and would be dead once the report is returned.
    if (request.saveFiles) r.dataFile = outcome.file.names.path;
    if (!r.memory) {  // a saved download has read the header; anything else is a fault of ours
        fail(r, Failure::Other, {}, QString::fromUtf8(QT_TRANSLATE_NOOP("hxl", "The download gave no settings header.")));
        return r;
    }
    r.archiveSeconds = archiver.seconds();
    // A saved file does not mean an archived one. With saveFiles on, the report of this failure
    // still names the file.
    if (!location.lastWrite()) {
        fail(r, Failure::Other, {location.lastError()}, location.lastError());
        return r;
    }
    const archive::WriteResult& written = *location.lastWrite();
    r.seriesId = written.seriesId;
    r.newSamples = std::int64_t(written.newSamples);
    // The write result gives a count but no times, so the series is listed again. If that fails,
    // newFirst and newLast stay 0 and the collection still counts as done.
    if (r.newSamples > 0 && !r.memory->eventLog()) {
        // The new readings are the series' newest ones, one interval apart.
        archive::ArchiveStore store(request.location);
        if (const auto after = store.open(&error) ? store.listSeries(&error) : std::nullopt) {
            for (const archive::SeriesInfo& s : *after) {
                if (s.id != written.seriesId) continue;
                r.newLast = s.last;
                // The last sample is one of the new ones, hence the minus 1: 3 new samples at 600
                // seconds ending at 7200 begin at 7200 - 2 * 600 = 6000.
                r.newFirst = s.last - (r.newSamples - 1) * std::int64_t(s.interval);
            }
        }
    }

    // Uses the archive's end from before the download. The end after it would already include the
    // new readings, and the gap in front of them would no longer show.
    r.warnings = collectionWarnings(*r.memory, end, request.every, clock.now(), &reportTime);
    r.outcome = r.warnings.isEmpty() ? Outcome::Ok : Outcome::Warning;
    r.failure = Failure::None;
    return r;
}

}  // namespace collect
