/*
 * Writes a report as a PDF, with one or more pages for each curve: settings, chart, statistics,
 * excursions, gaps and sources. writeReportPdf runs layOut twice over the same writer settings,
 * first with a Pages object that has no painter and only counts, then with one that paints and
 * knows the total. Pages keeps the current height and page number, and its blocks move both in the
 * same way with or without a painter; if the two runs differed, the page totals in the footers
 * would be wrong. The finished bytes are built in memory and go to the file at the end.
 */
#include "viewers/report/report_pdf.h"

#include "engine/device/code_tables.h"
#include "viewers/core/local_time.h"
#include "viewers/report/report_chart.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace report {

namespace {

// In the writer's units, which writeReportPdf sets to points.
constexpr double kChartHeight = 230;
constexpr double kBodySize = 8.5;

using Row = std::vector<QString>;

// Lays the report out page by page. The first run only measures (no painter), so the
// second knows how many pages there are for "Page n of N".
class Pages {
public:
    // Keeps references to the report, the options and the writer, so they must outlive this
    // object. Page size, margins and resolution must be set on the writer beforehand, as the
    // measures are taken from it once, here.
    Pages(QPdfWriter& writer, QPainter* painter, const viewer::Report& report, const PdfOptions& options, int total)
        : writer_(writer), p_(painter), report_(report), options_(options), total_(total) {
        width_ = writer.width();
        footer_ = metrics(body()).height() * 2;
        bottom_ = writer.height() - footer_;
        if (p_) p_->setFont(body());
    }

    int pages() const { return page_; }

    QFont body() const { return font(kBodySize, false); }
    QFont font(double size, bool bold) const {
        QFont f;
        f.setPointSizeF(size);
        f.setBold(bold);
        return f;
    }
    // Measured for the writer and not the screen, so the counting run gets the same sizes as the
    // painting run without having a painter.
    QFontMetricsF metrics(const QFont& f) const { return QFontMetricsF(f, &writer_); }

    void heading(const QString& text, double size = 11) {
        const QFont f = font(size, true);
        const double h = metrics(f).height() * 1.6;
        // Asks for two body lines more than the heading itself takes.
        need(h + metrics(body()).height() * 2);  // never alone at the foot of a page
        if (p_) {
            p_->setFont(f);
            p_->drawText(QRectF(0, y_ + h * 0.3, width_, h), Qt::AlignLeft | Qt::AlignTop, text);
            p_->setFont(body());
        }
        // Outside the painter test, like the other steps of y_, so that the counting run breaks
        // pages in the same places.
        y_ += h + 2;
    }

    // Wrapped text across the page's width; mono: in the fixed-width font.
    void paragraph(const QString& text, bool mono = false) {
        const QFont f = mono ? monoFont() : body();
        const int flags = mono ? int(Qt::TextWrapAnywhere) : int(Qt::TextWordWrap);
        // The height of 1e6 stands for no limit: the text wraps at the page width and the result
        // tells how tall it became.
        const QRectF r = metrics(f).boundingRect(QRectF(0, 0, width_, 1e6), flags, text);
        need(r.height());
        if (p_) {
            p_->setFont(f);
            p_->drawText(QRectF(0, y_, width_, r.height() + 1), flags, text);
            p_->setFont(body());
        }
        y_ += r.height() + (mono ? 1 : 3);
    }
    QFont monoFont() const {
        // The style hint lets Qt choose another fixed-width font where no family of this name
        // exists.
        QFont f = font(kBodySize - 0.5, false);
        f.setFamily(QStringLiteral("monospace"));
        f.setStyleHint(QFont::Monospace);
        return f;
    }

