/*
 * Plays the logger's end of a serial line on the master side of a pseudo-terminal. After start(),
 * one worker thread reads what the client sends, decodes the frames, lets the logger answer and
 * writes the replies, adding pacing and line faults on the way. Callers on other threads reach the
 * worker through flags, backed by an eventfd that cuts its waiting short. One mutex covers the
 * descriptors, the statistics and the handling of requests; it is released before the worker
 * sleeps or writes to the line. stop() joins the worker, closes the line, gives back the port map
 * entry and saves the state.
 */
#include "emulator/pty_emulator.h"

#include "signal.h"

#include <loggerlink/crc.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

namespace emulator {

namespace {

std::int64_t wallMs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return std::int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1'000'000;
}

// All waiting is timed with this clock, because the wall clock may jump when it is set; wallMs()
// serves only the time stamps of request records.
std::int64_t monoNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// speed_t holds codes and not rates, hence the table. A code missing from it gives 0, which
// writePaced() takes as no pacing.
int bitsPerSecond(speed_t s) {
    struct Row { speed_t code; int bps; };
    static constexpr Row rows[] = {
        {B300, 300}, {B600, 600}, {B1200, 1200}, {B2400, 2400}, {B4800, 4800},
        {B9600, 9600}, {B19200, 19200}, {B38400, 38400}, {B57600, 57600},
        {B115200, 115200}, {B230400, 230400}, {B460800, 460800}, {B921600, 921600},
    };
    for (const Row& r : rows)
        if (r.code == s) return r.bps;
    return 0;
}

// Larger than any buffer, so a pull or a stall at this position is not reached.
constexpr std::size_t kNoPull = static_cast<std::size_t>(-1);

// Line noise that tests resynchronisation: random bytes with sync bytes among them and
// one false frame header (its header check right), whose length never reaches past the
// noise, so the reply after it is still found.
template <class Next>
std::vector<std::uint8_t> garbage(std::size_t n, Next&& next) {
    std::vector<std::uint8_t> g(n);
    for (auto& b : g) {
        const std::uint64_t r = next();
        // One draw decides the byte: remainders 0 and 1 give a sync byte, the other six take bits
        // 8 to 15 of the same draw. About a quarter of the noise is therefore sync bytes.
        b = r % 8 == 0 ? loggerlink::kSync0 : r % 8 == 1 ? loggerlink::kSync1 : static_cast<std::uint8_t>(r >> 8);
    }
    if (n >= loggerlink::kFrameOverhead) {
        // The false header starts where a whole empty frame still fits, and room is what is left
        // for its payload. With n ten above the overhead and at = 4, room is 6 and the length
        // falls in 0..6.
        const std::size_t at = next() % (n - loggerlink::kFrameOverhead + 1);
        const std::size_t room = n - at - loggerlink::kFrameOverhead;
        // The cast can only make the length smaller, so the false frame still ends inside the
        // noise.
        const auto len = static_cast<std::uint16_t>(room ? next() % (room + 1) : 0);
        std::uint8_t* h = g.data() + at;
        h[0] = loggerlink::kSync0;
        h[1] = loggerlink::kSync1;
        h[2] = static_cast<std::uint8_t>(len);
        h[3] = static_cast<std::uint8_t>(len >> 8);
        h[4] = static_cast<std::uint8_t>(next());
        h[5] = static_cast<std::uint8_t>(next() | loggerlink::kReplyBit);
        h[6] = 0;
        // The header check covers h[2] to h[6], so those five bytes have to be in place before it
        // is computed.
        h[7] = loggerlink::crc8({h + 2, 5});
        // A correct frame check would make this a real frame; make sure it is wrong.
        const std::size_t end = at + loggerlink::kFrameHeaderSize + len;
        // The frame check runs from h[2] to the end of the payload and is compared low byte first;
        // if the random bytes happen to match, flipping one bit of the first breaks the match.
        const std::uint16_t crc = loggerlink::crc16({h + 2, loggerlink::kFrameHeaderSize - 2 + len});
        if (g[end] == static_cast<std::uint8_t>(crc) && g[end + 1] == static_cast<std::uint8_t>(crc >> 8)) g[end] ^= 1;
    }
    return g;
}

}  // namespace

