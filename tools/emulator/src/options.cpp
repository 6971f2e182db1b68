/*
 * Turns the command line into one ProgramOptions value and holds the help text. The arguments are
 * read once from left to right, and the first bad one ends the parse with a message for the
 * caller. Logger settings collect in locals and are laid over the model preset only after the
 * loop, so the model option may stand anywhere among the others. Choices that depend on more than
 * one option, such as the port name that goes with USB, are settled there as well.
 */
#include "options.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace emulator {

// The defaults and limits in this text are typed by hand, so a change to a check in parseOptions
// or to a default has to be repeated here.
const char* usageText() {
    return R"(Usage: hxl30-emulator [options] [-- program [args...]]

Puts a simulated HXL-30M/HXL-30 logger on a pseudo-terminal, prints the pty path on the
first line of standard output and answers until SIGINT or SIGTERM (or until the program
given after "--" ends).

Logger:
  --model NAME|CODE      hxl30m (default), hxl30, or a model code such as 0x50F0,
                         0x2404, 0x3504; unknown codes give an unknown instrument
  --sets older|newer|both  identification command sets answered (default by model)
  --battery N            battery consumption counter at power-up (default 1200000)
  --digit-start-time     write the start time in digit form instead of the time value
  --state FILE           keep the logger's state in FILE between runs; the logger
                         goes on recording while the emulator is not running
  --seed N               seed of sample noise, event times and line faults (default 1)
  --clock-factor F       run the logger's clock F times faster than the wall clock

Recording already in memory (ignored when --state loads a saved logger):
  --prefill KIND         V, v (voltage), W (moisture), H, L (pulses) or E (events)
  --readings N           readings (events) taken so far (default 1000)
  --interval S           seconds between readings (default 60)
  --one-time             one time recording (default endless; stops when full)
  --stopped              the recording was stopped after its last reading
  --group TEXT, --unit TEXT  group and unit names (up to 8 characters)

Line:
  --usb                  behave as the USB virtual serial port (any speed answers)
  --speeds LIST          serial speeds answered, e.g. 4800,9600,19200 (default), or any
  --pacing               move bytes at the line's bit rate (bit rate / 10 bytes per s)
  --usb-rate BPS         with --usb --pacing: the rate to pace at
  --register NAME        enter the pty in the port map as NAME (COM<n> or USB) and
                         remove the entry at exit; --usb registers as USB by default
  --no-register          do not touch the port map
  --port-map DIR         use DIR as the port map instead of the user's
  --scratch-config       use a temporary configuration folder (XDG_CONFIG_HOME) for
                         this run and the program, removed at exit

Line faults (per reply; P is a probability 0..1):
  --drop P, --drop-every N         replies lost
  --corrupt P, --corrupt-every N   one byte of a reply flipped
  --delay MS --delay-p P, --delay-every N   replies held back MS milliseconds
  --stall MS --stall-p P, --stall-every N   replies stop halfway for MS milliseconds
  --drop-bytes P, --corrupt-bytes P         per-byte loss and damage
  --garbage N            N random bytes before every reply
  --pull-at N            close the pty while sending reply N
  --faults-on CMD,...    apply faults only to these command codes (e.g. 67 = block)

Inspection:
  --log FILE             append one JSON line per request frame to FILE, flushed per
                         line: time, link and speed, command, result ("ok" or another
                         reply status, "dropped" when a line fault spoilt the reply, "no
                         answer" for a request at a speed the logger does not take) and
                         the request's fields decoded (see docs/emulator.md)
  --dump-state FILE      print the logger state saved in FILE (the --state format) as
                         JSON and exit: settings, header, recorded count, battery, memo;
                         exit status 1 when FILE is missing or damaged

  --quiet                print only the pty path
  -h, --help             this text
  --version              print "hxl30-emulator <version>" and exit
)";
}

namespace {

// Accepts a text only when strtod uses up all of it: "0.5" passes, "0.5x" and an empty text do
// not. On failure *out keeps its old value.
bool number(const std::string& s, double* out) {
    char* end = nullptr;
    // strtod reports a result out of range through errno but does not clear it on success, so an
    // old error would otherwise make a good number fail.
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0' || errno != 0) return false;
    *out = v;
    return true;
}

// Base 0 lets the prefix choose the base: "10" is 10, "0x10" is 16 and "010" is 8. The limit max
// lets callers narrow the result with a cast and lose nothing, as --model does with 0xFFFF and
// std::uint16_t.
bool integer(const std::string& s, unsigned long long* out, unsigned long long max) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(s.c_str(), &end, 0);
    // strtoull itself takes "-1" and returns the largest value, hence the look at the first
    // character.
    if (s.empty() || s[0] == '-' || *end != '\0' || errno != 0 || v > max) return false;
    *out = v;
    return true;
}

}  // namespace

