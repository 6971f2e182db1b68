// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/archive/postgres_copy.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <QtEndian>

#include <libpq-fe.h>

#include <dlfcn.h>

#include <cstring>

namespace archive {
namespace {

// "PGCOPY\n\377\r\n\0", no flags, no header extension.
constexpr char kSignature[] = {'P', 'G', 'C', 'O', 'P', 'Y', '\n', '\377', '\r', '\n', '\0'};

// The client library the driver's plugin loaded with its connection, not one linked into
// the programs: a program without a PostgreSQL archive then starts without it and the
// libraries it needs (TLS, LDAP, Kerberos).
class LibPq {
public:
    LibPq() : handle_(dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD)) {
        if (!handle_) return;
        ok_ = take(exec, "PQexec") && take(resultStatus, "PQresultStatus") && take(clear, "PQclear") &&
              take(getResult, "PQgetResult") && take(putCopyData, "PQputCopyData") &&
              take(putCopyEnd, "PQputCopyEnd") && take(resultErrorField, "PQresultErrorField") &&
              take(errorMessage, "PQerrorMessage");
    }
    ~LibPq() {
        if (handle_) dlclose(handle_);
    }
    LibPq(const LibPq&) = delete;
    LibPq& operator=(const LibPq&) = delete;
    explicit operator bool() const { return ok_; }

    QString resultError(PGconn* conn, const PGresult* result) const {
        const char* primary = result ? resultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        return QString::fromUtf8(primary ? primary : errorMessage(conn)).trimmed();
    }

    decltype(&PQexec) exec = nullptr;
    decltype(&PQresultStatus) resultStatus = nullptr;
    decltype(&PQclear) clear = nullptr;
    decltype(&PQgetResult) getResult = nullptr;
    decltype(&PQputCopyData) putCopyData = nullptr;
    decltype(&PQputCopyEnd) putCopyEnd = nullptr;
    decltype(&PQresultErrorField) resultErrorField = nullptr;
    decltype(&PQerrorMessage) errorMessage = nullptr;

private:
    template <class F>
    bool take(F& f, const char* name) {
        f = reinterpret_cast<F>(dlsym(handle_, name));
        return f != nullptr;
    }
    void* handle_;
    bool ok_ = false;
};

// A row is its column count and, per column, a length and at most 8 bytes.
constexpr std::size_t rowBytes(int columns) { return 2 + std::size_t(columns) * 12; }
constexpr std::size_t kHeaderBytes = sizeof kSignature + 8;
constexpr std::size_t kTrailerBytes = 2;

}  // namespace

CopyRows::CopyRows(int columns, std::size_t rows) : columns_(std::int16_t(columns)) {
    data_.resize(qsizetype(kHeaderBytes + rows * rowBytes(columns) + kTrailerBytes));
    end_ = data_.data();
    std::memcpy(end_, kSignature, sizeof kSignature);
    end_ += sizeof kSignature;
    put(std::int32_t(0));  // flags
    put(std::int32_t(0));  // header extension
}

template <class T>
void CopyRows::put(T v) {
    qToBigEndian(v, end_);
    end_ += sizeof v;
}

void CopyRows::startRow() {
    // More rows than were promised: room for another one (and the end mark).
    const qsizetype used = end_ - data_.constData();
    if (data_.size() - used < qsizetype(rowBytes(columns_) + kTrailerBytes)) {
        data_.resize(data_.size() * 2 + qsizetype(rowBytes(columns_) + kTrailerBytes));
        end_ = data_.data() + used;
    }
    put(columns_);
}

void CopyRows::int8(std::int64_t v) {
    put(std::int32_t(8));
    put(v);
}

void CopyRows::int4(std::int32_t v) {
    put(std::int32_t(4));
    put(v);
}

const QByteArray& CopyRows::finished() {
    if (!finished_) {
        put(std::int16_t(-1));
        data_.truncate(end_ - data_.constData());
        finished_ = true;
    }
    return data_;
}

bool copyIn(const QSqlDatabase& db, const QString& copy, CopyRows& rows, QString* error) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The driver names the type as its header spells PGconn's struct.
    const char* type = handle.isValid() ? handle.typeName() : nullptr;
    if (!type || (qstrcmp(type, "pg_conn*") != 0 && qstrcmp(type, "PGconn*") != 0)) {
        *error = QString::fromUtf8(QT_TRANSLATE_NOOP("hxl", "the database driver gives no PostgreSQL connection"));
        return false;
    }
    PGconn* conn = *static_cast<PGconn* const*>(handle.constData());
    const LibPq pq;
    if (!pq) {
        *error = QString::fromUtf8(
            QT_TRANSLATE_NOOP("hxl", "the PostgreSQL client library of the database driver is not loaded"));
        return false;
    }
    PGresult* started = pq.exec(conn, copy.toUtf8().constData());
    const bool copying = pq.resultStatus(started) == PGRES_COPY_IN;
    if (!copying) *error = pq.resultError(conn, started);
    pq.clear(started);
    if (!copying) {
        // A failed start may still leave results to collect before the next query.
        while (PGresult* r = pq.getResult(conn)) pq.clear(r);
        return false;
    }
    const QByteArray& data = rows.finished();
    bool ok = pq.putCopyData(conn, data.constData(), int(data.size())) == 1 && pq.putCopyEnd(conn, nullptr) == 1;
    if (!ok) *error = pq.resultError(conn, nullptr);
    // The COPY's own result, then the end of results; the first failure is the reason.
    while (PGresult* r = pq.getResult(conn)) {
        if (ok && pq.resultStatus(r) != PGRES_COMMAND_OK) {
            *error = pq.resultError(conn, r);
            ok = false;
        }
        pq.clear(r);
    }
    return ok;
}

}  // namespace archive