// faults_ and rng_ read logger_ and not the parameter, which has been moved from by then. Members
// are initialised in the order of their declaration, so logger_ has to be declared before them.
PtyEmulator::PtyEmulator(Logger logger)
    : logger_(std::move(logger)), faults_(logger_.config().faults),
      rng_(signal::mix(logger_.config().seed ^ 0x5EEDFA17ull)) {}

// stop() does its work without a running worker too, so an emulator that was not started still
// closes its line and saves its state.
PtyEmulator::~PtyEmulator() { stop(); }

std::string PtyEmulator::slavePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return slavePath_;
}

LineStats PtyEmulator::stats() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stats_;
}

void PtyEmulator::setRequestObserver(std::function<void(const RequestRecord&)> f) {
    std::lock_guard<std::mutex> lock(mutex_);
    observer_ = std::move(f);
}

// The observer is copied under the lock and called without it, so it may itself call stats() or
// setFaults(), which take the same mutex. For that reason the caller must not hold the mutex
// either.
void PtyEmulator::note(const RequestRecord& r) {
    log_.write(r);
    std::function<void(const RequestRecord&)> f;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        f = observer_;
    }
    if (f) f(r);
}

std::int64_t PtyEmulator::loggerNow() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return logger_.now();
}

void PtyEmulator::setFaults(const FaultConfig& f) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_ = f;
    // Periods and the reply number for a cable pull are counted afresh from this call.
    faultReplies_ = 0;
}

bool PtyEmulator::openPty() {
    const int m = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m < 0) {
        error_ = std::string("no pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    char name[128] = {};
    if (grantpt(m) != 0 || unlockpt(m) != 0 || ptsname_r(m, name, sizeof name) != 0) {
        // The message is made before close(), which may change errno.
        error_ = std::string("cannot unlock the pseudo-terminal: ") + std::strerror(errno);
        ::close(m);
        return false;
    }
    // Kept open for as long as the line exists: the master then sees no hang-up when a client
    // leaves, and clientSpeed() reads the line settings through it.
    const int s = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (s < 0) {
        error_ = std::string("cannot open ") + name + ": " + std::strerror(errno);
        ::close(m);
        return false;
    }
    // Raw, so the line discipline neither echoes the client's bytes back nor edits them.
    termios tio{};
    tcgetattr(s, &tio);
    cfmakeraw(&tio);
    cfsetspeed(&tio, B9600);
    tcsetattr(s, TCSANOW, &tio);
    // A full line then gives EAGAIN in writePaced() instead of blocking the worker where no stop
    // or pull could reach it.
    fcntl(m, F_SETFL, fcntl(m, F_GETFL) | O_NONBLOCK);
    std::lock_guard<std::mutex> lock(mutex_);
    master_ = m;
    slave_ = s;
    slavePath_ = name;
    return true;
}

// The -1 marks tell the worker that the line is gone and make a second call do nothing. slavePath_
// stays, because unregister() still compares the port map entry with it.
void PtyEmulator::closePty() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    master_ = slave_ = -1;
}

// Each step is skipped if it is already done, so a call after a failure carries on from the step
// that failed.
bool PtyEmulator::start() {
    if (running_) return true;
    const std::string& logPath = logger_.config().requestLog;
    if (!logPath.empty() && !log_.isOpen() && !log_.open(logPath, &error_)) return false;
    if (master_ < 0 && !openPty()) return false;
    if (wake_ < 0) wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0) {
        error_ = std::string("eventfd: ") + std::strerror(errno);
        return false;
    }
    // Reset before the thread exists: after an earlier stop() the flag is still true, and run()
    // would return at once.
    stopRequested_ = false;
    running_ = true;
    thread_ = std::thread([this] { run(); });
    return true;
}