    // Rows of cells in columns of the given shares of the width; a header row repeats on
    // each page the table runs onto.
    void table(const Row& header, const std::vector<Row>& rows, const std::vector<double>& shares) {
        const double line = metrics(body()).height() + 2;
        auto cellFont = [&](bool bold) { return font(kBodySize, bold); };
        auto drawRow = [&](const Row& row, bool bold) {
            // The tallest cell sets the row's height (a hash or a long path wraps).
            double h = line;
            std::vector<double> widths;
            // Words wrap at spaces; a hash or a path without any, anywhere.
            auto wrap = [](const QString& text) {
                return text.contains(u' ') ? int(Qt::TextWordWrap) : int(Qt::TextWrapAnywhere);
            };
            for (std::size_t c = 0; c < row.size(); ++c) {
                // Cells are matched to shares by position, so shares needs at least as many
                // entries as the longest row has cells.
                widths.push_back(width_ * shares[c]);
                // The 4 units taken off keep neighbouring columns apart. Drawing below uses the
                // same width and wrap flags, or the measured height would not fit the drawn text.
                const QRectF r = metrics(cellFont(bold))
                                     .boundingRect(QRectF(0, 0, widths[c] - 4, 1e6), wrap(row[c]), row[c]);
                h = std::max(h, r.height() + 2);
            }
            if (p_) {
                p_->setFont(cellFont(bold));
                double x = 0;
                for (std::size_t c = 0; c < row.size(); ++c) {
                    p_->drawText(QRectF(x, y_ + 1, widths[c] - 4, h), wrap(row[c]), row[c]);
                    x += widths[c];
                }
                p_->setFont(body());
                p_->setPen(QPen(QColor(200, 200, 200), 0.4));
                p_->drawLine(QLineF(0, y_ + h, width_, y_ + h));
                // Text is drawn with the pen too, so the grey of the rule must not carry over to
                // the next row.
                p_->setPen(Qt::black);
            }
            y_ += h;
        };
        if (!header.empty()) {
            // Room for two lines, so that the header is not parted from its first row.
            need(line * 2);
            drawRow(header, true);
        }
        for (const Row& row : rows) {
            if (y_ + line > bottom_) {
                newPage();
                if (!header.empty()) drawRow(header, true);
            }
            drawRow(row, false);
        }
        y_ += 6;
    }

    void chart(const viewer::ReportCurve& curve) {
        // The chart has a fixed height and is not split: it moves to the next page whole. The
        // counting run therefore needs the height alone.
        need(kChartHeight);
        if (p_) paintChart(*p_, QRectF(0, y_, width_, kChartHeight), curve, report_.spanFrom(), report_.spanTo(),
                           options_.dateOrder);
        y_ += kChartHeight + 6;
    }

    void space(double h) { y_ += h; }

    void newPage() {
        if (p_) {
            // The footer has to be drawn before the writer moves on, as a page that has been left
            // cannot be painted any more.
            footer();
            writer_.newPage();
        }
        ++page_;
        y_ = 0;
    }

    void finish() {
        // The last page is not followed by newPage, which draws the footer of the others.
        if (p_) footer();
    }

private:
    void need(double h) {
        // At the top of a page nothing is gained by breaking: a block taller than a page would
        // just leave an empty one behind.
        if (y_ > 0 && y_ + h > bottom_) newPage();
    }

    void footer() {
        const double top = writer_.height() - footer_ * 0.6;
        // The offset text takes a span; giving the same moment twice yields the offset at the time
        // the report was made.
        const QString made = QStringLiteral("Made by %1 %2 on %3 (%4)")
                                 .arg(options_.madeBy, report_.version,
                                      viewer::localDateTimeText(report_.made, options_.dateOrder),
                                      viewer::utcOffsetsText(report_.made.toSecsSinceEpoch(),
                                                             report_.made.toSecsSinceEpoch()));
        p_->setFont(font(7.5, false));
        p_->setPen(QPen(QColor(90, 90, 90)));
        p_->drawText(QRectF(0, top, width_, footer_), Qt::AlignLeft | Qt::AlignTop, made);
        // Left and right halves of the footer share one rectangle and differ only in alignment.
        // The larger of total_ and page_ is shown, so the text cannot read "Page 3 of 2".
        p_->drawText(QRectF(0, top, width_, footer_), Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("Page %1 of %2").arg(page_).arg(std::max(total_, page_)));
        p_->setPen(Qt::black);
        p_->setFont(body());
    }

