// SPDX-License-Identifier: GPL-3.0-or-later
// The help as shipped: the pages of docs/help, read as files the way a browser follows them.
#include "desktop/help.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <queue>

namespace {

// The build must define the macro as a plain string literal, since QStringLiteral needs one at
// compile time.
const QString kSource = QStringLiteral(HXL_HELP_SOURCE_DIR);

// A file that cannot be opened reads as empty text and raises no error here. The callers then see
// a page without links, anchors, title or heading and report it that way.
QString readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// Files of a help folder, relative to it, without the build description.
QStringList helpFiles(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = QDir(folder).relativeFilePath(it.next());
        // The whole relative path is compared, so a CMakeLists.txt in a subfolder would still be
        // listed.
        if (rel != QStringLiteral("CMakeLists.txt")) files << rel;
    }
    // Directory iteration has no fixed order; sorting keeps the problem reports in the same order
    // on each machine.
    files.sort();
    return files;
}

bool isHtml(const QString& rel) { return rel.endsWith(QStringLiteral(".html")); }

// href and src values of a page, url(...) values of a style sheet.
QStringList referencesIn(const QString& rel, const QString& text) {
    // Group 1 holds a double-quoted value and group 2 a single-quoted one. An unquoted value
    // matches neither and is not collected.
    static const QRegularExpression attr(QStringLiteral(R"re(\b(?:href|src)\s*=\s*(?:"([^"]*)"|'([^']*)'))re"));
    static const QRegularExpression cssUrl(QStringLiteral(R"re(url\(\s*['"]?([^'")]*)['"]?\s*\))re"));
    QStringList refs;
    if (isHtml(rel)) {
        for (auto it = attr.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            // For href='missing.html' group 1 has length 0 and group 2 has 12, so group 2 is
            // taken. When both are empty, as in href="", an empty string is still added, so that
            // linkProblems can report the empty link.
            refs << (m.capturedLength(1) || !m.capturedLength(2) ? m.captured(1) : m.captured(2));
        }
    }
    // This runs for pages as well as style sheets, so url(...) in a style element or attribute of
    // a page counts too.
    for (auto it = cssUrl.globalMatch(text); it.hasNext();) refs << it.next().captured(1);
    return refs;
}

// Only double-quoted ids are recognised: an anchor written id='x' would be reported as lacking by
// linkProblems.
QSet<QString> idsIn(const QString& text) {
    static const QRegularExpression id(QStringLiteral(R"re(\bid\s*=\s*"([^"]*)")re"));
    QSet<QString> ids;
    for (auto it = id.globalMatch(text); it.hasNext();) ids.insert(it.next().captured(1));
    return ids;
}

// What is wrong with the links of a help folder: a reference to a file that is not in the
// folder (or lies outside it), to an anchor the target page lacks, or in a scheme no
// browser follows offline; and files that no path from the index reaches.
QStringList linkProblems(const QString& folder) {
    // A breadth-first walk from the index. Names in present, reached and pending are all relative
    // to the folder and cleaned, because the sets compare them as plain strings.
    QStringList problems;
    const QStringList files = helpFiles(folder);
    const QSet<QString> present(files.begin(), files.end());
    QSet<QString> reached;
    std::queue<QString> pending;
    // A name is marked when it is queued, not when it is read, so it enters the queue once and
    // pages that link to each other do not loop for ever.
    const auto reach = [&](const QString& rel) {
        if (!reached.contains(rel)) {
            reached.insert(rel);
            pending.push(rel);
        }
    };
    reach(QLatin1String(platform::kHelpIndexPage));
    while (!pending.empty()) {
        const QString rel = pending.front();
        pending.pop();
        // Only the index can be absent at this point, since other targets are checked before they
        // are queued. Without an index the walk ends here and each file present is reported as not
        // reached.
        if (!present.contains(rel)) continue;
        // Pictures and other files count as reached but are not searched for references.
        if (!isHtml(rel) && !rel.endsWith(QStringLiteral(".css"))) continue;
        const QString text = readText(folder + u'/' + rel);
        // The path is "." for index.html and "sub" for sub/a.html. A link is resolved against it,
        // so ../a.html in sub/a.html becomes a.html.
        const QString base = QFileInfo(rel).path();
        for (const QString& ref : referencesIn(rel, text)) {
            const QString where = rel + QStringLiteral(": ") + ref;
            // Web links are skipped without a check, so the test needs no network. This has to
            // come before the test for a colon, which would report them.
            if (ref.startsWith(QStringLiteral("https://")) || ref.startsWith(QStringLiteral("http://"))) continue;
            // Any remaining colon is taken as a scheme, as in mailto: or file:, so a page name or
            // anchor inside the help must not contain one.
            if (ref.isEmpty() || ref.contains(u':')) {
                problems << where + QStringLiteral(" (not a link inside the help)");
                continue;
            }
            // The reference "a.html#there" splits into the path "a.html" and the fragment "there".
            // A bare "#top" leaves the path empty and means the page that holds the link.
            const qsizetype hash = ref.indexOf(u'#');
            const QString path = hash < 0 ? ref : ref.left(hash);
            const QString fragment = hash < 0 ? QString() : ref.mid(hash + 1);
            const QString target = path.isEmpty() ? rel : QDir::cleanPath(base + u'/' + path);
            // cleanPath removes the ".." steps it can resolve and keeps those that climb above the
            // start, so a leading "../" shows that the link leaves the folder.
            if (target.startsWith(QStringLiteral("../")) || QDir::isAbsolutePath(target)) {
                problems << where + QStringLiteral(" (outside the help folder)");
                continue;
            }
            if (!present.contains(target)) {
                problems << where + QStringLiteral(" (no such file)");
                continue;
            }
            // The file exists even if the anchor does not, so there is no continue here: the
            // target is still queued and does not also show up as unreached.
            if (!fragment.isEmpty() && !idsIn(readText(folder + u'/' + target)).contains(fragment))
                problems << where + QStringLiteral(" (no such anchor)");
            reach(target);
        }
    }
    // Reached names are recorded with their exact spelling, so a leftover picture or page nobody
    // links to is found here.
    for (const QString& rel : files)
        if (!reached.contains(rel)) problems << rel + QStringLiteral(": not reached from the index");
    return problems;
}

// What a page lacks for a screen reader or a browser's tab: the language, a title, a
// heading, a text for each image; and image sizes that are not the pictures' own.
QStringList accessibilityProblems(const QString& folder) {
    // The value must begin with two lower-case letters: "en" and "en-GB" pass, an empty lang does
    // not.
    static const QRegularExpression lang(QStringLiteral(R"re(<html\b[^>]*\blang\s*=\s*"[a-z]{2}[^"]*")re"));
    static const QRegularExpression title(QStringLiteral(R"re(<title>\s*\S[^<]*</title>)re"));
    static const QRegularExpression h1(QStringLiteral(R"re(<h1\b[^>]*>\s*\S)re"));
    static const QRegularExpression img(QStringLiteral(R"re(<img\b[^>]*>)re"));
    static const QRegularExpression width(QStringLiteral(R"re(\bwidth\s*=\s*"(\d+)")re"));
    static const QRegularExpression height(QStringLiteral(R"re(\bheight\s*=\s*"(\d+)")re"));
    static const QRegularExpression src(QStringLiteral(R"re(\bsrc\s*=\s*"([^"]*)")re"));
    // At least one character other than white space is required, so alt="" counts as an image
    // without a text.
    static const QRegularExpression alt(QStringLiteral(R"re(\balt\s*=\s*"\s*\S[^"]*")re"));
    QStringList problems;
    for (const QString& rel : helpFiles(folder)) {
        if (!isHtml(rel)) continue;
        const QString text = readText(folder + u'/' + rel);
        if (!text.contains(lang)) problems << rel + QStringLiteral(": no language");
        if (!text.contains(title)) problems << rel + QStringLiteral(": no title");
        if (!text.contains(h1)) problems << rel + QStringLiteral(": no heading");
        for (auto it = img.globalMatch(text); it.hasNext();) {
            const QString tag = it.next().captured(0);
            if (!tag.contains(alt)) problems << rel + QStringLiteral(": image without a text: ") + tag;
            // The size the page reserves must be the picture's, or the browser distorts it.
            const auto w = width.match(tag), h = height.match(tag), s = src.match(tag);
            // An image is measured only if its tag gives both width and height as plain numbers
            // and a double-quoted src; other tags reserve no size to compare.
            if (w.hasMatch() && h.hasMatch() && s.hasMatch()) {
                // For a file that is no readable picture, size() is invalid, -1 by -1, which
                // equals no size in a tag, so the image is reported.
                const QSize real = QImageReader(folder + u'/' + s.captured(1)).size();
                if (real != QSize(w.captured(1).toInt(), h.captured(1).toInt()))
                    problems << rel + QStringLiteral(": %1 is %2x%3").arg(s.captured(1)).arg(real.width()).arg(real.height());
            }
        }
    }
    return problems;
}

// The return type must stay void, because ASSERT_TRUE returns from the function it stands in. A
// failure here leaves this helper but does not stop the test that called it.
void write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(text);
}

}  // namespace

TEST(HelpPagesTest, EveryTopicOfTheCallersHasAPageOfItsOwn) {
    // The topics the pages' and dialogs' Help buttons and F1 ask for.
    const int callerTopics[] = {0, 10010, 10020, 10030, 10040, 10050, 10060, 10070, 10080, 10090, 10100};
    // Pages seen so far: two topics that lead to the same page fail the test, even if the page
    // exists.
    QSet<QString> pages;
    for (int topic : callerTopics) {
        const QString page = platform::helpPageFor(topic);
        EXPECT_TRUE(QFileInfo(kSource + u'/' + page).isFile()) << topic << " " << page.toStdString();
        EXPECT_FALSE(pages.contains(page)) << topic << " shares " << page.toStdString();
        pages.insert(page);
    }
    EXPECT_EQ(platform::helpPageFor(0), QLatin1String(platform::kHelpIndexPage));
    // The table may hold topics that are not in the list above, so each of its rows is checked for
    // an existing page too.
    for (const platform::HelpTopic& t : platform::helpTopics())
        EXPECT_TRUE(QFileInfo(kSource + u'/' + QLatin1String(t.page)).isFile()) << t.topic << " " << t.page;
}

TEST(HelpPagesTest, EveryLinkInsideTheHelpResolvesAndEveryFileIsReached) {
    // An empty or wrong folder yields no problems at all, because there is no file to report.
    // Without this line the test would pass on nothing.
    ASSERT_FALSE(helpFiles(kSource).isEmpty());
    const QStringList problems = linkProblems(kSource);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(HelpPagesTest, EveryPageHasLanguageTitleHeadingAndImageTextsAndSizes) {
    const QStringList problems = accessibilityProblems(kSource);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// Runs both checkers on a small help with known mistakes, so that a pattern that stops matching
// fails here instead of letting the real pages pass unseen.
TEST(HelpPagesTest, TheChecksFindBrokenLinksAndMissingTexts) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString d = tmp.path();
    // The html tag has no lang on purpose. The "fine" link, the web link, the first shot.png and
    // the first dot.png must give no report.
    write(d + QStringLiteral("/index.html"),
          R"(<html><head><title>x</title></head><body><h1>x</h1>
<a href="a.html#there">fine</a> <a href='missing.html'>gone</a> <a href="a.html#nowhere">no anchor</a>
<a href="../outside.html">out</a> <a href="file:///etc/passwd">scheme</a> <a href="https://example.org/">web</a>
<img src="images/shot.png" alt="a shot"> <img src="images/shot.png">
<img src="images/dot.png" width="1" height="1" alt="fits"> <img src="images/dot.png" width="2" height="1" alt="too wide"></body></html>)");
    // This page is correct itself and is the only way to style.css, so the mistake in the style
    // sheet is found only if the walk goes from index to page to sheet.
    write(d + QStringLiteral("/a.html"), R"(<html lang="en"><title>a</title><h1 id="there">a</h1>
<link rel="stylesheet" href="style.css"></html>)");
    write(d + QStringLiteral("/style.css"), "body { background: url('images/missing.png'); }");
    // Three letters are enough, as the tags for this image give no size and the file is never
    // decoded.
    write(d + QStringLiteral("/images/shot.png"), "png");
    {
        // A real picture of 1 by 1 is needed here: the tag with width 1 must match it and the one
        // with width 2 must not.
        QImage dot(1, 1, QImage::Format_RGB32);
        dot.fill(Qt::white);
        ASSERT_TRUE(dot.save(d + QStringLiteral("/images/dot.png")));
    }
    // Complete in language, title and heading, so its one report is that nothing links to it.
    write(d + QStringLiteral("/orphan.html"), R"(<html lang="en"><title>o</title><h1>o</h1></html>)");

    const QString links = linkProblems(d).join(u'\n');
    for (const char* expected : {"index.html: missing.html (no such file)", "index.html: a.html#nowhere (no such anchor)",
                                 "index.html: ../outside.html (outside", "index.html: file:///etc/passwd (not a link",
                                 "style.css: images/missing.png (no such file)", "orphan.html: not reached"})
        EXPECT_TRUE(links.contains(QLatin1String(expected))) << expected << "\n" << links.toStdString();
    EXPECT_FALSE(links.contains(QStringLiteral("a.html#there"))) << links.toStdString();
    EXPECT_FALSE(links.contains(QStringLiteral("example.org"))) << links.toStdString();
    // The six expected reports and no more; a false alarm would raise the count although each text
    // above is found.
    EXPECT_EQ(linkProblems(d).size(), 6) << links.toStdString();

    const QString texts = accessibilityProblems(d).join(u'\n');
    EXPECT_TRUE(texts.contains(QStringLiteral("index.html: no language"))) << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("index.html: image without a text: <img src=\"images/shot.png\">")))
        << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("index.html: images/dot.png is 1x1"))) << texts.toStdString();
    // One for the language, one for the image without a text, one for the size.
    EXPECT_EQ(accessibilityProblems(d).size(), 3) << texts.toStdString();
}

TEST(HelpPagesTest, TheBuildTreeHoldsTheSamePagesBesideThePrograms) {
    const QString built = QStringLiteral(HXL_HELP_BUILD_DIR);
    // fileName() is the part after the last slash, so the build must pass this path without a
    // trailing one.
    EXPECT_EQ(QFileInfo(built).fileName(), QLatin1String(platform::kHelpFolderName));
    const QStringList files = helpFiles(kSource);
    // The loop follows the source files, so an additional file in the build tree goes unnoticed.
    for (const QString& rel : files) {
        QFile a(kSource + u'/' + rel), b(built + u'/' + rel);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly)) << rel.toStdString();
        ASSERT_TRUE(b.open(QIODevice::ReadOnly)) << "not copied: " << rel.toStdString();
        EXPECT_EQ(a.readAll(), b.readAll()) << "out of date: " << rel.toStdString();
    }
}