void PtyEmulator::stop() {
    if (running_) {
        stopRequested_ = true;
        const std::uint64_t one = 1;
        // Ends the worker's poll at once; otherwise it would see the flag only when the poll times
        // out.
        [[maybe_unused]] auto n = ::write(wake_, &one, sizeof one);
        thread_.join();
        running_ = false;
    }
    // The worker has ended by now, so nothing reads or writes the descriptors while they are
    // closed.
    closePty();
    log_.close();
    if (wake_ >= 0) {
        ::close(wake_);
        wake_ = -1;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    unregister();
    if (!logger_.config().stateFile.empty()) logger_.save(logger_.config().stateFile);
}

bool PtyEmulator::registerAs(const loggerlink::PortMap& map, const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    // openPty() fills in the path, so there is nothing to register before the first successful
    // start().
    if (slavePath_.empty()) return false;
    // The user's own entry of that name comes back when the emulator goes.
    std::error_code ec;
    // Has to be read before map.add() puts the new entry in its place. If there was no such link,
    // ec is set and an empty text is remembered.
    const auto previous = std::filesystem::read_symlink(std::filesystem::path(map.dir()) / name, ec);
    if (!map.add(name, slavePath_)) return false;
    // Under a new name, the old entry is given back only once the new one has been added.
    if (map_ && mapName_ != name) unregister();
    // Registering the same name again skips this, or the emulator's own path would be remembered
    // as the user's entry.
    if (!map_ || mapName_ != name) mapPrevious_ = ec ? std::string() : previous.string();
    map_ = map;
    mapName_ = name;
    return true;
}

// Expects the caller to hold mutex_, as registerAs() and stop() do. After it map_ is empty, so a
// second call does nothing.
void PtyEmulator::unregister() {
    if (!map_) return;
    std::error_code ec;
    const auto entry = std::filesystem::path(map_->dir()) / mapName_;
    const auto now = std::filesystem::read_symlink(entry, ec);
    if (!ec && now.string() == slavePath_) {  // someone else's entry by now stays
        // An empty mapPrevious_ means the name was free before, so the entry is removed instead of
        // being pointed back.
        if (mapPrevious_.empty()) map_->remove(mapName_);
        else map_->add(mapName_, mapPrevious_);
    }
    map_.reset();
}

// With a worker running, the worker itself closes the line, so a descriptor is not closed while it
// is in use. The caller waits for that at most five seconds.
void PtyEmulator::pullCable() {
    if (!running_) {
        pullNow();
        return;
    }
    pullRequested_ = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wake_, &one, sizeof one);
    std::unique_lock<std::mutex> lock(mutex_);
    pulledCv_.wait_for(lock, std::chrono::seconds(5), [this] { return pulled_.load(); });
}

// Opens a new pseudo-terminal, whose path may differ from the old one, so an existing port map
// entry is written again. pulled_ is cleared only when the new line is ready.
bool PtyEmulator::replug() {
    if (!pulled_) return true;
    if (!openPty()) return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (map_) map_->add(mapName_, slavePath_);
        // Time still booked by traffic on the old line must not hold up the first request on the
        // new one.
        lineFreeNs_ = 0;
    }
    pulled_ = false;
    const std::uint64_t one = 1;
    // Without a line the worker polls only this descriptor, and the write makes it pick up the new
    // master at once.
    if (wake_ >= 0) {
        [[maybe_unused]] auto n = ::write(wake_, &one, sizeof one);
    }
    return true;
}

void PtyEmulator::pullNow() {
    {
        // Flag first: whoever sees the dead line also sees cablePulled().
        std::lock_guard<std::mutex> lock(mutex_);
        // Setting the flag under the mutex keeps pullCable() from missing it between testing the
        // flag and falling asleep.
        pulled_ = true;
    }
    // closePty() locks the same mutex itself, so the block above has to end first.
    closePty();
    pulledCv_.notify_all();
}

// The client sets its speed through its own descriptor, but the settings belong to the terminal,
// so slave_ shows them too. The result is 0 when the line is pulled or the speed is not in the
// table.
int PtyEmulator::clientSpeed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (slave_ < 0) return 0;
    termios tio{};
    if (tcgetattr(slave_, &tio) != 0) return 0;
    return bitsPerSecond(cfgetospeed(&tio));
}

