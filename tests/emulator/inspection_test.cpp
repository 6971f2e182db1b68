// SPDX-License-Identifier: GPL-3.0-or-later
// What the logger was asked (the request log) and what it keeps (the state dump), read
// back the way a person or a script would: as JSON.
#include "emulator/pty_client.h"
#include "emulator/pty_emulator.h"
#include "emulator/state_dump.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

using emulator::Logger;
using emulator::LoggerConfig;
using emulator::PtyEmulator;
using emulator::test::Client;
using loggerlink::Cmd;
using Ms = std::chrono::milliseconds;
namespace fs = std::filesystem;

// Drives an emulated logger and reads back two JSON views of it. The request-log tests run a
// PtyEmulator whose Logger writes to the file named in cfg.requestLog, send it commands through a
// Client on the pty, and let readLog poll that file until enough lines are there. The state-dump
// tests use no pty: they save a state file, then run the emulator program on it through runProgram
// and judge its output, error text and exit status. distinctStart supplies the values looked for
// in both views. Each test declares its TempDir first, so the directory is removed only after the
// objects that use it are gone.
struct TempDir {
    // The process id keeps test programs running side by side apart, and the counter keeps apart
    // several directories made by one process.
    TempDir() : path(fs::temp_directory_path() / ("hxl-emu-inspect-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(counter++))) {
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string file(const char* name) const { return (path / name).string(); }
    fs::path path;
    static inline int counter = 0;
};

// The log's lines as JSON objects; waits up to timeout for at least n of them, since a
// record whose reply never comes is written without the client seeing anything.
std::vector<QJsonObject> readLog(const std::string& path, std::size_t n, Ms timeout = Ms(2000)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    std::vector<QJsonObject> out;
    for (;;) {
        // Every pass reads the file again from its beginning, so lines kept from the pass before
        // would be counted twice.
        out.clear();
        QFile f(QString::fromStdString(path));
        // A file that cannot be opened counts as an empty log and is tried again until the
        // timeout, since the first record may not have been written yet.
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : f.readAll().split('\n')) {
                // The newline that ends the last record leaves an empty piece after the split.
                if (line.isEmpty()) continue;
                QJsonParseError err{};
                const QJsonDocument doc = QJsonDocument::fromJson(line, &err);
                EXPECT_EQ(err.error, QJsonParseError::NoError) << line.toStdString();
                // A line that does not parse fails the test but is still added, as an empty
                // object, so the count of lines stays right.
                out.push_back(doc.object());
            }
        }
        // On a timeout the lines found so far are returned, and more than n may come back too.
        // Callers must therefore check the size before they index.
        if (out.size() >= n || std::chrono::steady_clock::now() > end) return out;
        std::this_thread::sleep_for(Ms(20));
    }
}

std::string str(const QJsonValue& v) { return v.toString().toStdString(); }

// Builds a start request with every field set to something recognisable, so that a field that is
// lost or read from the wrong offset shows up in the JSON. Both the request log and the state dump
// are compared with these values.
loggerlink::StartCommand distinctStart() {
    loggerlink::StartCommand c;
    c.interval = 600;
    // A quote, a backslash and a Latin-1 byte: the text must survive JSON escaping.
    const char group[] = "Q\"\\x\xE9";
    // Copies the five characters without the terminating zero; the rest of the nine-byte name is
    // expected as zeros in groupNameHex.
    std::copy(group, group + 5, c.groupName.begin());
    const char unit[] = "UNIT-07";
    std::copy(unit, unit + 7, c.unitName.begin());
    // The bytes run from A0 to AE, so a missing or shifted byte is visible in the hex text.
    for (std::size_t i = 0; i < c.startField.size(); ++i) c.startField[i] = static_cast<std::uint8_t>(0xA0 + i);
    c.reserved5 = 5;
    c.dataKind = 'v';
    c.startMethod = 1;
    c.recMode = 0x80;
    c.preheat = 10;
    c.reserved10 = 10;
    c.reserved11 = 11;
    c.upperLimit = 1234;
    c.lowerLimit = 321;
    c.wirelessForbidden = 1;
    c.startDelay = 3600;
    c.reserved16 = 16;
    c.reserved17 = 17;
    return c;
}

