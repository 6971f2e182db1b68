/*
 * Checks that readWholeFile takes regular files only, names the path and the reason when it
 * refuses, and keeps to its size limit. The refused paths are read in child processes under an
 * alarm, a plain file in the test itself.
 */
#include <datafile/whole_file.h>

#include "support/file_faults.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

using filetest::TempDir;

TEST(WholeFile, OnlyARegularFileIsReadAndNothingElseMakesItWait) {
    TempDir dir;
    const std::string fifo = dir.file("f.ovs");
    // Nobody ever opens the pipe for writing, so a plain blocking open for reading would wait
    // forever.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(dir.file("folder.ovs").c_str(), 0700), 0);
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {fifo, "Cannot read " + fifo + ": a named pipe, not a data file"},
        {"/dev/zero", "Cannot read /dev/zero: a device, not a data file"},
        {dir.file("folder.ovs"), "Cannot read " + dir.file("folder.ovs") + ": a folder, not a data file"},
        {dir.file("missing.ovs"), "Cannot read " + dir.file("missing.ovs") + ": No such file or directory"},
    };
    for (const auto& c : cases) {
        // In a child with an alarm: a read that waits for a writer fails the test instead
        // of hanging it.
        const int status = filetest::runInChild([&] {
            ::alarm(5);
            std::string error;
            const auto bytes = datafile::readWholeFile(c.path, 1000, error);
            // Only the exit status comes back from the child. A child ended by the alarm did not
            // exit by itself, so WIFEXITED is false and the check fails.
            return !bytes && error == c.error ? 0 : 1;
        });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.path << " status " << status;
    }

    const std::string plain = dir.file("plain.ovs");
    filetest::writeBytes(plain, std::vector<std::uint8_t>{1, 2, 3});
    std::string error;
    const auto bytes = datafile::readWholeFile(plain, 1000, error);
    ASSERT_TRUE(bytes) << error;
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    // Three bytes against a limit of two: the file is refused, not cut short.
    EXPECT_FALSE(datafile::readWholeFile(plain, 2, error));
}
