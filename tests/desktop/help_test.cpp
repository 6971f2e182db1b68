/*
 * Checks how a help topic and mode turn into one page to open: which folder is searched, which
 * page in it is chosen, and what the user is told when there is none. The fixture replaces the
 * help opener with one that records requests and puts the program directory inside a temporary
 * folder, so ShowHelp runs without a browser. A test lays out pages, calls ShowHelp and looks at
 * the recorded requests or the captured messages. Opener, folder override and program directory
 * are process-wide settings, so they are put back after each test. The last test does without the
 * fixture and runs the desktop's opener against scripts found through PATH.
 */
#include "desktop/help.h"

#include "engine/platform/messages.h"
#include "engine/platform/program_directory.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <vector>

namespace {

// A help folder holding an (empty) page for every topic.
void layOutHelp(const QString& dir) {
    // A failed ASSERT only leaves this helper, and the calling test carries on. The list of topics
    // has to include index.html, since a folder without it is not accepted as a help folder.
    ASSERT_TRUE(QDir().mkpath(dir)) << dir.toStdString();
    for (const platform::HelpTopic& t : platform::helpTopics()) {
        QFile page(dir + u'/' + QLatin1String(t.page));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly)) << page.fileName().toStdString();
    }
}

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        // The recorder captures this fixture, so it must not stay installed after the test. Each
        // setter returns the value it replaces, which is kept for TearDown.
        previousOpener_ = platform::setHelpOpener([this](const platform::HelpRequest& r) { opened_.push_back(r); });
        // An empty override lets the normal search beside and around the program directory take
        // place.
        previousFolder_ = platform::setHelpFolderOverride({});
    }
    void TearDown() override {
        platform::setHelpOpener(previousOpener_);
        platform::setHelpFolderOverride(previousFolder_);
        if (moduleDirSet_) platform::setModuleDirectoryOverride(previousModuleDir_);
    }
    // Makes <tmp>/<relative> the program directory.
    QString programDirAt(const QString& relative) {
        const QString dir = tmp_.path() + u'/' + relative;
        EXPECT_TRUE(QDir().mkpath(dir));
        // Only the first call returns the directory from before the test. A second call would
        // return the test's own folder, so the saved value is not overwritten.
        const QString previous = platform::setModuleDirectoryOverride(dir);
        if (!moduleDirSet_) previousModuleDir_ = previous;
        moduleDirSet_ = true;
        return dir;
    }

    QTemporaryDir tmp_;
    std::vector<platform::HelpRequest> opened_;
    platform::HelpOpener previousOpener_;
    QString previousFolder_;
    QString previousModuleDir_;
    bool moduleDirSet_ = false;
    platform::ScopedScriptedMessages messages_;
};

}  // namespace

TEST_F(HelpTest, EachCallersTopicOpensItsOwnPageBesideTheProgram) {
    const QString help = programDirAt(QStringLiteral("bin")) + QStringLiteral("/HXL30Help");
    layOutHelp(help);
    const struct {
        int topic, mode;
        const char* page;
        int shownTopic;
    } cases[] = {
        {0, 0, "index.html", 0},
        {10020, 0, "index.html", 0},  // mode 0 always shows the index
        {10010, 1, "start-recording.html", 10010},
        {10020, 1, "download-page.html", 10020},
        {10030, 1, "port-settings.html", 10030},
        {10040, 1, "recording-details.html", 10040},
        {10050, 1, "download-details.html", 10050},
        {10060, 1, "voltage-adjustment.html", 10060},
        {10070, 1, "moisture-probe.html", 10070},
        {10080, 1, "troubleshooting.html", 10080},
        {10090, 1, "chartdesk.html", 10090},
        {10100, 1, "eventlens.html", 10100},
        {4711, 1, "index.html", 4711},  // unknown topics land on the index
    };
    // For mode 0 the topic passed on is 0 whatever was asked for, while an unknown topic such as
    // 4711 keeps its number although it gets the index.
    for (const auto& c : cases) {
        // Without this the size check would see the requests of earlier cases, and opened_[0]
        // would be the first case's page.
        opened_.clear();
        platform::ShowHelp(c.topic, c.mode);
        ASSERT_EQ(opened_.size(), 1u) << c.topic << " " << c.mode;
        const QString file = help + u'/' + QLatin1String(c.page);
        EXPECT_EQ(opened_[0].file, file) << c.topic;
        EXPECT_EQ(opened_[0].url, QUrl::fromLocalFile(file)) << c.topic;
        EXPECT_EQ(opened_[0].url.scheme(), QStringLiteral("file"));
        EXPECT_EQ(opened_[0].topic, c.shownTopic);
    }
    EXPECT_TRUE(messages_.texts().isEmpty());
}

