/*
 * Turns request records into JSON text and appends them to a log file, one object per line. toJson
 * builds the object: it names the command and status through the two lookup functions, always
 * includes the raw payload, and adds decoded fields when requestFields can parse that payload.
 * RequestLogFile owns the descriptor fd_, and its write method calls toJson. A successful open has
 * to come first, because write does nothing while the log is closed.
 */
#include "emulator/request_log.h"

#include "json_writer.h"

#include <loggerlink/record.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace emulator {

using loggerlink::Cmd;

// There is no default case: a code without a name falls through to "unknown". toJson writes the
// numeric code beside the name, so the byte still reaches the log.
const char* commandName(std::uint8_t cmd) {
    switch (static_cast<Cmd>(cmd)) {
    case Cmd::ModelCode: return "ModelCode";
    case Cmd::FamilyBytes: return "FamilyBytes";
    case Cmd::MachineCode: return "MachineCode";
    case Cmd::HeaderGet: return "HeaderGet";
    case Cmd::InitTransfer: return "InitTransfer";
    case Cmd::DataBlock: return "DataBlock";
    case Cmd::EventBlock: return "EventBlock";
    case Cmd::MemoGet: return "MemoGet";
    case Cmd::MemoSet: return "MemoSet";
    case Cmd::StartRec: return "StartRec";
    case Cmd::StopRec: return "StopRec";
    }
    return "unknown";
}

// toJson writes only this text and not the number, so changing a string here changes what readers
// of the log have to match.
const char* statusName(std::uint8_t status) {
    switch (status) {
    case loggerlink::kStatusOk: return "ok";
    case loggerlink::kStatusUnknownCommand: return "unknown command";
    case loggerlink::kStatusBadRequest: return "bad request";
    case loggerlink::kStatusNoData: return "no data";
    case loggerlink::kStatusNotReady: return "not ready";
    }
    return "unknown status";
}

namespace {

// Names appear both as text and as hex, because the hex keeps all nine bytes as sent, padding
// included. The data kind is likewise given twice: 'V' comes out as dataKind 86 and dataKindChar
// "V".
json::Object startFields(const loggerlink::StartCommand& c) {
    // Views the characters as bytes without copying, so the span is valid only as long as the
    // array it was made from.
    const auto bytes = [](const std::array<char, 9>& a) {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(a.data()), a.size());
    };
    json::Object o;
    o.unum("interval", c.interval)
        .str("groupName", json::fieldText(c.groupName.data(), c.groupName.size()))
        .str("groupNameHex", json::hex(bytes(c.groupName)))
        .str("unitName", json::fieldText(c.unitName.data(), c.unitName.size()))
        .str("unitNameHex", json::hex(bytes(c.unitName)))
        .str("startField", json::hex(c.startField))
        .unum("reserved5", c.reserved5)
        .unum("dataKind", c.dataKind)
        .str("dataKindChar", std::string(1, static_cast<char>(c.dataKind)))
        .unum("startMethod", c.startMethod)
        .unum("recMode", c.recMode)
        .unum("preheat", c.preheat)
        .unum("reserved10", c.reserved10)
        .unum("reserved11", c.reserved11)
        .unum("upperLimit", c.upperLimit)
        .unum("lowerLimit", c.lowerLimit)
        .unum("wirelessForbidden", c.wirelessForbidden)
        .unum("startDelay", c.startDelay)
        .unum("reserved16", c.reserved16)
        .unum("reserved17", c.reserved17);
    return o;
}

// The request's fields by name; nothing when the command has none or the payload does
// not decode (the raw payload is in the record either way).
std::optional<json::Object> requestFields(const loggerlink::Frame& f) {
    const auto& p = f.payload;
    json::Object o;
    switch (static_cast<Cmd>(f.cmd)) {
    case Cmd::StartRec:
        if (const auto c = loggerlink::decodeStartCommand(p)) return startFields(*c);
        return std::nullopt;
    case Cmd::MemoSet:
        if (p.size() != loggerlink::kMemoSize) return std::nullopt;
        return o.str("memo", json::hex(p));
    case Cmd::InitTransfer:
        // getU32 reads four bytes straight from the pointer, so the length has to be checked
        // before the call.
        if (p.size() != 4) return std::nullopt;
        return o.unum("requested", loggerlink::getU32(p.data()));
    case Cmd::DataBlock:
        if (const auto r = loggerlink::decodeDataBlockRequest(p))
            return o.unum("block", r->index).unum("size", r->size).unum("retry", r->retry);
        return std::nullopt;
    case Cmd::EventBlock:
        if (const auto r = loggerlink::decodeEventBlockRequest(p))
            return o.unum("block", r->index).unum("size", r->size).unum("retry", r->retry);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

}  // namespace

std::string toJson(const RequestRecord& r) {
    // Rounds down rather than towards zero, which keeps millis within 0 to 999 for times before
    // 1970 too. For -1500 the division gives (1500 + 999) / 1000 = 2, so secs is -2 and millis is
    // -1500 + 2000 = 500.
    const std::int64_t secs = r.wallMs >= 0 ? r.wallMs / 1000 : -((-r.wallMs + 999) / 1000);
    const int millis = static_cast<int>(r.wallMs - secs * 1000);
    char unix[32];
    // The zero padding matters: 1005 ms must become 1.005, and without it the text would read 1.5.
    std::snprintf(unix, sizeof unix, "%lld.%03d", static_cast<long long>(secs), millis);

    json::Object o;
    o.str("time", json::isoTime(secs, millis))
        .raw("unixTime", unix)
        .num("loggerTime", r.loggerTime)
        .str("link", r.usb ? "usb" : "serial");
    // Optional keys are left out rather than written as null: speed on USB, and below it status,
    // fault and request when there is nothing to report.
    if (!r.usb) o.num("speed", r.speed);
    o.str("command", commandName(r.request.cmd))
        .unum("code", r.request.cmd)
        .unum("seq", r.request.seq)
        .str("result", r.result);
    if (r.status) o.str("status", statusName(*r.status));
    if (!r.fault.empty()) o.str("fault", r.fault);
    o.str("payload", json::hex(r.request.payload));
    if (const auto fields = requestFields(r.request)) o.obj("request", *fields);
    return o.text();
}

RequestLogFile::~RequestLogFile() { close(); }

// Closes any earlier file first, so calling it again switches files without leaking a descriptor.
// If opening fails, the log stays closed and later writes are ignored. O_APPEND keeps the lines
// already in the file, and error may be null.
bool RequestLogFile::open(const std::string& path, std::string* error) {
    close();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0 && error) *error = "cannot open the request log " + path + ": " + std::strerror(errno);
    return fd_ >= 0;
}

void RequestLogFile::write(const RequestRecord& r) {
    if (fd_ < 0) return;
    // The newline joins the same buffer, so a record and its line end normally go out in a single
    // call.
    const std::string line = toJson(r) + '\n';
    std::size_t done = 0;
    while (done < line.size()) {
        // The system may accept only part of the line, so the loop continues from done. An
        // interrupted call leaves done unchanged and is simply repeated.
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a full disk must not stop the logger answering
        done += static_cast<std::size_t>(n);
    }
}

void RequestLogFile::close() {
    if (fd_ >= 0) ::close(fd_);
    // Marks the log as closed, so the destructor can call close again without closing a descriptor
    // number that has since been reused.
    fd_ = -1;
}

}  // namespace emulator
