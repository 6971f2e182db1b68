#include "engine/platform/runtime_dir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

// Engine tests: an event loop for queued calls, and no window system at all.
int main(int argc, char** argv) {
    platform::ensureRuntimeDirectory();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