std::optional<ProgramOptions> parseOptions(int argc, char** argv, std::string* error) {
    ProgramOptions o;
    Prefill pre;
    bool wantPrefill = false;
    bool noRegister = false;
    // The optionals tell "not given" from a value that equals a default, so the preset keeps its
    // own command sets and battery counter unless the user names others.
    std::optional<CommandSets> sets;
    std::optional<LoggerConfig> model;
    LoggerConfig line;  // line and state settings gathered apart from the model preset
    std::optional<std::uint32_t> battery;
    bool digits = false;
    std::uint64_t seed = 1;
    std::string stateFile;
    FaultConfig faults;

    // Lets a branch set the message and leave in one return statement; whatever was parsed so far
    // is discarded with o.
    auto fail = [&](const std::string& text) -> std::optional<ProgramOptions> {
        *error = text;
        return std::nullopt;
    };

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--") {
            // Words after "--" go to the program untouched, even those that look like options.
            // With nothing after it the list stays empty and main starts no child.
            for (++i; i < argc; ++i) o.program.emplace_back(argv[i]);
            break;
        }
        std::string value;
        bool hasValue = false;
        // Splits at the first "=", so --state=a=b gives the value "a=b". A value given as the next
        // argument does not pass through here and keeps its equals signs as well.
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            hasValue = true;
        }
        // Prefers the part after "="; otherwise it moves the loop's own counter i on to the next
        // argument, so an option may call it only once. That argument is taken as it stands, which
        // lets a group name begin with a dash.
        auto take = [&](std::string* v) {
            if (hasValue) {
                *v = value;
                return true;
            }
            if (i + 1 >= argc) return false;
            *v = argv[++i];
            return true;
        };
        // The target is written only after the range check, so a refused value leaves the fault
        // setting alone.
        auto takeProb = [&](double* p) {
            std::string v;
            double d = 0;
            if (!take(&v) || !number(v, &d) || d < 0 || d > 1) return false;
            *p = d;
            return true;
        };
        auto takeInt = [&](unsigned long long max, unsigned long long* out) {
            std::string v;
            return take(&v) && integer(v, out, max);
        };
        unsigned long long n = 0;
        std::string v;

        if (arg == "-h" || arg == "--help") {
            // Only sets a flag: the arguments after it are still parsed, and an error among them
            // is reported instead of the help.
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--model") {
            // The spelled names are tried first; any other text must be a number up to 0xFFFF,
            // from which forModel() makes the preset.
            if (!take(&v)) return fail("--model needs a value");
            if (v == "hxl30m" || v == "HXL-30M") model = LoggerConfig::hxl30m();
            else if (v == "hxl30" || v == "HXL-30") model = LoggerConfig::hxl30();
            else if (integer(v, &n, 0xFFFF)) model = LoggerConfig::forModel(static_cast<std::uint16_t>(n));
            else return fail("unknown model: " + v);
        } else if (arg == "--sets") {
            if (!take(&v)) return fail("--sets needs a value");
            if (v == "older") sets = CommandSets::Older;
            else if (v == "newer") sets = CommandSets::Newer;
            else if (v == "both") sets = CommandSets::Both;
            else return fail("--sets takes older, newer or both");
        } else if (arg == "--battery") {
            if (!takeInt(0xFFFFFFFF, &n)) return fail("--battery needs a counter value");
            battery = static_cast<std::uint32_t>(n);
        } else if (arg == "--digit-start-time") {
            digits = true;
        } else if (arg == "--state") {
            if (!take(&stateFile) || stateFile.empty()) return fail("--state needs a file");
        } else if (arg == "--seed") {
            if (!takeInt(~0ull, &n)) return fail("--seed needs a number");
            seed = n;
        } else if (arg == "--clock-factor") {
            // number() may already have stored a value that the range test then refuses, but
            // fail() discards o together with it.
            if (!take(&v) || !number(v, &o.clockFactor) || o.clockFactor <= 0 || o.clockFactor > 1e6)
                return fail("--clock-factor needs a number above 0");
        } else if (arg == "--prefill") {
            // Case matters, since V and v are different kinds. The length test turns away "VW",
            // which a look at the first character alone would accept.
            if (!take(&v) || v.size() != 1 || std::string("VvWwHLE").find(v[0]) == std::string::npos)
                return fail("--prefill takes V, v, W, H, L or E");
            pre.dataKind = v[0];
            // Several options fill pre, but only this flag makes it count: --readings or
            // --interval without --prefill are checked and then dropped.
            wantPrefill = true;
        } else if (arg == "--readings") {
            if (!takeInt(100'000'000, &n)) return fail("--readings needs a count");
            pre.readings = static_cast<std::uint32_t>(n);
        } else if (arg == "--interval") {
            // takeInt() has no lower limit, so zero needs its own test.
            if (!takeInt(3600, &n) || n == 0) return fail("--interval needs 1..3600 seconds");
            pre.interval = static_cast<std::uint16_t>(n);
        } else if (arg == "--one-time") {
            pre.recMode = 0x80;
        } else if (arg == "--stopped") {
            pre.recording = false;
        } else if (arg == "--group") {
            if (!take(&pre.group)) return fail("--group needs a text");
        } else if (arg == "--unit") {
            if (!take(&pre.unit)) return fail("--unit needs a text");
        } else if (arg == "--usb") {
            line.usb = true;
        } else if (arg == "--speeds") {
            if (!take(&v)) return fail("--speeds needs a list");
            // The list given replaces the default speeds instead of adding to them. For "any" it
            // stays empty, which PtyEmulator::run() takes as every speed being answered.
            line.speeds.clear();
            if (v != "any") {
                std::stringstream ss(v);
                std::string item;
                // "4800,9600" gives two items; the empty item in "4800,,9600" is refused by
                // integer().
                while (std::getline(ss, item, ',')) {
                    if (!integer(item, &n, 4'000'000) || n == 0) return fail("bad speed: " + item);
                    line.speeds.push_back(static_cast<int>(n));
                }
            }
        } else if (arg == "--pacing") {
            line.pacing = true;
        } else if (arg == "--usb-rate") {
            if (!takeInt(100'000'000, &n)) return fail("--usb-rate needs bit/s");
            line.usbPacingBitRate = static_cast<int>(n);
        } else if (arg == "--register") {
            if (!take(&o.registerAs)) return fail("--register needs COM<n> or USB");
            // The number is only checked, and the name is kept as typed: COM7 passes, while COM,
            // COM0 and COM300 do not. The length test comes before substr(3) so that a bare "COM"
            // is refused.
            const bool com = o.registerAs.rfind("COM", 0) == 0 && o.registerAs.size() > 3 &&
                             integer(o.registerAs.substr(3), &n, 256) && n >= 1;
            if (!com && o.registerAs != "USB") return fail("--register takes COM<n> (1..256) or USB");
        } else if (arg == "--no-register") {
            noRegister = true;
        } else if (arg == "--port-map") {
            if (!take(&o.portMapDir) || o.portMapDir.empty()) return fail("--port-map needs a folder");
        } else if (arg == "--scratch-config") {
            o.scratchConfig = true;
        } else if (arg == "--drop") {
            if (!takeProb(&faults.dropFrame)) return fail("--drop needs a probability 0..1");
        } else if (arg == "--drop-every") {
            if (!takeInt(1'000'000, &n)) return fail("--drop-every needs a count");
            faults.dropFrameEvery = static_cast<unsigned>(n);
        } else if (arg == "--corrupt") {
            if (!takeProb(&faults.corruptFrame)) return fail("--corrupt needs a probability 0..1");
        } else if (arg == "--corrupt-every") {
            if (!takeInt(1'000'000, &n)) return fail("--corrupt-every needs a count");
            faults.corruptFrameEvery = static_cast<unsigned>(n);
        } else if (arg == "--delay") {
            if (!takeInt(600'000, &n)) return fail("--delay needs milliseconds");
            faults.delay = std::chrono::milliseconds(n);
            // Without a probability or a period so far, --delay applies to each reply. A --delay-p
            // that follows simply replaces this 1, and one that came before with a value above 0
            // is kept.
            if (faults.delayFrame == 0 && faults.delayFrameEvery == 0) faults.delayFrame = 1;
        } else if (arg == "--delay-p") {
            if (!takeProb(&faults.delayFrame)) return fail("--delay-p needs a probability 0..1");
        } else if (arg == "--delay-every") {
            if (!takeInt(1'000'000, &n)) return fail("--delay-every needs a count");
            faults.delayFrameEvery = static_cast<unsigned>(n);
            // Takes back the 1 that an earlier --delay may have set; left there, it would delay
            // each reply and hide the period. "--delay 500 --delay-every 3" thus holds back
            // replies 3, 6, 9 and so on.
            faults.delayFrame = 0;
        } else if (arg == "--stall") {
            if (!takeInt(600'000, &n)) return fail("--stall needs milliseconds");
            faults.stall = std::chrono::milliseconds(n);
            // Works like --delay: without a probability or a period, each reply stalls.
            if (faults.stallFrame == 0 && faults.stallFrameEvery == 0) faults.stallFrame = 1;
        } else if (arg == "--stall-p") {
            if (!takeProb(&faults.stallFrame)) return fail("--stall-p needs a probability 0..1");
        } else if (arg == "--stall-every") {
            if (!takeInt(1'000'000, &n)) return fail("--stall-every needs a count");
            faults.stallFrameEvery = static_cast<unsigned>(n);
            // Clears the 1 set by an earlier --stall, for the same reason as in --delay-every.
            faults.stallFrame = 0;
        } else if (arg == "--drop-bytes") {
            if (!takeProb(&faults.dropByte)) return fail("--drop-bytes needs a probability 0..1");
        } else if (arg == "--corrupt-bytes") {
            if (!takeProb(&faults.corruptByte)) return fail("--corrupt-bytes needs a probability 0..1");
        } else if (arg == "--garbage") {
            if (!takeInt(100'000, &n)) return fail("--garbage needs a byte count");
            faults.garbageBefore = n;
        } else if (arg == "--pull-at") {
            // Replies are counted from 1, and a stored 0 means that the cable is not pulled, so a
            // typed 0 is refused.
            if (!takeInt(1'000'000, &n) || n == 0) return fail("--pull-at needs a reply number");
            faults.pullCableAtReply = static_cast<unsigned>(n);
        } else if (arg == "--faults-on") {
            if (!take(&v)) return fail("--faults-on needs command codes");
            // Unlike --speeds, the list is not cleared first, so a second --faults-on adds its
            // codes. Codes may be decimal or hexadecimal: 67 and 0x43 are the same command.
            std::stringstream ss(v);
            std::string item;
            while (std::getline(ss, item, ',')) {
                if (!integer(item, &n, 0x7F)) return fail("bad command code: " + item);
                faults.only.push_back(static_cast<loggerlink::Cmd>(n));
            }
        } else if (arg == "--log") {
            if (!take(&line.requestLog) || line.requestLog.empty()) return fail("--log needs a file");
        } else if (arg == "--dump-state") {
            if (!take(&o.dumpState) || o.dumpState.empty()) return fail("--dump-state needs a file");
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else {
            // Stray words without dashes end up here too. An option written with "=" has been cut
            // by now, so the message shows its name alone.
            return fail("unknown option: " + arg + " (see --help)");
        }
    }

    // The preset is the base, and the settings gathered above are written over it.
    o.logger = model ? *model : LoggerConfig::hxl30m();
    if (sets) o.logger.commandSets = *sets;
    if (battery) o.logger.battery = *battery;
    if (digits) o.logger.startFieldForm = StartFieldForm::Digits;
    o.logger.seed = seed;
    o.logger.stateFile = stateFile;
    // usb, speeds, pacing and usbPacingBitRate come from line whether or not an option named them,
    // so the defaults of a plain LoggerConfig apply here and not those of the chosen preset.
    o.logger.usb = line.usb;
    o.logger.speeds = line.speeds;
    o.logger.pacing = line.pacing;
    o.logger.usbPacingBitRate = line.usbPacingBitRate;
    o.logger.faults = faults;
    o.logger.requestLog = line.requestLog;
    if (wantPrefill) {
        // Event recordings use a fixed interval of 1. Setting it after the loop keeps a later
        // --interval from undoing it.
        if (pre.dataKind == 'E') pre.interval = 1;
        o.prefill = pre;
    }
    // --no-register beats --register in either order. Without it, --usb alone registers as USB,
    // and a run with neither leaves the name empty, which main takes as no registration.
    if (noRegister) o.registerAs.clear();
    else if (o.registerAs.empty() && line.usb) o.registerAs = "USB";
    return o;
}

}  // namespace emulator
