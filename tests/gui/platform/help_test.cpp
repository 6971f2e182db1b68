/*
 * Runs ShowHelp with a recorder in place of the help opener, installed before each test and
 * swapped back for the previous opener afterwards, so the tests can check which file and topic a
 * mode asks for.
 */
#include "gui/platform/help.h"

#include "engine/platform/program_directory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = platform::setHelpOpener([this](const platform::HelpRequest& r) { opened_.push_back(r); });
    }
    void TearDown() override { platform::setHelpOpener(previous_); }

    std::vector<platform::HelpRequest> opened_;
    platform::HelpOpener previous_;
};

}  // namespace

TEST_F(HelpTest, ModesZeroAndOneOpenTheHelpFileOfTheProgramDirectory) {
    const QString file = platform::GetModuleDirectory() + QStringLiteral("/HXL30Help.chm");
    const struct {
        // Mode 0 drops the topic, so 10020 goes in and 0 comes out, while mode 1 passes 10030
        // through.
        int topic, mode, expectedTopic;
    } cases[] = {{0, 0, 0}, {10020, 0, 0}, {10030, 1, 10030}, {10070, 1, 10070}};
    for (const auto& c : cases) {
        opened_.clear();
        platform::ShowHelp(c.topic, c.mode);
        ASSERT_EQ(opened_.size(), 1u) << c.topic << " " << c.mode;
        EXPECT_EQ(opened_[0].file, file);
        EXPECT_EQ(opened_[0].topic, c.expectedTopic);
    }
}

TEST_F(HelpTest, OtherModesDoNothing) {
    for (int mode : {2, 3, -1, 1000}) platform::ShowHelp(10010, mode);
    EXPECT_TRUE(opened_.empty());
}