// Sleeps until the monotonic time t; false when a stop or a pull cut the sleep short.
static bool sleepUntil(std::int64_t t, int wake, const std::atomic<bool>& stop, const std::atomic<bool>& pull) {
    for (;;) {
        if (stop || pull) return false;
        const std::int64_t left = t - monoNs();
        if (left <= 0) return true;
        // poll counts whole milliseconds, so the last stretch is slept in one precise call. A stop
        // or pull that arrives now waits less than 2 ms.
        if (left < 2'000'000) {
            const timespec ts{static_cast<time_t>(t / 1'000'000'000), static_cast<long>(t % 1'000'000'000)};
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
            continue;
        }
        pollfd p{wake, POLLIN, 0};
        // Rounded down so as not to aim past t. A wait of 250 ms goes as 100, 100 and about 50,
        // and the flags are looked at again each time.
        const int ms = static_cast<int>(std::min<std::int64_t>(left / 1'000'000, 100));
        // The wake-up is read away only when neither flag is set; one that belongs to a stop or
        // pull is left for run().
        if (poll(&p, 1, ms) > 0 && !stop && !pull) {
            std::uint64_t v;  // stale wake-up: clear it
            [[maybe_unused]] auto n = ::read(wake, &v, sizeof v);
        }
    }
}

// Gives a client that does not read up to five seconds, in 100 steps of 50 ms. The descriptor is
// fetched again at each step, so a line closed meanwhile ends the wait.
bool PtyEmulator::waitWritable() {
    for (int waited = 0; waited < 5000; waited += 50) {
        if (stopRequested_ || pullRequested_) return false;
        int m;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            m = master_;
        }
        if (m < 0) return false;
        pollfd p{m, POLLOUT, 0};
        if (poll(&p, 1, 50) > 0 && (p.revents & POLLOUT)) return true;
    }
    return false;  // nobody reads the line: give the reply up
}

// Writes n bytes; at a bit rate, byte k leaves when its ten bits are over. After
// pullAfter bytes (kNoPull: never) the cable is pulled; after stallAt bytes the line
// goes quiet for stallNs. False when the write was cut short.
bool PtyEmulator::writePaced(const std::uint8_t* p, std::size_t n, int bitRate, std::size_t pullAfter,
                             std::size_t stallAt, std::int64_t stallNs) {
    const std::size_t end = std::min(n, pullAfter);
    // At 9600 bit/s this is 1,041,666 ns for a byte; a rate of 0 turns pacing off.
    const std::int64_t charNs = bitRate > 0 ? 10'000'000'000ll / bitRate : 0;
    // Due times are counted from this one start and not from the byte before, so late wake-ups do
    // not add up.
    std::int64_t t0 = monoNs();
    std::size_t done = 0;
    while (done < end) {
        if (stopRequested_ || pullRequested_) return false;
        if (done == stallAt && stallNs > 0) {
            if (!sleepUntil(monoNs() + stallNs, wake_, stopRequested_, pullRequested_)) return false;
            // Moving the start by the length of the pause keeps the bytes held back from all being
            // due at once afterwards; the zeroed stallNs marks the stall as done.
            t0 += stallNs;
            stallNs = 0;
        }
        // Until the stall is over, no write may pass its position, or done would skip stallAt and
        // the stall would not happen.
        std::size_t due = stallAt > done && stallNs > 0 ? std::min(end, stallAt) : end;
        if (charNs > 0) {
            // Counts the bytes whose time is up: at 9600 bit/s, 5 ms after the start, that is 4.
            // If none is new, the loop sleeps until the next byte is over.
            due = std::min<std::size_t>(due, static_cast<std::size_t>((monoNs() - t0) / charNs));
            if (due <= done) {
                if (!sleepUntil(t0 + static_cast<std::int64_t>(done + 1) * charNs, wake_, stopRequested_, pullRequested_))
                    return false;
                continue;
            }
        }
        int m;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            m = master_;
        }
        if (m < 0) return false;
        const ssize_t w = ::write(m, p + done, due - done);
        if (w > 0) {
            done += static_cast<std::size_t>(w);
            std::lock_guard<std::mutex> lock(mutex_);
            stats_.bytesSent += static_cast<std::uint64_t>(w);
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else if (w < 0 && errno == EAGAIN) {
            if (!waitWritable()) return false;
        } else {
            return false;
        }
    }
    // Reached once the bytes before the cut are written. This is the worker thread, so it closes
    // the line directly and does not go through pullCable().
    if (pullAfter != kNoPull) {
        pullNow();
        return false;
    }
    return true;
}