    QPdfWriter& writer_;
    // Null in the counting run; each use is behind a test or in footer(), which is called only
    // with a painter.
    QPainter* p_;
    const viewer::Report& report_;
    const PdfOptions& options_;
    int total_;
    double width_ = 0;
    double footer_ = 0;
    double bottom_ = 0;
    double y_ = 0;
    // Starts at 1 because the writer begins with a page already open, without a call to newPage.
    int page_ = 1;
};

QString timeText(double t, int order) {
    return viewer::localDateTimeText(QDateTime::fromSecsSinceEpoch(qint64(std::llround(t))), order);
}

QString valueText(double v, int decimals, const QString& unit) {
    const QString n = QString::number(v, 'f', decimals);
    return unit.isEmpty() ? n : n + u' ' + unit;
}

QString orUnknown(const QString& text, const QString& unknown) { return text.isEmpty() ? unknown : text; }

QString limitsText(const viewer::ReportCurve& c) {
    if (!c.limits.any()) {
        // Without a model the data came with no settings to take limits from, so the text explains
        // why there are none. With a model, a plain "none" is the whole answer.
        return c.limitsFrom == QLatin1String("none") && c.model.isEmpty()
                   ? QStringLiteral("none (a data file keeps no settings header; give limits to check against)")
                   : QStringLiteral("none");
    }
    QStringList parts;
    if (c.limits.upper) parts << QStringLiteral("upper ") + valueText(*c.limits.upper, c.curve.decimals, c.curve.unit);
    if (c.limits.lower) parts << QStringLiteral("lower ") + valueText(*c.limits.lower, c.curve.decimals, c.curve.unit);
    // With one decimal this reads, for example, "upper 8.0 C, lower 2.0 C", followed in brackets
    // by where the limits came from.
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" (") + c.limitsFrom + u')';
}

QString intervalText(double seconds) {
    if (const char* text = device::IntervalText(std::uint16_t(seconds)); text && seconds < 65536)
        return QString::fromLatin1(text).trimmed();
    // An interval without a text in the device table is shown as its number of seconds.
    return QStringLiteral("%1 s").arg(seconds);
}

