#include <datafile/atomic_file.h>

#include "support/file_faults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using filetest::TempDir;

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

bool save(const std::string& path, const std::string& text, datafile::Replace replace, std::string* error = nullptr) {
    datafile::AtomicFile f;
    const bool ok = f.open(path, replace) && f.commit(bytesOf(text));
    if (error) *error = f.error();
    return ok;
}

}  // namespace

TEST(AtomicFile, ANewNameIsNeverCommittedOverAFileThatAppearedMeanwhile) {
    TempDir dir;
    const std::string path = dir.file("HXL30-Untitled0.ovs");
    // Two savers found the name free and opened together; the second to commit must not
    // take the first one's file away.
    datafile::AtomicFile first;
    datafile::AtomicFile second;
    ASSERT_TRUE(first.open(path, datafile::Replace::Never));
    ASSERT_TRUE(second.open(path, datafile::Replace::Never));
    ASSERT_TRUE(first.commit(bytesOf("first"))) << first.error();
    EXPECT_FALSE(second.nameTaken());
    EXPECT_FALSE(second.commit(bytesOf("second")));
    EXPECT_TRUE(second.nameTaken());
    EXPECT_EQ(second.error(), "Cannot write " + path + ": the name was taken meanwhile: File exists");
    EXPECT_EQ(filetest::readBytes(path), bytesOf("first"));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"HXL30-Untitled0.ovs"});  // no temporary file left

    // A link that leads nowhere holds its name too.
    const std::string link = dir.file("HXL30.ugd");
    ASSERT_EQ(::symlink("nowhere", link.c_str()), 0);
    EXPECT_FALSE(save(link, "x", datafile::Replace::Never));
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    // A chosen name is replaced, as the user asked.
    ASSERT_TRUE(save(path, "chosen", datafile::Replace::Allowed));
    EXPECT_EQ(filetest::readBytes(path), bytesOf("chosen"));
    ASSERT_TRUE(save(dir.file("free.ovs"), "free", datafile::Replace::Never));
    EXPECT_EQ(filetest::readBytes(dir.file("free.ovs")), bytesOf("free"));
}

TEST(AtomicFile, AFolderThatCannotBeFlushedAfterTheRenameStillMeansSaved) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);  // the user of the child passes through
    const std::string folder = dir.file("unreadable");
    ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    const std::string path = folder + "/data.ovs";
    // Write and search rights but no read right: files can be created and renamed there,
    // but the folder cannot be opened to flush it.
    ASSERT_EQ(::chmod(folder.c_str(), 0333), 0);
    const int status = filetest::runInChild([&] {
        if (!filetest::dropRoot()) return 2;
        datafile::AtomicFile f;
        if (!f.open(path)) return 3;
        if (!f.commit(bytesOf("kept"))) return 4;
        if (!f.committed() || !f.error().empty()) return 5;
        return f.warning().find("folder could not be flushed") != std::string::npos ? 0 : 6;
    });
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(filetest::readBytes(path), bytesOf("kept"));
}