// Runs on the worker: waits until the request has fully arrived, lets the logger handle it, waits
// out the thinking time, applies faults and writes the reply. A handled request with a reply is
// noted exactly once, before any byte goes out, so a client that has its answer finds the request
// already recorded.
void PtyEmulator::serve(const loggerlink::Frame& request, std::int64_t arrivedNs, int speed) {
    if (arrivedNs > 0 && !sleepUntil(arrivedNs, wake_, stopRequested_, pullRequested_)) return;

    RequestRecord rec;
    rec.wallMs = wallMs();
    rec.usb = logger_.config().usb;
    rec.speed = speed;
    rec.request = request;

    std::optional<loggerlink::Frame> reply;
    std::chrono::milliseconds busy{0};
    FaultConfig f;
    std::uint64_t nth = 0;
    bool applies = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        reply = logger_.handle(request);
        rec.loggerTime = logger_.now();
        busy = logger_.busyTime();
        // A copy, so a setFaults() during this reply takes effect with the next one.
        f = faults_;
        // An empty list means all commands. nth counts only the replies that faults apply to: with
        // --faults-on 67 and --drop-every 3, the third, sixth and ninth answers to command 67 are
        // lost, whatever else is asked in between.
        applies = f.any() && (f.only.empty() || std::find(f.only.begin(), f.only.end(),
                                                            static_cast<loggerlink::Cmd>(request.cmd)) != f.only.end());
        if (applies) nth = ++faultReplies_;
    }
    if (!reply) return;  // a reply frame: not a request, nothing answered
    rec.status = reply->status;
    rec.result = statusName(reply->status);
    // Used when a stop or pull cuts a wait short: the logger has already handled the request, so
    // it still belongs in the log.
    auto unanswered = [&] {
        rec.result = "no answer";
        note(rec);
    };
    // turnaround counts microseconds and busy milliseconds; both are brought to nanoseconds.
    const std::int64_t thinkNs = logger_.config().turnaround.count() * 1000 + busy.count() * 1'000'000;
    if (thinkNs > 0 && !sleepUntil(monoNs() + thinkNs, wake_, stopRequested_, pullRequested_)) return unanswered();

    std::vector<std::uint8_t> bytes = loggerlink::encodeFrame(*reply);
    std::size_t pullAfter = kNoPull;
    auto next = [this] { return rng_ = signal::mix(rng_); };
    // The top 53 bits of the draw, divided by 2 to the power of 53, give a value from 0 up to but
    // not including 1, so p = 1 always hits. With p = 0 nothing is drawn, and an unused fault
    // leaves the random sequence as it was.
    auto chance = [&](double p) { return p > 0 && static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0) < p; };
    // Zero means off, and testing it first also avoids a division by zero.
    auto every = [&](unsigned n) { return n > 0 && nth % n == 0; };

    bool dropped = false;
    if (applies) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The branches exclude one another: a pull goes before a drop, and a drop before damage.
        // Garbage can come before a damaged reply as well as an intact one.
        if (f.pullCableAtReply > 0 && nth == f.pullCableAtReply) {
            // A cut beyond the reply's end sends all of the reply and then pulls the cable.
            pullAfter = std::min(f.pullAfterBytes, bytes.size());
            rec.result = "dropped";
            rec.fault = "cable pulled";
        } else if (chance(f.dropFrame) || every(f.dropFrameEvery)) {
            ++stats_.repliesDropped;
            rec.result = "dropped";
            rec.fault = "drop";
            dropped = true;
        } else {
            bool corrupted = false;
            if (chance(f.corruptFrame) || every(f.corruptFrameEvery)) {
                const std::size_t at = next() % bytes.size();
                // The mask is 1 to 255 and not 0, so the byte really changes.
                bytes[at] ^= static_cast<std::uint8_t>(1 + next() % 255);
                corrupted = true;
            }
            if (f.dropByte > 0 || f.corruptByte > 0) {
                std::vector<std::uint8_t> kept;
                kept.reserve(bytes.size());
                for (std::uint8_t b : bytes) {
                    // Loss is decided before damage, so a byte already lost makes no further draw.
                    if (chance(f.dropByte)) {
                        corrupted = true;
                        continue;
                    }
                    if (chance(f.corruptByte)) {
                        b ^= static_cast<std::uint8_t>(1 + next() % 255);
                        corrupted = true;
                    }
                    kept.push_back(b);
                }
                bytes.swap(kept);
            }
            if (corrupted) {
                ++stats_.repliesCorrupted;
                rec.result = "dropped";  // no client can take a damaged frame for a reply
                rec.fault = "corrupt";
            }
            // Added after the damage, so the faults above strike the reply itself and not the
            // noise before it.
            if (f.garbageBefore > 0) {
                std::vector<std::uint8_t> g = garbage(f.garbageBefore, next);
                bytes.insert(bytes.begin(), g.begin(), g.end());
                // The record has room for one fault name: corrupt goes before garbage, and delay
                // and stall below fill the field only if it is still empty.
                if (!corrupted) rec.fault = "garbage";
            }
        }
    }
    if (dropped) return note(rec);
    if (applies && (chance(f.delayFrame) || every(f.delayFrameEvery)) && f.delay.count() > 0) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++stats_.repliesDelayed;
        }
        if (rec.fault.empty()) rec.fault = "delay";
        if (!sleepUntil(monoNs() + f.delay.count() * 1'000'000, wake_, stopRequested_, pullRequested_))
            return unanswered();
    }

    std::size_t stallAt = kNoPull;
    if (applies && (chance(f.stallFrame) || every(f.stallFrameEvery)) && f.stall.count() > 0) {
        // Half of everything sent, garbage included.
        stallAt = bytes.size() / 2;
        if (rec.fault.empty()) rec.fault = "stall";
        std::lock_guard<std::mutex> lock(mutex_);
        ++stats_.repliesDelayed;
    }

    // Noted before the write, because a client may look at the log as soon as it has the reply.
    note(rec);

    const LoggerConfig& cfg = logger_.config();
    int rate = 0;
    // On a plain serial line the client's speed is read again here, so a change made since the
    // request counts for the reply.
    if (cfg.pacing) rate = cfg.usb ? cfg.usbPacingBitRate : clientSpeed();
    writePaced(bytes.data(), bytes.size(), rate, pullAfter, stallAt, f.stall.count() * 1'000'000);
    std::lock_guard<std::mutex> lock(mutex_);
    // Counted whether or not writePaced() got all the bytes out.
    ++stats_.framesSent;
}

