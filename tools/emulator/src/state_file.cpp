// SPDX-License-Identifier: GPL-3.0-or-later
// The logger's state between runs of the emulator program: one small binary file, with a
// magic, a version and a CRC, written atomically so a crash leaves the old file or the new.
#include "emulator/logger.h"

#include "loggerlink/crc.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace emulator {

namespace {

// Exactly eight characters with no terminating zero, so use it with sizeof and memcmp and not as a
// C string.
constexpr char kMagic[8] = {'H', 'X', 'L', 'E', 'M', 'U', 'S', 'T'};
// load accepts only this number. Any change to the order or width of the saved fields needs a new
// one, or older files would pass the checksum and be misread.
constexpr std::uint32_t kVersion = 1;

// Collects the whole file in memory, so the checksum can be taken over it and the disk is touched
// only once the contents are complete.
class Writer {
public:
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    // The type of the argument decides how many bytes are written, so changing a member's type
    // changes the file format. A 16-bit 0x1234 is stored as 34 12.
    template <class T>
    void num(T v) {  // little-endian, whatever the host
        using U = std::make_unsigned_t<T>;
        U u = static_cast<U>(v);
        for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    std::vector<std::uint8_t> out;
};

// A bounds-checked cursor over bytes it does not own. A read past the end clears ok, which stays
// false, and leaves the position unchanged; num then returns 0. The caller can therefore read a
// run of fields and test ok once, before relying on them.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> b) : in(b) {}
    bool bytes(void* p, std::size_t n) {
        // at never exceeds the size, so the subtraction cannot wrap, whereas at + n could overflow
        // for a huge n.
        if (n > in.size() - at) return ok = false;
        std::memcpy(p, in.data() + at, n);
        at += n;
        return true;
    }
    template <class T>
    T num() {
        using U = std::make_unsigned_t<T>;
        if (sizeof(T) > in.size() - at) {
            ok = false;
            return T{};
        }
        U u = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) u |= static_cast<U>(static_cast<U>(in[at + i]) << (8 * i));
        at += sizeof(T);
        return static_cast<T>(u);
    }
    std::span<const std::uint8_t> in;
    std::size_t at = 0;
    bool ok = true;
};

bool fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

}  // namespace

// The sequence of calls below is the file format: load must read the same fields in the same order
// and with the same widths. Only the lists of readings and events vary in length.
bool Logger::save(const std::string& path, std::string* error) const {
    Writer w;
    w.bytes(kMagic, sizeof kMagic);
    w.num(kVersion);
    // savedModelCode expects this at byte 12, after eight bytes of magic and four of version, so
    // nothing may be inserted before it.
    w.num(config_.modelCode);
    w.num(now_);
    w.num(static_cast<std::uint8_t>(state_));
    w.num(settings_.interval);
    w.bytes(settings_.group.data(), 9);
    w.bytes(settings_.unit.data(), 9);
    w.num(static_cast<std::uint8_t>(settings_.dataKind));
    w.num(settings_.startMethod);
    w.num(settings_.recMode);
    w.num(settings_.preheat);
    w.num(settings_.upperLimit);
    w.num(settings_.lowerLimit);
    w.num(settings_.wirelessForbidden);
    w.num(recStart_);
    w.num(startField_);
    w.num(stopTime_);
    w.num(readingsTaken_);
    w.num(pulseTotal_);
    w.num(eventsTaken_);
    w.num(nextEvent_);
    w.num(battery_);
    w.num(drainedUpTo_);
    w.bytes(memo_.data(), memo_.size());
    const auto r = readings();
    // The count goes ahead of the list so that load can check it before allocating memory.
    w.num(static_cast<std::uint32_t>(r.size()));
    for (std::int16_t v : r) w.num(v);
    const auto e = events();
    w.num(static_cast<std::uint32_t>(e.size()));
    for (std::uint32_t v : e) w.num(v);
    // Must stay last: the checksum is computed over everything collected so far and only then
    // appended, and load takes the final two bytes as the checksum.
    w.num(loggerlink::crc16(w.out));

    // The temporary file sits beside the target, so the rename stays within one directory and
    // replaces the old file in a single step.
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(error, "cannot write " + tmp + ": " + std::strerror(errno));
    std::size_t done = 0;
    while (done < w.out.size()) {
        const ssize_t n = ::write(fd, w.out.data() + done, w.out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved first because close and unlink may overwrite errno before the message is
            // built.
            const int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail(error, "cannot write " + tmp + ": " + std::strerror(err));
        }
        done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a power cut could leave the final name on
    // an incomplete file.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || std::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return fail(error, "cannot replace " + path + ": " + std::strerror(err));
    }
    return true;
}

