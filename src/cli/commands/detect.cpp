// SPDX-License-Identifier: GPL-3.0-or-later
// detect: the logger search of the port page's "Auto Detect", USB first and then the
// serial ports; --save stores what was found as the page's Set does.
#include "cli/commands/commands.h"
#include "cli/standard_output.h"

#include "engine/device/comset_store.h"
#include "engine/device/device_operation.h"
#include "engine/device/logger_search.h"
#include "engine/platform/translations.h"

#include <cstdio>

namespace cli {
namespace {

// Looks for a logger over USB and then over the serial ports, and stops at the first that answers.
// runDetect narrows the search when a port was named, prints what was found and stores it on
// request. The two find functions each open their own device operation, which ends when they
// return, so it is over before anything is stored.
struct DetectOptions {
    bool save = false;
};

bool findOverUsb(device::Connection& conn) {
    device::DeviceOperation op(conn, device::BusyRule::Leave);
    return device::UsbLoggerFound(conn);
}

// The COM number the logger answered at, or 0. Only `only` (a COM number) when given.
int findOverSerial(device::Connection& conn, int only) {
    device::DeviceOperation op(conn);
    // An operation that did not start gives 0, the same as no logger found.
    if (!op.started()) return 0;
    device::DeviceCommandBlock block;
    device::SerialSearchHooks hooks;
    hooks.searching = [](int) {};
    int found = 0;
    hooks.found = [&found](int port) { found = port; };
    if (only > 0) {
        // The connection counts ports from 0: COM3 is index 2.
        conn.setPortIndex(only - 1);
        // Tries the connection's own speed first and the fallback speed only if that gets no
        // answer. Other ports are not searched.
        if (device::TryPort(conn, block, only, conn.baudRate(), false, hooks) ||
            device::TryPort(conn, block, only, device::kFallbackSpeed, true, hooks))
            return only;
        return 0;
    }
    const device::PortAvailability ports = device::ProbeComPorts(conn.serial());
    return device::SearchSerialPorts(conn, block, ports.available, ports.count, hooks);
}

int runDetect(Context& ctx, const DetectOptions& opts) {
    device::Connection& conn = ctx.session.connection();
    const std::optional<device::Connection::LinkOverride> only = ParsePortOption(ctx.options.port);
    // Without a named port both ways are open; a named one leaves only its own kind, so USB alone
    // never falls through to the serial search.
    const bool tryUsb = !only || only->kind == device::kKindUsb;
    const bool trySerial = !only || only->kind == device::kKindRs232c;

    if (tryUsb && findOverUsb(conn)) {
        std::printf("%s\n", platform::ui(QT_TRANSLATE_NOOP("hxl", "%1 via USB")).arg(QLatin1String(device::kSearchModelName)).toUtf8().constData());
        FlushOut();
        // The result is printed before it is stored, so the user learns of the logger even if
        // storing fails.
        if (opts.save && !device::StoreUsbConnection(conn, true)) return kExitStoreFailed;
        return kExitOk;
    }
    if (trySerial) {
        // Converts the index back to a COM number, index 2 to COM3; 0 asks for the search of all
        // available ports.
        const int com = findOverSerial(conn, only ? only->portIndex + 1 : 0);
        if (com > 0) {
            std::printf("%s\n", platform::ui(QT_TRANSLATE_NOOP("hxl", "%1 at COM%2"))
                                     .arg(QLatin1String(device::kSearchModelName))
                                     .arg(com)
                                     .toUtf8()
                                     .constData());
            FlushOut();
            if (opts.save && !device::StoreSerialConnection(conn, com, 0, true)) return kExitStoreFailed;
            return kExitOk;
        }
    }
    platform::showMessage(QString::fromUtf8(device::kNotConnectedText));
    return kExitNoLogger;
}

}  // namespace

void addDetectCommand(CLI::App& app, Context& ctx) {
    // Captured by the callback, so the options outlive this function.
    auto opts = std::make_shared<DetectOptions>();
    CLI::App* sub = app.add_subcommand("detect", helpText(QT_TRANSLATE_NOOP("hxl", "Find the logger: USB first, then the serial ports COM1-COM8")));
    addCommonOptions(*sub, ctx.options);
    sub->add_flag("--save", opts->save,
                  helpText(QT_TRANSLATE_NOOP("hxl", "Store the connection found as the program's port settings (for all device types)")));
    sub->callback([&ctx, opts] { ctx.exitCode = runDetect(ctx, *opts); });
}

}  // namespace cli