void PtyEmulator::answerNoise(std::size_t heard, int speed) {
    std::vector<std::uint8_t> noise;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto next = [this] { return rng_ = signal::mix(rng_); };
        // The noise grows with what was heard, up to a limit: 10 bytes heard give 14, and 200 give
        // 68.
        noise = garbage(std::min<std::size_t>(heard, 64) + 4, next);
        for (std::size_t i = 0; i < noise.size(); i += 3) noise[i] = 0;  // framing errors
    }
    writePaced(noise.data(), noise.size(), logger_.config().pacing ? speed : 0, kNoPull, kNoPull, 0);
}

// Body of the worker thread. Requests are served one after the other, so a delayed or paced reply
// also holds up the ones behind it.
void PtyEmulator::run() {
    loggerlink::FrameDecoder decoder;
    // What the client sends at a speed the logger does not take, read only for the request
    // log: the real logger would hear garbled bits, but the person at the log wants to see
    // what was tried and at which speed.
    loggerlink::FrameDecoder unheard;
    std::vector<std::uint8_t> buf(4096);
    const LoggerConfig& cfg = logger_.config();
    while (!stopRequested_) {
        // The pull is done here, between two uses of the descriptor. Half a frame from before it
        // is forgotten.
        if (pullRequested_) {
            pullNow();
            decoder.reset();
            pullRequested_ = false;
        }
        int m;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            m = master_;
        }
        pollfd fds[2] = {{wake_, POLLIN, 0}, {m, POLLIN, 0}};
        // Without a line only the wake-up descriptor is polled, and the time limit has the flags
        // checked again even if no wake-up comes.
        const int ready = poll(fds, m >= 0 ? 2 : 1, 200);
        if (ready <= 0) continue;
        if (fds[0].revents & POLLIN) {
            std::uint64_t v;
            // Reading sets the eventfd back to zero; left unread, it would end each later poll at
            // once. The loop then starts over to look at the flags.
            [[maybe_unused]] auto n = ::read(wake_, &v, sizeof v);
            continue;
        }
        if (m < 0 || !(fds[1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = ::read(m, buf.data(), buf.size());
        if (n <= 0) {
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            // The slave side is held open here, so this is rare; do not spin on it.
            sleepUntil(monoNs() + 20'000'000, wake_, stopRequested_, pullRequested_);
            continue;
        }
        const std::int64_t readNs = monoNs();
        // The terminal does not keep a speed with each byte, so the setting right after the read
        // stands for all the bytes read.
        const int speed = clientSpeed();
        const bool heard = cfg.usb || cfg.speeds.empty() ||
                           std::find(cfg.speeds.begin(), cfg.speeds.end(), speed) != cfg.speeds.end();
        std::int64_t arrived = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stats_.bytesReceived += static_cast<std::uint64_t>(n);
            stats_.lastSpeed = speed;
            if (!heard) stats_.bytesIgnored += static_cast<std::uint64_t>(n);
            const int rate = cfg.usb ? cfg.usbPacingBitRate : speed;
            // New bytes queue behind those still on the line: 8 bytes at 9600 bit/s on an idle
            // line arrive about 8.3 ms after the read. Without pacing arrived stays 0, and serve()
            // does not wait.
            if (cfg.pacing && rate > 0) {
                // The request reaches the logger only when its last bit has crossed the line.
                lineFreeNs_ = std::max(lineFreeNs_, readNs) + n * (10'000'000'000ll / rate);
                arrived = lineFreeNs_;
            }
        }
        if (!heard) {
            // At a speed the logger does not take, the request reaches it garbled, and what
            // its receiver makes of the bits comes back as garbage and framing errors
            // (zero bytes): the PC reads noise, not silence.
            decoder.reset();
            unheard.feed({buf.data(), static_cast<std::size_t>(n)});
            while (auto frame = unheard.next()) {
                // A frame with the reply bit is not a request, so it is left out of the log.
                if (frame->cmd & loggerlink::kReplyBit) continue;
                RequestRecord rec;
                rec.wallMs = wallMs();
                rec.loggerTime = loggerNow();
                rec.usb = cfg.usb;
                rec.speed = speed;
                rec.request = std::move(*frame);
                rec.result = "no answer";
                note(rec);
            }
            // Noise follows each read at a wrong speed, whether or not a whole frame could be
            // decoded from it.
            answerNoise(static_cast<std::size_t>(n), speed);
            continue;
        }
        // A frame left half read at a wrong speed must not be joined to a later attempt.
        unheard.reset();
        decoder.feed({buf.data(), static_cast<std::size_t>(n)});
        while (auto frame = decoder.next()) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ++stats_.framesReceived;
            }
            serve(*frame, arrived, speed);
            // serve() may have been cut short or may have pulled the cable itself; requests still
            // waiting in the decoder are then not answered.
            if (stopRequested_ || pullRequested_ || pulled_) break;
        }
        // Bytes from before the pull must not run into what arrives after replug().
        if (pulled_) decoder.reset();
    }
}

}  // namespace emulator
