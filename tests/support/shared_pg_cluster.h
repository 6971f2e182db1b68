// SPDX-License-Identifier: GPL-3.0-or-later
// One throw-away PostgreSQL server for a test program, started at its first use; a
// failure to start fails the test that asked and each later one, with the reason.
#pragma once

#include "support/pg_cluster.h"

#include <gtest/gtest.h>

#include <memory>

inline PgCluster* sharedPgCluster() {
    static std::unique_ptr<PgCluster> c;
    static QString failure;
    if (!c && failure.isEmpty()) {
        c = std::make_unique<PgCluster>();
        if (!c->start(&failure)) c.reset();
    }
    if (!c) ADD_FAILURE() << failure.toStdString();
    return c.get();
}