// Reads everything into local variables and checks it before assigning the first member, so a
// failed load leaves the logger as it was. Keep new checks above the assignments.
bool Logger::load(const std::string& path, std::string* error) {
    std::vector<std::uint8_t> buf;
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return fail(error, "cannot open " + path + ": " + std::strerror(errno));
        std::uint8_t chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                const int err = errno;
                ::close(fd);
                return fail(error, "cannot read " + path + ": " + std::strerror(err));
            }
            if (n == 0) break;
            buf.insert(buf.end(), chunk, chunk + n);
            // Stops after about 1 MiB, so a path to some huge file does not fill memory.
            if (buf.size() > (1u << 20)) {
                ::close(fd);
                return fail(error, path + " is not a logger state file (too large)");
            }
        }
        ::close(fd);
    }
    // The minimum of ten bytes keeps the size() - 2 below from wrapping. Testing the magic before
    // the checksum lets a foreign file be reported as such and not as damaged.
    if (buf.size() < sizeof kMagic + 2 || std::memcmp(buf.data(), kMagic, sizeof kMagic) != 0)
        return fail(error, path + " is not a logger state file");
    const std::span<const std::uint8_t> body(buf.data(), buf.size() - 2);
    if (loggerlink::crc16(body) != loggerlink::getU16(buf.data() + buf.size() - 2))
        return fail(error, path + " is damaged (checksum mismatch)");

    Reader rd(body);
    char magic[8];
    rd.bytes(magic, 8);
    if (rd.num<std::uint32_t>() != kVersion) return fail(error, path + " has an unknown format version");
    // The value is dropped, but the read is still needed to move on to the next field.
    rd.num<std::uint16_t>();  // model code of the saving logger: informational
    const auto now = rd.num<std::int64_t>();
    const auto state = rd.num<std::uint8_t>();
    Settings s;
    s.interval = rd.num<std::uint16_t>();
    rd.bytes(s.group.data(), 9);
    rd.bytes(s.unit.data(), 9);
    s.dataKind = static_cast<char>(rd.num<std::uint8_t>());
    s.startMethod = rd.num<std::uint8_t>();
    s.recMode = rd.num<std::uint8_t>();
    s.preheat = rd.num<std::uint8_t>();
    s.upperLimit = rd.num<std::uint16_t>();
    s.lowerLimit = rd.num<std::uint16_t>();
    s.wirelessForbidden = rd.num<std::uint8_t>();
    const auto recStart = rd.num<std::int64_t>();
    const auto startField = rd.num<std::int64_t>();
    const auto stopTime = rd.num<std::int64_t>();
    const auto readingsTaken = rd.num<std::uint64_t>();
    const auto pulseTotal = rd.num<std::int64_t>();
    const auto eventsTaken = rd.num<std::uint64_t>();
    const auto nextEvent = rd.num<std::int64_t>();
    const auto battery = rd.num<std::uint32_t>();
    const auto drainedUpTo = rd.num<std::int64_t>();
    Memo memo;
    rd.bytes(memo.data(), memo.size());
    const auto nReadings = rd.num<std::uint32_t>();
    // Tests ok for all the reads so far, and limits the count before it sizes the vector.
    if (!rd.ok || nReadings > kReadingCapacity || nReadings > readingsTaken)
        return fail(error, path + " holds an impossible reading count");
    std::vector<std::int16_t> values(nReadings);
    for (auto& v : values) v = rd.num<std::int16_t>();
    const auto nEvents = rd.num<std::uint32_t>();
    if (!rd.ok || nEvents > kEventCapacity || nEvents > eventsTaken)
        return fail(error, path + " holds an impossible event count");
    std::vector<std::uint32_t> entries(nEvents);
    for (auto& v : entries) v = rd.num<std::uint32_t>();
    // Reading must end exactly at the checksum, so surplus bytes are refused as well as missing
    // ones.
    if (!rd.ok || rd.at != body.size()) return fail(error, path + " has a wrong length");
    // The range test has to precede the cast to State below. The string_view leaves out the
    // terminating zero, so a dataKind of 0 is refused too.
    if (state > static_cast<std::uint8_t>(State::Stopped) || s.interval == 0 ||
        std::string_view("VvWwHLE").find(s.dataKind) == std::string_view::npos)
        return fail(error, path + " holds settings no logger can have");
    // A ring holds everything taken until it is full, and after that exactly its capacity. The
    // earlier checks only ruled out counts that are too high; this one also refuses those that are
    // too low.
    if (nReadings != std::min<std::uint64_t>(readingsTaken, kReadingCapacity) ||
        nEvents != std::min<std::uint64_t>(eventsTaken, kEventCapacity))
        return fail(error, path + " holds an inconsistent memory");

    now_ = now;
    state_ = static_cast<State>(state);
    settings_ = s;
    // Forces a terminator into the ninth byte, whatever the file held there.
    settings_.group[8] = settings_.unit[8] = '\0';
    recStart_ = recStart;
    startField_ = startField;
    stopTime_ = stopTime;
    readingsTaken_ = readingsTaken;
    pulseTotal_ = pulseTotal;
    eventsTaken_ = eventsTaken;
    nextEvent_ = nextEvent;
    battery_ = battery;
    drainedUpTo_ = drainedUpTo;
    memo_ = memo;
    // Reading number k lives in slot k % capacity, and the file lists the oldest first. If the
    // capacity were 8 with 10 readings taken, the first value would be number 2 in slot 2 and the
    // last number 9 in slot 1.
    for (std::uint32_t i = 0; i < nReadings; ++i) ring_[(readingsTaken - nReadings + i) % kReadingCapacity] = values[i];
    // Events are stored newest first, so the index runs backwards: with 3 taken, the entries go to
    // slots 2, 1 and 0.
    for (std::uint32_t i = 0; i < nEvents; ++i) eventRing_[(eventsTaken - 1 - i) % kEventCapacity] = entries[i];
    // Transfers are not part of the file, and one prepared before the load would still hold the
    // previous contents.
    transferReady_ = false;
    transfer_.clear();
    sync();  // it went on recording while the program was not running
    return true;
}

// Reads just the first 14 bytes and checks only their magic. The version and checksum are left to
// load, so a returned code does not mean that the file will load.
std::optional<std::uint16_t> Logger::savedModelCode(const std::string& path) {
    std::uint8_t head[sizeof kMagic + 6];
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    if (n != static_cast<ssize_t>(sizeof head) || std::memcmp(head, kMagic, sizeof kMagic) != 0) return std::nullopt;
    return loggerlink::getU16(head + sizeof kMagic + 4);  // after the magic and the version
}

}  // namespace emulator