TEST(EmulatorRequestLog, StartRequestHasEveryFieldDecoded) {
    TempDir dir;
    LoggerConfig cfg = LoggerConfig::hxl30m();
    cfg.requestLog = dir.file("requests.jsonl");
    // The log path has to be in cfg before the Logger is built from it. The braces also matter:
    // with parentheses this line would declare a function.
    PtyEmulator emu{Logger(cfg)};
    // Filled on the emulator's thread; the pty between the two carries no ordering that
    // ThreadSanitizer can see, so the records pass under a lock.
    std::mutex seenLock;
    std::vector<emulator::RequestRecord> seen;
    // Set before start(), so that the very first request is already observed.
    emu.setRequestObserver([&](const emulator::RequestRecord& r) {
        std::lock_guard guard(seenLock);
        seen.push_back(r);
    });
    ASSERT_TRUE(emu.start()) << emu.error();
    Client pc(emu.slavePath(), B19200);

    const auto reply = pc.ask(Cmd::StartRec, loggerlink::encodeStartCommand(distinctStart()));
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, loggerlink::kStatusOk);
    const auto log = readLog(cfg.requestLog, 1);
    ASSERT_EQ(log.size(), 1u);
    const QJsonObject& line = log[0];

    EXPECT_EQ(str(line["command"]), "StartRec");
    EXPECT_EQ(line["code"].toInt(), 0x47);
    EXPECT_EQ(str(line["link"]), "serial");
    EXPECT_EQ(line["speed"].toInt(), 19200);
    EXPECT_EQ(str(line["result"]), "ok");
    EXPECT_EQ(str(line["status"]), "ok");
    // Without a fault the key is left out altogether, rather than written as empty.
    EXPECT_FALSE(line.contains("fault"));
    // The two forms of the time name the same moment.
    const QDateTime t = QDateTime::fromString(line["time"].toString(), Qt::ISODateWithMs);
    ASSERT_TRUE(t.isValid()) << str(line["time"]);
    // unixTime is in seconds with a fraction. Times 1000 it can land just beside a whole number,
    // which is why it is rounded and not cut off.
    EXPECT_EQ(t.toMSecsSinceEpoch(), std::llround(line["unixTime"].toDouble() * 1000));
    EXPECT_LT(std::abs(t.toSecsSinceEpoch() - QDateTime::currentSecsSinceEpoch()), 60);

    const QJsonObject req = line["request"].toObject();
    EXPECT_EQ(req["interval"].toInt(), 600);
    // The single byte E9 of the name must arrive as the character U+00E9, while groupNameHex below
    // keeps the raw bytes with their zero padding.
    EXPECT_EQ(req["groupName"].toString(), QString::fromUtf8("Q\"\\x\u00E9"));
    EXPECT_EQ(str(req["groupNameHex"]), "51225C78E900000000");
    EXPECT_EQ(str(req["unitName"]), "UNIT-07");
    EXPECT_EQ(str(req["unitNameHex"]), "554E49542D30370000");
    EXPECT_EQ(str(req["startField"]), "A0A1A2A3A4A5A6A7A8A9AAABACADAE");
    EXPECT_EQ(req["dataKind"].toInt(), 'v');
    EXPECT_EQ(str(req["dataKindChar"]), "v");
    const std::pair<const char*, int> numbers[] = {
        {"reserved5", 5},   {"startMethod", 1},     {"recMode", 0x80},    {"preheat", 10},
        {"reserved10", 10}, {"reserved11", 11},     {"upperLimit", 1234}, {"lowerLimit", 321},
        {"wirelessForbidden", 1}, {"startDelay", 3600}, {"reserved16", 16}, {"reserved17", 17},
    };
    // A missing key or a value that is not a number reads as -1, which none of the expected values
    // is.
    for (const auto& [key, value] : numbers) EXPECT_EQ(req[key].toInt(-1), value) << key;
    EXPECT_EQ(req.size(), 20);  // the 17 values, names and kind also in their second form

    std::lock_guard guard(seenLock);
    ASSERT_EQ(seen.size(), 1u);  // in-process users get the same record
    // Compared as parsed objects, so the order of the keys and the spacing do not matter.
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(emulator::toJson(seen[0]))).object(), line);
}