TEST_F(HelpTest, InstalledLayoutIsFoundAndTheFolderBesideTheProgramWins) {
    // <prefix>/lib/hxl30/hxl30 with the pages in <prefix>/share/hxl30/help.
    const QString programDir = programDirAt(QStringLiteral("usr/lib/hxl30"));
    // Two levels up from usr/lib/hxl30 is usr, and share/hxl30/help below it is the second place
    // searched.
    const QString installed = tmp_.path() + QStringLiteral("/usr/share/hxl30/help");
    layOutHelp(installed);
    platform::ShowHelp(10060, 1);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].file, installed + QStringLiteral("/voltage-adjustment.html"));
    // The folder is reached by going up from the program directory, but the address handed to the
    // browser has to be the cleaned path.
    EXPECT_FALSE(opened_[0].url.toString().contains(QStringLiteral("..")));

    // Now both folders hold the page and the nearer one is taken. The search is made anew on each
    // call, so pages that appear later are found.
    layOutHelp(programDir + QStringLiteral("/HXL30Help"));
    platform::ShowHelp(10060, 1);
    ASSERT_EQ(opened_.size(), 2u);
    EXPECT_EQ(opened_[1].file, programDir + QStringLiteral("/HXL30Help/voltage-adjustment.html"));
}

TEST_F(HelpTest, MissingHelpNamesEveryPlaceSearchedAndOpensNothing) {
    const QString programDir = programDirAt(QStringLiteral("opt/lib/hxl30"));
    // A folder without its index is no help folder.
    ASSERT_TRUE(QDir().mkpath(programDir + QStringLiteral("/HXL30Help")));
    platform::ShowHelp(10030, 1);
    EXPECT_TRUE(opened_.empty());
    const auto entries = messages_.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].icon, platform::MsgIcon::Warning);
    EXPECT_FALSE(entries[0].question);
    EXPECT_TRUE(entries[0].text.contains(programDir + QStringLiteral("/HXL30Help"))) << entries[0].text.toStdString();
    // The installed place is named as well, worked out from opt/lib/hxl30 as opt/share/hxl30/help,
    // though that folder does not exist.
    EXPECT_TRUE(entries[0].text.contains(tmp_.path() + QStringLiteral("/opt/share/hxl30/help")))
        << entries[0].text.toStdString();
}

TEST_F(HelpTest, AFolderWithoutTheTopicsPageOpensItsIndex) {
    const QString help = programDirAt(QStringLiteral("bin")) + QStringLiteral("/HXL30Help");
    ASSERT_TRUE(QDir().mkpath(help));
    QFile index(help + QStringLiteral("/index.html"));
    // Opening for writing creates the file; an empty index is enough for the folder to count. The
    // page for topic 10070 is left out on purpose.
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    platform::ShowHelp(10070, 1);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].file, help + QStringLiteral("/index.html"));
}

TEST_F(HelpTest, TheOverrideIsTheOnlyPlaceLookedIn) {
    // A complete help folder beside the program, which would be found if the search fell back from
    // the override.
    layOutHelp(programDirAt(QStringLiteral("bin")) + QStringLiteral("/HXL30Help"));
    const QString elsewhere = tmp_.path() + QStringLiteral("/pages");
    platform::setHelpFolderOverride(elsewhere);
    platform::ShowHelp(10010, 1);
    EXPECT_TRUE(opened_.empty());
    ASSERT_EQ(messages_.texts().size(), 1);
    EXPECT_TRUE(messages_.texts()[0].contains(elsewhere));

    // The same call succeeds once the override folder has its pages, so the earlier failure came
    // from the empty place and not from the topic.
    layOutHelp(elsewhere);
    platform::ShowHelp(10010, 1);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].file, elsewhere + QStringLiteral("/start-recording.html"));
}

TEST_F(HelpTest, OtherModesDoNothing) {
    // There are no pages to find here, so a mode that did start a search would end in a warning.
    // No message therefore means that nothing was tried.
    programDirAt(QStringLiteral("empty"));
    for (int mode : {2, 3, -1, 1000}) platform::ShowHelp(10010, mode);
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(messages_.texts().isEmpty());
}

// The desktop's opener against stand-ins of xdg-open: a browser that could not be started
// is told in a box naming the page; a page that opened says nothing.
TEST(HelpWithDesktop, ABrowserThatDoesNotOpenIsToldWithThePagesPath) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
    const platform::HelpRequest request{QStringLiteral("/opt/help/index.html"),
                                        QUrl::fromLocalFile(QStringLiteral("/opt/help/index.html")), 0};
    struct Case {
        const char* script;
        bool told;
    } cases[] = {
        {"#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n", true},
        {"#!/bin/sh\nexit 0\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        QFile script(bin.path() + QStringLiteral("/xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(c.script);
        // The script must be closed before it is run: the text may still be buffered, and Linux
        // refuses to execute a file that is open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A fresh collector for each case, so the message of the failing script is not counted
        // against the one that succeeds.
        platform::ScopedScriptedMessages messages;
        // The outcome arrives after this call returns. Messages are looked at only when the
        // application has no QProcess child left, since an earlier look could miss the box.
        platform::openHelpWithDesktop(request);
        // Until the opener has finished and gone.
        EXPECT_TRUE(waitFor([] { return qApp->findChildren<QProcess*>().isEmpty(); }));
        if (c.told) {
            ASSERT_EQ(messages.texts().size(), 1);
            EXPECT_EQ(messages.texts()[0],
                      QStringLiteral("No web browser could be started for the help page\n/opt/help/index.html"));
        } else {
            EXPECT_TRUE(messages.texts().isEmpty());
        }
    }
    qputenv("PATH", path);
}