void curvePages(Pages& pages, const viewer::Report& report, const viewer::ReportCurve& c, const PdfOptions& o) {
    const int order = o.dateOrder;
    const int d = c.curve.decimals;
    const QString& unit = c.curve.unit;
    // Without a group the unit stands alone, and if that is empty too the title uses the curve's
    // own name.
    const QString names = c.group.isEmpty() ? c.unit : c.group + QStringLiteral(" / ") + c.unit;
    pages.heading(QStringLiteral("Recording report: ") + orUnknown(names, c.curve.name), 15);
    // Shared by the three tables of names and values: 30 % of the width for the name, 70 % for the
    // value.
    const std::vector<double> half{0.3, 0.7};
    pages.heading(QStringLiteral("Logger"));
    pages.table({}, {{QStringLiteral("Group"), orUnknown(c.group, QStringLiteral("(none)"))},
                     {QStringLiteral("Unit"), orUnknown(c.unit, QStringLiteral("(none)"))},
                     {QStringLiteral("Model"), orUnknown(c.model, QStringLiteral("not kept in the data file"))}},
                half);
    pages.heading(QStringLiteral("Recording"));
    // Values that the source did not supply are spelled out as "not known" or "-", so the rows are
    // the same in each report. A delay of 0 or 1 readings counts as "none".
    std::vector<Row> settings{
        {QStringLiteral("Interval"), c.curve.interval > 0 ? intervalText(c.curve.interval) : QStringLiteral("-")},
        {QStringLiteral("Mode"), orUnknown(c.recordingMode, QStringLiteral("not known"))},
        {QStringLiteral("Start"), orUnknown(c.startMethod, QStringLiteral("not known"))},
        {QStringLiteral("First reading"),
         c.recordingStart ? timeText(*c.recordingStart, order) : QStringLiteral("not known")},
        {QStringLiteral("Limits"), limitsText(c)},
        {QStringLiteral("Alarm delay"),
         report.delay > 1 ? QStringLiteral("%1 readings").arg(report.delay) : QStringLiteral("none")},
        {QStringLiteral("Report range"), QStringLiteral("%1 to %2, %3")
                                             .arg(timeText(report.spanFrom(), order), timeText(report.spanTo(), order),
                                                  viewer::localTimeLabel(qint64(report.spanFrom()),
                                                                         qint64(report.spanTo())))},
    };
    pages.table({}, settings, half);
    pages.chart(c);

    const viewer::CurveStatistics& s = c.stats;
    const viewer::ExcursionSummary& x = c.excursions;
    pages.heading(QStringLiteral("Statistics"));
    std::vector<Row> stats{{QStringLiteral("Readings"), QString::number(s.count)}};
    // Without readings there is no first, minimum or mean to print, so the table stops at the
    // count of 0.
    if (s.count) {
        stats.push_back({QStringLiteral("First"), timeText(s.first, order)});
        stats.push_back({QStringLiteral("Last"), timeText(s.last, order)});
        stats.push_back({QStringLiteral("Minimum"),
                         valueText(s.min, d, unit) + QStringLiteral(" at ") + timeText(s.minTime, order)});
        stats.push_back({QStringLiteral("Maximum"),
                         valueText(s.max, d, unit) + QStringLiteral(" at ") + timeText(s.maxTime, order)});
        // Mean and deviation get two decimals more than the readings: a curve with one decimal
        // shows three.
        stats.push_back({QStringLiteral("Mean"), valueText(s.mean, d + 2, unit)});
        stats.push_back({QStringLiteral("Standard deviation"), valueText(s.stdDev, d + 2, unit)});
        stats.push_back({QStringLiteral("Gaps"), QStringLiteral("%1 (%2 readings missing)").arg(s.gaps.size()).arg(s.missing)});
    }
    // These rows appear whenever a limit is set, also with no excursions: "0, 0:00:00 in all" says
    // that the check was made.
    if (c.limits.any()) {
        stats.push_back({QStringLiteral("Excursions above"),
                         QStringLiteral("%1, %2 in all").arg(x.above).arg(durationText(x.timeAbove))});
        stats.push_back({QStringLiteral("Excursions below"),
                         QStringLiteral("%1, %2 in all").arg(x.below).arg(durationText(x.timeBelow))});
    }
    pages.table({}, stats, half);

    if (c.limits.any()) {
        pages.heading(QStringLiteral("Excursions"));
        if (x.excursions.empty()) {
            pages.paragraph(QStringLiteral("The readings stayed within the limits."));
        } else {
            std::vector<Row> rows;
            int n = 0;
            for (const viewer::Excursion& e : x.excursions)
                rows.push_back({QString::number(++n),
                                e.side == viewer::Excursion::Above ? QStringLiteral("above") : QStringLiteral("below"),
                                timeText(e.start, order), timeText(e.end, order), durationText(e.duration),
                                QString::number(e.readings), valueText(e.extreme, d, unit), timeText(e.extremeTime, order)});
            // Eight shares for eight cells, adding up to 1. A new column needs a share of its own,
            // taken from the others.
            pages.table({QStringLiteral("#"), QStringLiteral("Side"), QStringLiteral("Start"), QStringLiteral("End"),
                         QStringLiteral("Duration"), QStringLiteral("Count"), QStringLiteral("Extreme"),
                         QStringLiteral("At")},
                        rows, {0.04, 0.07, 0.2, 0.2, 0.1, 0.07, 0.12, 0.2});
        }
    }
    if (!s.gaps.empty()) {
        pages.heading(QStringLiteral("Gaps"));
        std::vector<Row> rows;
        int n = 0;
        for (const viewer::Gap& g : s.gaps)
            rows.push_back({QString::number(++n), timeText(g.after, order), timeText(g.before, order),
                            QString::number(g.missing)});
        pages.table({QStringLiteral("#"), QStringLiteral("Last reading before"), QStringLiteral("First reading after"),
                     QStringLiteral("Readings missing")},
                    rows, {0.06, 0.3, 0.3, 0.34});
    }
    pages.heading(QStringLiteral("Sources"));
    // Each on lines of its own, in a fixed-width font without ligatures, so that paths and
    // hashes read and copy exactly.
    for (const viewer::ReportSource& src : c.sources) {
        pages.paragraph(src.name, true);
        // Without a hash the note takes its place, so the report says why it is missing.
        pages.paragraph(src.sha256.isEmpty() ? QStringLiteral("  no SHA-256: ") + src.note
                                             : QStringLiteral("  SHA-256 ") + src.sha256,
                        true);
    }
    // A curve with no listed sources still names the path it came from.
    if (c.sources.empty()) pages.paragraph(QStringLiteral("No source file: ") + c.curve.path);
}

