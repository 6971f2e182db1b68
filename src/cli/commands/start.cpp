// SPDX-License-Identifier: GPL-3.0-or-later
// start: Start Recording as the page sends it, from the page as it comes up (the
// last-used settings) with the flags put into its controls and into Detailed Settings.
// "Change" counts as checked when --kind or --preheat is given: those are the controls
// the page lets the user set only with it checked. Otherwise the logger keeps its own
// measuring mode, as on the page.
#include "cli/commands/commands.h"
#include "cli/commands/link_status.h"
#include "cli/commands/start_flags.h"

#include "engine/device/code_tables.h"
#include "engine/device/settings_record.h"
#include "engine/platform/clock.h"
#include "engine/platform/messages.h"
#include "engine/recording/detailed_settings.h"
#include "engine/recording/last_used_settings.h"
#include "engine/recording/logger_control.h"
#include "engine/recording/start_command.h"
#include "engine/recording/start_date_time.h"
#include "engine/recording/start_page_setup.h"
#include "engine/recording/start_warning.h"
#include "engine/platform/translations.h"

#include <cstdio>

#include <QCoreApplication>
#include <QString>
#include <tuple>

namespace cli {
namespace {

// The texts as typed and, beside them, the handles CLI11 returns, since an empty text alone does
// not tell a flag left out from one given as "". The callback reads all of it after parsing.
struct StartOptions {
    std::string interval, mode, at, kind, preheat, upper, lower, wireless, group, unit;
    bool now = false;
    CLI::Option* intervalOpt = nullptr;
    CLI::Option* modeOpt = nullptr;
    CLI::Option* atOpt = nullptr;
    CLI::Option* kindOpt = nullptr;
    CLI::Option* preheatOpt = nullptr;
    // Stands for both limits: --upper and --lower need each other, so lower needs no handle of its
    // own.
    CLI::Option* upperOpt = nullptr;
    CLI::Option* wirelessOpt = nullptr;
    CLI::Option* groupOpt = nullptr;
    CLI::Option* unitOpt = nullptr;
};

int Usage(const std::string& text) {
    PrintError(text);
    return kExitUsage;
}

// An option given with an empty value counts as given, so --group "" sets an empty name, while
// leaving the flag out keeps what the page came up with.
bool Given(const CLI::Option* o) { return o && o->count() > 0; }

// The page and the options as the flags leave them, or a usage error's status.
struct Prepared {
    recording::StartRequest request;
    int status = kExitOk;
};

// Builds the page first and then lays each flag over it, so a setting without a flag keeps the
// page's value. The first flag that does not parse ends it with the usage status; nothing has gone
// to the logger by then.
Prepared Prepare(const StartOptions& o) {
    Prepared p;
    recording::StartRequest& r = p.request;
    // lastUsed stays in the request after the page is built from it, because choosing a kind
    // further down needs it again.
    r.lastUsed = recording::LoadLastSettings();
    r.page = recording::InitialStartPage(r.lastUsed, platform::systemClock());
    recording::StartPageState& page = r.page;
    // Prints the text, marks p as failed and hands back a copy, so that each check can leave with
    // a single return.
    auto fail = [&p](const QString& text) {
        p.status = Usage(text.toStdString());
        return p;
    };
    auto q = [](const std::string& text) { return QString::fromStdString(text); };

    if (Given(o.intervalOpt)) {
        const auto seconds = ParseIntervalName(o.interval);
        if (!seconds) return fail(platform::ui(QT_TRANSLATE_NOOP("hxl", "--interval: '%1' is not one of %2")).arg(q(o.interval), q(IntervalNames())));
        // ParseIntervalName has already refused lengths outside the list, so a row is found here.
        // "120s" and "2m" both arrive as 120 and select the same row.
        page.intervalIndex = device::FindIntervalIndex(*seconds);
    }
    if (Given(o.modeOpt)) {
        const auto endless = ParseEndless(o.mode);
        if (!endless) return fail(platform::ui(QT_TRANSLATE_NOOP("hxl", "--mode: '%1' is not one of one-time, endless")).arg(q(o.mode)));
        page.endless = *endless;
    }
    // The parser refuses --at together with --now. With neither, programmedStart stays as
    // InitialStartPage set it.
    if (Given(o.atOpt)) {
        const auto fields = ParseStartAt(o.at);
        if (!fields) return fail(platform::ui(QT_TRANSLATE_NOOP("hxl", "--at: '%1' is not a local date and time YYYY-MM-DDTHH:MM[:SS]")).arg(q(o.at)));
        page.programmedStart = true;
        page.fields = *fields;
    } else if (o.now) {
        page.programmedStart = false;
    }
    // The logger's field holds bytes, and the programs read them as UTF-8, where a letter
    // outside ASCII takes two bytes or more: the limit is told in bytes.
    for (const auto& [opt, text, name] :
         {std::tuple{o.groupOpt, &o.group, "--group"}, std::tuple{o.unitOpt, &o.unit, "--unit"}}) {
        // size() counts bytes, not letters: with a limit of 8, "Käse1234" has 8 letters but 9
        // bytes and is refused. Both names are checked before either is put on the page.
        if (Given(opt) && text->size() > device::kNameMaxLength)
            return fail(platform::ui(QT_TRANSLATE_NOOP("hxl", "%1: '%2' is %3 bytes in UTF-8; the logger keeps at most %4 (a letter such as "
                           "\u00e4 or \u00e9 takes 2)"))
                            .arg(QLatin1String(name), q(*text))
                            .arg(text->size())
                            .arg(device::kNameMaxLength));
    }
    if (Given(o.groupOpt)) page.groupName = o.group;
    if (Given(o.unitOpt)) page.unitName = o.unit;

    if (Given(o.kindOpt) || Given(o.preheatOpt)) page.changeFlag = 1;
    if (Given(o.kindOpt)) {
        const auto mode = ParseKindName(o.kind);
        if (!mode) return fail(platform::ui(QT_TRANSLATE_NOOP("hxl", "--kind: '%1' is not one of %2")).arg(q(o.kind), q(KindNames())));
        page.measuringMode = *mode;
        // A new kind can bring another preheat row with it. This has to come before --preheat is
        // handled, or it would replace the row the user named.
        page.preheatIndex = recording::PreheatRowAfterChoosing(*mode, page.preheatIndex, r.lastUsed);
    }
    if (Given(o.preheatOpt)) {
        const auto row = ParsePreheatName(o.preheat);
        if (!row) return fail(platform::ui(QT_TRANSLATE_NOOP("hxl", "--preheat: '%1' is not one of %2")).arg(q(o.preheat), q(PreheatNames())));
        // Judged by the mode now on the page, which is the one from --kind if given and otherwise
        // the one the page came up with. So --preheat can pass without --kind when that mode
        // already lets the time be chosen.
        if (recording::PreheatGroupOfMode(page.measuringMode) != recording::PreheatGroup::Choosable)
            return fail(platform::ui(QT_TRANSLATE_NOOP("hxl", "--preheat: the preheat time can be chosen only with --kind voltage-instant")));
        page.preheatIndex = *row;
    }
    return p;
}

// Detailed Settings, opened for the page's measuring mode and ended with OK.
int ApplyDetailedSettings(const StartOptions& o, recording::StartRequest& r) {
    // Without these flags the request's options stay untouched, as if the dialog had not been
    // opened.
    if (!Given(o.upperOpt) && !Given(o.wirelessOpt)) return kExitOk;
    // What the dialog offers depends on the measuring mode, so Prepare must have settled the page
    // before this runs.
    const recording::DetailedSettingsState open = recording::OpenDetailedSettings(r.page.measuringMode, r.options);
    // Starts from what the opened dialog shows, so a flag changes its own control alone:
    // --wireless permit leaves the limits as they were.
    recording::DetailedSettingsEntry entry{open.setLimits, open.upperText, open.lowerText, open.wirelessChoice};
    if (Given(o.upperOpt)) {
        // Limits for a mode that has none are a usage error, not silently dropped.
        if (!open.setLimitsEnabled)
            return Usage(platform::ui(QT_TRANSLATE_NOOP("hxl", "--upper/--lower: the %1 measuring mode has no limits"))
                             .arg(QString::fromUtf8(KindName(r.page.measuringMode)))
                             .toStdString());
        // The limits go in as typed. AcceptDetailedSettings judges the texts, so a bad number
        // comes back as its refusal and not as a usage error.
        entry.setLimits = true;
        entry.upperText = o.upper;
        entry.lowerText = o.lower;
    }
    if (Given(o.wirelessOpt)) {
        // The words must match exactly, in lower case. They are also listed for completion in
        // addStartCommand, and the two places have to agree.
        if (o.wireless == "permit")
            entry.wirelessChoice = recording::kWirelessPermit;
        else if (o.wireless == "forbid")
            entry.wirelessChoice = recording::kWirelessForbid;
        else
            return Usage(platform::ui(QT_TRANSLATE_NOOP("hxl", "--wireless: '%1' is not one of permit, forbid"))
                             .arg(QString::fromStdString(o.wireless))
                             .toStdString());
    }
    const recording::DetailedSettingsResult accepted =
        recording::AcceptDetailedSettings(r.page.measuringMode, entry, r.options);
    // A refusal gives kExitRefused, apart from the kExitUsage of a mistyped flag, and leaves
    // r.options as it was.
    if (!accepted.accepted()) {
        platform::showMessage(QString::fromStdString(accepted.refusal));
        return kExitRefused;
    }
    r.options = *accepted.options;
    return kExitOk;
}

// The programmed start's fields and that the time lies ahead, as the start will check them.
int CheckProgrammedStart(const recording::StartPageState& page) {
    // An immediate start does not use the date fields, so they are not judged.
    if (!page.programmedStart) return kExitOk;
    const recording::StartFieldsCheck check = recording::CheckStartFields(page.fields);
    if (!check.ok()) {
        // Every message is shown, so several wrong fields can be corrected in one go.
        for (const std::string& m : check.messages) platform::showMessage(QString::fromStdString(m));
        return kExitRefused;
    }
    const std::optional<std::time_t> start = recording::FieldsLocalTime(page.fields);
    // Fields can pass the check above and still have no local time. A start equal to the current
    // second is refused too: at 08:00:00 sharp, 08:00:00 is no longer ahead.
    if (!start || *start <= platform::systemClock().now()) {
        platform::showMessage(QString::fromUtf8(recording::kStartInPastError));
        return kExitRefused;
    }
    return kExitOk;
}

// Returns at the first step that does not succeed, with that step's status. Prepare comes first
// because the later steps read the measuring mode and the date from its page.
int runStart(Context& ctx, const StartOptions& o) {
    Prepared p = Prepare(o);
    if (p.status != kExitOk) return p.status;
    if (const int status = ApplyDetailedSettings(o, p.request); status != kExitOk) return status;

    // The date is checked before the erase question: a start it would refuse asks nothing.
    if (const int status = CheckProgrammedStart(p.request.page); status != kExitOk) return status;

    // Asked for only once the flags, the detailed settings and the date have passed, so errors in
    // those come back without it.
    device::Connection& conn = ctx.session.connection();
    // The question is skipped when the warning is switched off. A "no" ends here, before
    // StartRecording is called, so the logger's data stays.
    if (!recording::StartWarningSwitchedOff() && !platform::askYesNo(QString::fromUtf8(recording::kStartWarningText)))
        return kExitCancelled;
    const recording::StartResult result =
        recording::StartRecording(conn, p.request, platform::systemClock(), {});
    return ExitStatusOf(result.outcome);
}

}  // namespace

// Declares the flags and ties them to a shared StartOptions. CLI11 writes into its members and the
// callback reads them after this function has returned, so the callback's copy of the pointer
// keeps them alive; ctx is held by reference and must outlive app.
void addStartCommand(CLI::App& app, Context& ctx) {
    auto o = std::make_shared<StartOptions>();
    CLI::App* sub = app.add_subcommand(
        "start", helpText(QT_TRANSLATE_NOOP("hxl", "Start a recording (the logger's recorded data is erased). Without flags: the last-used settings")));
    addCommonOptions(*sub, ctx.options);
    o->intervalOpt = sub->add_option("--interval", o->interval,
                                     platform::ui(QT_TRANSLATE_NOOP("hxl", "Recording interval: %1")).arg(QString::fromStdString(IntervalNames())).toStdString());
    // Split from the same list the help text shows, so help and completion offer the same words.
    ctx.completion.offerWords(o->intervalOpt, WordsOfList(IntervalNames()));
    o->modeOpt = sub->add_option("--mode", o->mode, helpText(QT_TRANSLATE_NOOP("hxl", "Recording mode: one-time or endless")));
    ctx.completion.offerWords(o->modeOpt, {"one-time", "endless"});
    o->atOpt = sub->add_option("--at", o->at, helpText(QT_TRANSLATE_NOOP("hxl", "Programmed start at this local time, YYYY-MM-DDTHH:MM[:SS]")));
    auto* now = sub->add_flag("--now", o->now, helpText(QT_TRANSLATE_NOOP("hxl", "Immediate start")));
    // Giving both is an error of the parser, and the callback does not run.
    o->atOpt->excludes(now);
    o->kindOpt = sub->add_option("--kind", o->kind,
                                 platform::ui(QT_TRANSLATE_NOOP("hxl", "Measuring mode: %1")).arg(QString::fromStdString(KindNames())).toStdString());
    ctx.completion.offerWords(o->kindOpt, WordsOfList(KindNames()));
    o->preheatOpt = sub->add_option("--preheat", o->preheat,
                                    platform::ui(QT_TRANSLATE_NOOP("hxl", "Preheat time (voltage-instant only): %1"))
                                        .arg(QString::fromStdString(PreheatNames()))
                                        .toStdString());
    ctx.completion.offerWords(o->preheatOpt, WordsOfList(PreheatNames()));
    o->upperOpt = sub->add_option("--upper", o->upper, helpText(QT_TRANSLATE_NOOP("hxl", "Upper limit, in the measuring mode's unit (with --lower)")));
    auto* lower = sub->add_option("--lower", o->lower, helpText(QT_TRANSLATE_NOOP("hxl", "Lower limit, in the measuring mode's unit (with --upper)")));
    // Set in both directions, since needs() works one way: with only one of the two lines, the
    // other limit could be given alone.
    o->upperOpt->needs(lower);
    lower->needs(o->upperOpt);
    o->wirelessOpt = sub->add_option("--wireless", o->wireless, helpText(QT_TRANSLATE_NOOP("hxl", "Start by wireless communication: permit or forbid")));
    ctx.completion.offerWords(o->wirelessOpt, {"permit", "forbid"});
    o->groupOpt = sub->add_option("--group", o->group,
                                  helpText(QT_TRANSLATE_NOOP("hxl", "Group name, up to 8 bytes in UTF-8: 8 ASCII characters, fewer with letters such as "
                                  "\u00e4 (default: empty)")));
    o->unitOpt = sub->add_option("--unit", o->unit,
                                 helpText(QT_TRANSLATE_NOOP("hxl", "Unit name, up to 8 bytes in UTF-8, as --group (default: empty)")));
    // The status goes into ctx.exitCode, because a CLI11 callback returns nothing.
    sub->callback([&ctx, o] { ctx.exitCode = runStart(ctx, *o); });
}

}  // namespace cli