TEST(EmulatorRequestLog, MemoTransferAndBlockRequests) {
    TempDir dir;
    LoggerConfig cfg = LoggerConfig::hxl30m();
    cfg.requestLog = dir.file("requests.jsonl");
    Logger logger(cfg);
    emulator::Prefill p;
    p.readings = 3000;
    logger.prefill(p);
    PtyEmulator emu{std::move(logger)};
    ASSERT_TRUE(emu.start()) << emu.error();
    Client pc(emu.slavePath(), B9600);

    std::vector<std::uint8_t> memo(loggerlink::kMemoSize);
    // The product is cut to a byte: index 37 gives 259, stored as 3. No value repeats within the
    // 64 bytes, so a byte out of place is noticed.
    for (std::size_t i = 0; i < memo.size(); ++i) memo[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint8_t> requested(4);
    // The 3000 readings take 6000 bytes, so a request for 4000 can be met in full.
    loggerlink::putU32(requested.data(), 4000);
    // The order of the requests is part of the test: this one must come before InitTransfer to be
    // answered as not ready. The assertions here only ask that some reply arrives, refusals
    // included; the outcome is checked in the log afterwards.
    ASSERT_TRUE(pc.ask(Cmd::DataBlock, loggerlink::encodeDataBlockRequest({0, 1024, 0})));  // nothing prepared
    ASSERT_TRUE(pc.ask(Cmd::MemoSet, memo));
    ASSERT_TRUE(pc.ask(Cmd::InitTransfer, requested));
    // Block 4 begins at byte 4 * 1024 = 4096, behind the 4000 bytes that were prepared.
    ASSERT_TRUE(pc.ask(Cmd::DataBlock, loggerlink::encodeDataBlockRequest({4, 512, 1})));  // past the 4000 bytes
    ASSERT_TRUE(pc.ask(Cmd::EventBlock, loggerlink::encodeEventBlockRequest(2, 0)));  // not an event recording
    ASSERT_TRUE(pc.ask(Cmd::DataBlock, {1, 2}));  // too short to decode

    const auto log = readLog(cfg.requestLog, 6);
    ASSERT_EQ(log.size(), 6u);
    struct Row {
        const char* command;
        const char* result;
        const char* fields;  // the request object, compact
    } rows[] = {
        {"DataBlock", "not ready", R"({"block":0,"retry":0,"size":1024})"},
        {"MemoSet", "ok", nullptr},
        {"InitTransfer", "ok", R"({"requested":4000})"},
        {"DataBlock", "no data", R"({"block":4,"retry":1,"size":512})"},
        {"EventBlock", "bad request", R"({"block":2,"retry":0,"size":1024})"},
        {"DataBlock", "bad request", nullptr},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(str(log[i]["command"]), rows[i].command);
        EXPECT_EQ(str(log[i]["result"]), rows[i].result);
        // Rows with a null have no short object to compare: the memo is checked as hex below, and
        // the request that is too short has no decoded form.
        if (rows[i].fields) {
            // QJsonObject keeps its keys sorted, so the compact text is the same on every run and
            // can be compared as a string.
            EXPECT_EQ(QJsonDocument(log[i]["request"].toObject()).toJson(QJsonDocument::Compact).toStdString(),
                      rows[i].fields);
        }
    }
    std::string memoHex;
    for (std::uint8_t b : memo) {
        char h[3];
        std::snprintf(h, sizeof h, "%02X", b);
        memoHex += h;
    }
    EXPECT_EQ(str(log[1]["request"].toObject()["memo"]), memoHex);
    EXPECT_EQ(str(log[1]["payload"]), memoHex);
    // A payload that cannot be decoded is logged raw, and the request key is left out.
    EXPECT_FALSE(log[5].contains("request"));
    EXPECT_EQ(str(log[5]["payload"]), "0102");
}

TEST(EmulatorRequestLog, UnansweredAndSpoiltReplies) {
    TempDir dir;
    LoggerConfig cfg = LoggerConfig::hxl30m();
    cfg.requestLog = dir.file("requests.jsonl");
    PtyEmulator emu{Logger(cfg)};
    ASSERT_TRUE(emu.start()) << emu.error();
    Client pc(emu.slavePath(), B38400);

    // No reply is expected, so a short timeout keeps the test quick. The request must still be
    // logged, with the speed the client used.
    EXPECT_FALSE(pc.ask(Cmd::ModelCode, {}, Ms(300)));  // 38400 is no logger speed
    pc.setSpeed(B19200);
    EXPECT_TRUE(pc.ask(Cmd::ModelCode));
    emulator::FaultConfig drop;
    // With 1, every reply frame is dropped. The corrupt case below starts from a fresh
    // FaultConfig, so the two faults are not mixed.
    drop.dropFrameEvery = 1;
    emu.setFaults(drop);
    EXPECT_FALSE(pc.ask(Cmd::HeaderGet, {}, Ms(300)));
    emulator::FaultConfig corrupt;
    corrupt.corruptFrameEvery = 1;
    emu.setFaults(corrupt);
    EXPECT_FALSE(pc.ask(Cmd::MemoGet, {}, Ms(300)));

    const auto log = readLog(cfg.requestLog, 4);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(str(log[0]["command"]), "ModelCode");
    EXPECT_EQ(log[0]["speed"].toInt(), 38400);
    EXPECT_EQ(str(log[0]["result"]), "no answer");
    EXPECT_FALSE(log[0].contains("status"));  // the logger never made sense of it
    EXPECT_EQ(log[1]["speed"].toInt(), 19200);
    EXPECT_EQ(str(log[1]["result"]), "ok");
    EXPECT_EQ(str(log[2]["result"]), "dropped");
    // The logger carried the command out and answered ok; only the reply was lost on its way.
    // Status tells what the logger said, result what became of the answer.
    EXPECT_EQ(str(log[2]["status"]), "ok");
    EXPECT_EQ(str(log[2]["fault"]), "drop");
    // A corrupted reply counts as dropped as well, so only the fault key tells the two cases
    // apart.
    EXPECT_EQ(str(log[3]["result"]), "dropped");
    EXPECT_EQ(str(log[3]["fault"]), "corrupt");
}

// ---- the program ----

struct ProgramRun {
    // Stays -1 when the program could not be started or did not exit by itself, for instance when
    // a signal ended it.
    int status = -1;
    std::string out, err;
};

// Runs the program through the shell and waits for its end. popen hands back only standard output,
// so standard error goes to a file that each run overwrites. args is not quoted, so it must not
// hold spaces or shell characters within one argument.
ProgramRun runProgram(const std::string& args, const TempDir& dir) {
    const std::string errFile = dir.file("stderr.txt");
    const std::string cmd = std::string(HXL_EMULATOR_PROGRAM) + " " + args + " 2>" + errFile;
    ProgramRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // Called after standard output has been read to its end, so the program cannot hang on a full
    // pipe. Once it returns, the error file is complete and can be read.
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream e(errFile);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
}

TEST(EmulatorStateDump, ShowsTheSettingsAStartLeft) {
    TempDir dir;
    const std::string state = dir.file("logger.state");
    auto clock = std::make_shared<emulator::ManualClock>(1'715'950'000);
    LoggerConfig cfg = LoggerConfig::hxl30m();
    cfg.stateFile = state;
    Logger logger(cfg, clock);
    loggerlink::StartCommand c = distinctStart();
    // With no delay the first reading falls on the moment of the start, which makes startTimeUnix
    // equal to the clock's first value.
    c.startDelay = 0;
    c.preheat = 255;
    loggerlink::Frame f;
    f.cmd = static_cast<std::uint8_t>(Cmd::StartRec);
    f.payload = loggerlink::encodeStartCommand(c);
    ASSERT_EQ(logger.handle(f)->status, loggerlink::kStatusOk);
    // Readings fall at 0, 600, 1200, 1800 and 2400 seconds. The extra 10 seconds put the stop at
    // 2410, between two readings, and that is the time savedAtUnix must show.
    clock->advance(600 * 4 + 10);  // five readings
    loggerlink::Frame stop;
    stop.cmd = static_cast<std::uint8_t>(Cmd::StopRec);
    ASSERT_EQ(logger.handle(stop)->status, loggerlink::kStatusOk);  // saves the state

    const ProgramRun r = runProgram("--dump-state " + state, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    QJsonParseError err{};
    const QJsonObject dump = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &err).object();
    ASSERT_EQ(err.error, QJsonParseError::NoError) << r.out;

    EXPECT_EQ(str(dump["state"]), "stopped");
    EXPECT_EQ(dump["savedAtUnix"].toInteger(), 1'715'950'000 + 2410);
    const QJsonObject s = dump["settings"].toObject();
    EXPECT_EQ(s["interval"].toInt(), 600);
    EXPECT_EQ(s["groupName"].toString(), QString::fromUtf8("Q\"\\x\u00E9"));
    EXPECT_EQ(str(s["unitName"]), "UNIT-07");
    EXPECT_EQ(str(s["dataKindChar"]), "v");
    EXPECT_EQ(s["startMethod"].toInt(), 1);
    EXPECT_EQ(s["startTimeUnix"].toInteger(), 1'715'950'000);
    EXPECT_EQ(QDateTime::fromString(s["startTime"].toString(), Qt::ISODate).toSecsSinceEpoch(), 1'715'950'000);
    EXPECT_EQ(s["recMode"].toInt(), 0x80);
    EXPECT_EQ(s["preheat"].toInt(), 255);
    EXPECT_EQ(s["upperLimit"].toInt(), 1234);
    EXPECT_EQ(s["lowerLimit"].toInt(), 321);
    EXPECT_EQ(s["wirelessForbidden"].toInt(), 1);

    const QJsonObject h = dump["header"].toObject();
    EXPECT_EQ(str(h["groupName"]), str(s["groupName"]));
    // Five readings of two bytes each.
    EXPECT_EQ(h["recordedBytes"].toInt(), 10);
    EXPECT_EQ(str(h["seriesCode"]), "X");
    EXPECT_EQ(h["battery"].toInteger(), logger.battery());
    // Two hex digits for each of the 70 header bytes.
    EXPECT_EQ(str(h["bytes"]).size(), 140u);
    EXPECT_EQ(dump["recordedReadings"].toInt(), 5);
    // The clock has stood still since the stop, so the counter in the saved file and the one in
    // the live logger must agree.
    EXPECT_EQ(dump["battery"].toInteger(), logger.battery());
    EXPECT_TRUE(dump["memoNeverWritten"].toBool());
    EXPECT_EQ(str(dump["memo"]), std::string(128, 'F'));

    // A written memo shows, and no longer counts as never written.
    emulator::Memo memo{};
    memo[0] = 0x12;
    logger.setMemo(memo);
    ASSERT_TRUE(logger.save(state));
    const auto again = emulator::dumpStateFile(state, nullptr);
    ASSERT_TRUE(again);
    const QJsonObject d2 = QJsonDocument::fromJson(QByteArray::fromStdString(*again)).object();
    // The default of true makes a missing key fail the check, where a default of false would hide
    // it.
    EXPECT_FALSE(d2["memoNeverWritten"].toBool(true));
    EXPECT_EQ(str(d2["memo"]), "12" + std::string(126, '0'));
}

TEST(EmulatorStateDump, MissingOrDamagedFileIsAnError) {
    TempDir dir;
    const std::string good = dir.file("good.state");
    Logger(LoggerConfig::hxl30m()).save(good);
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Makes sure the saved file has content, and that the byte flipped below lies inside it.
    ASSERT_GT(bytes.size(), 100u);
    auto write = [&](const char* name, std::string content) {
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the program opens the file.
        std::ofstream(dir.file(name), std::ios::binary) << content;
        return dir.file(name);
    };
    std::string flipped = bytes;
    flipped[60] ^= 0x01;
    struct Case {
        std::string file;
        const char* message;
    } cases[] = {
        {dir.file("absent.state"), "cannot open"},
        {write("flipped.state", flipped), "damaged"},
        {write("cut.state", bytes.substr(0, bytes.size() / 2)), "damaged"},
        {write("text.state", "interval=600\n"), "not a logger state file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ProgramRun r = runProgram("--dump-state " + c.file, dir);
        EXPECT_EQ(r.status, 1);
        // A script that pipes the dump onward must get nothing to parse when the program fails;
        // the reason goes to standard error alone.
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The unchanged file passes, which shows that the refusals above come from what was done to
    // the copies.
    EXPECT_EQ(runProgram("--dump-state " + good, dir).status, 0);
}

}  // namespace
