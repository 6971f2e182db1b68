#include "loggerlink/scripted_logger.h"

#include <loggerlink/errors.h>
#include <loggerlink/portmap.h>
#include <loggerlink/record.h>
#include <loggerlink/session.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

using namespace loggerlink;
using testing_support::ScriptedLogger;

namespace {

// A record with the fields at small offsets, so a test sees the session's own work.
constexpr RecordLayout kLayout{/*header*/ 0, /*dataRef*/ 80, /*dataArea*/ 128, /*dataAreaSize*/ 65536,
                               /*received*/ 84, 4, false, 88, 92, 96};

// A logger whose transfer holds `granted` bytes and that sends `shortBlock` with only
// `shortBytes` bytes (every other block as asked, cut at the transfer's end).
ScriptedLogger::Script transferOf(std::uint32_t granted, int shortBlock, std::size_t shortBytes) {
    return [=](const Frame& r) {
        std::vector<std::uint8_t> p;
        if (r.cmd == static_cast<std::uint8_t>(Cmd::InitTransfer)) {
            p.resize(4 + hdr::kSize);
            putU32(p.data(), granted);
        } else if (const auto b = decodeDataBlockRequest(r.payload)) {
            const std::size_t first = std::size_t{b->index} * kBlockBytes;
            std::size_t n = std::min<std::size_t>(b->size, granted - first);
            if (b->index == shortBlock) n = shortBytes;
            p.resize(2 + n, static_cast<std::uint8_t>(0x10 + b->index));
            putU16(p.data(), b->index);
        }
        return ScriptedLogger::reply(r, p);
    };
}

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/session-test-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    Session& connect(const ScriptedLogger& logger) {
        const PortMap map(dir_ + "/ports");
        EXPECT_TRUE(map.add("COM2", logger.path()));
        session_ = std::make_unique<Session>(Session::Line::Serial, map, record_, kLayout);
        session_->selectPort(2);
        return *session_;
    }
    std::string dir_;
    std::vector<std::uint8_t> record_ = std::vector<std::uint8_t>(128 + 65536);
    std::unique_ptr<Session> session_;
};

}  // namespace

// Only the block that reaches the end of the prepared transfer may be short.
TEST_F(SessionTest, AShortBlockIsBadDataUnlessItEndsTheTransfer) {
    ScriptedLogger logger(transferOf(3000, 1, 500));
    Session& s = connect(logger);
    std::uint32_t count = 0;
    ASSERT_EQ(s.prepareTransfer(count), 1);
    ASSERT_EQ(count, 3000u);
    ASSERT_EQ(s.dataBlock(1024, 0, 0), 1);
    EXPECT_EQ(getU32(&record_[84]), 1024u);

    EXPECT_EQ(s.dataBlock(1024, 1, 0), 0);  // 500 of 1024 bytes, in the middle
    EXPECT_EQ(s.state(), kBadData);
    EXPECT_EQ(getU32(&record_[84]), 1024u);  // the record keeps what it had
    EXPECT_EQ(record_[128 + 1024], 0);

    // The last block reaches past the end: 952 bytes are all of it.
    ASSERT_EQ(s.dataBlock(1024, 2, 0), 1);
    EXPECT_EQ(getU32(&record_[84]), 3000u);
    EXPECT_EQ(record_[128 + 2999], 0x12);
}

TEST_F(SessionTest, TheLastBlockMustReachTheEndOfTheTransfer) {
    ScriptedLogger logger(transferOf(3000, 2, 900));  // 52 bytes short of the end
    Session& s = connect(logger);
    std::uint32_t count = 0;
    ASSERT_EQ(s.prepareTransfer(count), 1);
    EXPECT_EQ(s.dataBlock(1024, 2, 0), 0);
    EXPECT_EQ(s.state(), kBadData);
    EXPECT_EQ(s.dataBlock(952, 2, 1), 0);  // asked exactly, still short
    EXPECT_EQ(s.state(), kBadData);
}