void layOut(Pages& pages, const viewer::Report& report, const PdfOptions& options) {
    bool first = true;
    for (const viewer::ReportCurve& c : report.curves) {
        // The break comes before each curve but the first, so no empty page is left at either end.
        if (!first) pages.newPage();
        first = false;
        curvePages(pages, report, c, options);
    }
    pages.finish();
}

}  // namespace

QPageSize::PageSizeId pageSizeFor(const QLocale& locale) {
    // Canada is named separately because its locales count as metric and would otherwise get A4. A
    // British locale is imperial of the UK kind and gets A4.
    return locale.measurementSystem() == QLocale::ImperialUSSystem || locale.territory() == QLocale::Canada
               ? QPageSize::Letter
               : QPageSize::A4;
}

QString durationText(double seconds) {
    // Negative lengths become 0, and rounding comes before the split, so 59.6 seconds give 0:01:00
    // and not 0:00:60.
    const auto total = qint64(std::llround(std::max(0.0, seconds)));
    // 93784 seconds are 1 day and 7384 seconds, which print as "1 d 2:03:04"; under a day the day
    // part is left out.
    const qint64 days = total / 86400, rest = total % 86400;
    const QString clock = QStringLiteral("%1:%2:%3")
                              .arg(rest / 3600)
                              .arg(rest % 3600 / 60, 2, 10, QChar(u'0'))
                              .arg(rest % 60, 2, 10, QChar(u'0'));
    return days ? QStringLiteral("%1 d %2").arg(days).arg(clock) : clock;
}

QString writeReportPdf(const viewer::Report& report, const QString& path, const PdfOptions& options) {
    auto cannot = [&](const QString& why) { return QStringLiteral("%1: cannot be written: %2").arg(path, why); };
    // An empty string means success, any other result is the message to show. A report without
    // curves is refused before anything is opened.
    if (report.curves.empty()) return QStringLiteral("no curve to report on");
    QByteArray bytes;
    {
        // Painting into memory means that a failure there leaves an existing file at path
        // untouched. The inner block also closes the writer and the buffer before the bytes are
        // used.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(options.pageSize));
        writer.setPageMargins(QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter);
        writer.setResolution(72);  // a unit is a point
        writer.setTitle(QStringLiteral("Recording report"));
        writer.setCreator(options.madeBy + u' ' + report.version);
        // The total of 0 does no harm in this run, as no footer is drawn without a painter.
        Pages counting(writer, nullptr, report, options, 0);
        layOut(counting, report, options);
        QPainter painter;
        if (!painter.begin(&writer)) return cannot(QStringLiteral("the PDF could not be made"));
        Pages pages(writer, &painter, report, options, counting.pages());
        layOut(pages, report, options);
        // Ending the painter completes the document; until then the bytes are not a whole PDF.
        painter.end();
    }
    // QSaveFile writes to a temporary file and replaces the target on commit, so an earlier report
    // survives a full disk or a broken write.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return cannot(out.errorString());
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        // Fetched before cancelling, so that the message gives the reason for the write or commit
        // failing.
        const QString why = out.errorString();
        out.cancelWriting();
        return cannot(why);
    }
    return {};
}

}  // namespace report
