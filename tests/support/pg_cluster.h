// SPDX-License-Identifier: GPL-3.0-or-later
// A throw-away PostgreSQL 15 server for one test program: initdb and pg_ctl in a
// temporary folder, listening on a socket in that folder only (no TCP port to collide
// with), trust authentication for its own superuser. The server refuses to run as root,
// so under root it runs as "nobody" (setpriv); as any other user it runs as that user.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <unistd.h>

class PgCluster {
public:
    PgCluster() = default;
    ~PgCluster() { stop(); }
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // The server's programs, or empty when PostgreSQL 15 is not installed.
    static QString binDir() {
        const QString dir = QStringLiteral("/usr/lib/postgresql/15/bin");
        return QFile::exists(dir + QStringLiteral("/pg_ctl")) ? dir : QString();
    }

    // false and *error when the server did not come up. maxConnections: for a benchmark
    // with many writers at once.
    bool start(QString* error, int maxConnections = 40) {
        if (binDir().isEmpty()) {
            *error = QStringLiteral("PostgreSQL 15 is not installed (scripts/install-deps.sh test installs postgresql-15)");
            return false;
        }
        if (!dir_.isValid()) {
            *error = QStringLiteral("no temporary folder");
            return false;
        }
        // The folder is the server's; under root it must be reachable by nobody.
        QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                               QFileDevice::ReadOther | QFileDevice::ExeOther |
                                               QFileDevice::ReadGroup | QFileDevice::ExeGroup);
        QDir(dir_.path()).mkpath(QStringLiteral("data"));
        if (::geteuid() == 0) {
            if (!run({QStringLiteral("chown"), QStringLiteral("nobody"), dir_.path(), dataDir()}, error)) return false;
        }
        if (!asServer({binDir() + QStringLiteral("/initdb"), QStringLiteral("-D"), dataDir(), QStringLiteral("-U"),
                       user(), QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                       QStringLiteral("--no-sync")},
                      error))
            return false;
        const QString options = QStringLiteral("-c listen_addresses='' -c unix_socket_directories='%1' -c fsync=off "
                                               "-c max_connections=%2")
                                    .arg(dir_.path())
                                    .arg(maxConnections);
        if (!asServer({binDir() + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), dataDir(), QStringLiteral("-o"),
                       options, QStringLiteral("-l"), dir_.path() + QStringLiteral("/server.log"), QStringLiteral("-w"),
                       QStringLiteral("start")},
                      error))
            return false;
        started_ = true;
        return asServer({binDir() + QStringLiteral("/createdb"), QStringLiteral("-h"), dir_.path(),
                         QStringLiteral("-U"), user(), database()},
                        error);
    }

    void stop() {
        if (!started_) return;
        started_ = false;
        QString ignored;
        asServer({binDir() + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), dataDir(), QStringLiteral("-m"),
                  QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
                 &ignored);
    }

    QString socketDir() const { return dir_.path(); }
    static QString user() { return QStringLiteral("hxl"); }
    static QString database() { return QStringLiteral("archive"); }
    // A libpq URI of the test database (the socket folder as the host).
    QString uri(const QString& db = database()) const {
        return QStringLiteral("postgresql://%1@/%2?host=%3").arg(user(), db, socketDir());
    }
    // Another empty database on the same server, for a test of its own.
    bool createDatabase(const QString& name, QString* error) {
        return asServer({binDir() + QStringLiteral("/createdb"), QStringLiteral("-h"), socketDir(),
                         QStringLiteral("-U"), user(), name},
                        error);
    }
    // psql -c on a database, as the server's user.
    bool psql(const QString& db, const QString& sql, QString* error) {
        return asServer({binDir() + QStringLiteral("/psql"), QStringLiteral("-h"), socketDir(), QStringLiteral("-U"),
                         user(), QStringLiteral("-d"), db, QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                         QStringLiteral("-c"), sql},
                        error);
    }

private:
    QString dataDir() const { return dir_.path() + QStringLiteral("/data"); }

    static bool run(const QStringList& argv, QString* error) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(argv.front(), argv.mid(1));
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            *error = argv.join(QLatin1Char(' ')) + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()) +
                     p.errorString();
            return false;
        }
        return true;
    }
    // Under root: as nobody, with a home it may not have.
    bool asServer(QStringList argv, QString* error) {
        if (::geteuid() == 0) {
            argv = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                               QStringLiteral("--clear-groups"), QStringLiteral("--"),
                               QStringLiteral("env"), QStringLiteral("HOME=") + dir_.path()} +
                   argv;
        }
        return run(argv, error);
    }

    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/hxl-pg-XXXXXX")};
    bool started_ = false;
};
