// SPDX-License-Identifier: GPL-3.0-or-later
// Rows handed to PostgreSQL with COPY ... FROM STDIN in its binary format, on the libpq
// connection under a Qt SQL one. Qt SQL has no COPY, and an INSERT of thousands of rows
// costs the server twice as much: COPY fills the table a page at a time, and the rows
// travel as fixed-size integers with nothing to parse.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

class QSqlDatabase;

namespace archive {

// The data of one COPY: rows of 64- and 32-bit integers (int8 and int4 columns, in the
// order the statement names them).
class CopyRows {
public:
    // columns per row; rows: how many will be added (room is made at once).
    CopyRows(int columns, std::size_t rows);
    // Then exactly `columns` values.
    void startRow();
    void int8(std::int64_t v);
    void int4(std::int32_t v);
    // The whole stream, its end mark added; no row may follow.
    const QByteArray& finished();

private:
    // Writes at the end without a check per value: startRow made room for the whole row.
    template <class T>
    void put(T bigEndian);
    QByteArray data_;
    char* end_ = nullptr;
    std::int16_t columns_;
    bool finished_ = false;
};

// Runs `copy` ("COPY t (a, b) FROM STDIN (FORMAT binary)") with rows on db's connection,
// inside whatever transaction is open there; no query of db may be running. false and
// *error (the server's reason) when it fails, the transaction then aborted.
bool copyIn(const QSqlDatabase& db, const QString& copy, CopyRows& rows, QString* error);

}  // namespace archive
