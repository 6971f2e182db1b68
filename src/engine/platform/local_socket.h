// SPDX-License-Identifier: GPL-3.0-or-later
// Per-user local (Unix domain) stream sockets on plain POSIX calls and QtCore's socket
// notifier: the window identity needs no more, and a window program then loads no network
// library at its start.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace platform {

// A connected socket's descriptor, closed with the object.
class LocalSocket {
public:
    LocalSocket() = default;
    explicit LocalSocket(int fd) : fd_(fd) {}
    ~LocalSocket();
    LocalSocket(LocalSocket&& other) noexcept : fd_(other.release()) {}
    LocalSocket& operator=(LocalSocket&& other) noexcept;
    LocalSocket(const LocalSocket&) = delete;
    LocalSocket& operator=(const LocalSocket&) = delete;

    // Connects to whoever listens at path within waitMs; an invalid socket when nobody does.
    static LocalSocket connectTo(const QString& path, int waitMs);
    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Writes all of bytes, waiting up to waitMs for room each time; false when it could not.
    bool writeAll(const QByteArray& bytes, int waitMs);

private:
    int fd_ = -1;
};

// One accepted connection on the listening side: what came in, line by line.
class LocalConnection : public QObject {
    Q_OBJECT
public:
    LocalConnection(LocalSocket socket, QObject* parent);
    ~LocalConnection() override;

    bool canReadLine() const { return buffer_.contains('\n'); }
    qsizetype bytesAvailable() const { return buffer_.size(); }
    // Up to and with the next newline, at most maxSize bytes.
    QByteArray readLine(qsizetype maxSize);
    // Closes the connection; disconnected follows.
    void disconnectFromServer();

signals:
    void readyRead();
    void disconnected();

private:
    void readIn();

    LocalSocket socket_;
    QSocketNotifier* notifier_;
    QByteArray buffer_;
    bool closed_ = false;
};

// Listens at a path that only the same user can reach; each connection comes as a
// LocalConnection the server's child until it is deleted.
class LocalServer : public QObject {
    Q_OBJECT
public:
    explicit LocalServer(QObject* parent = nullptr);
    ~LocalServer() override;

    // A socket file left at path (by a program that ended) is removed first.
    bool listen(const QString& path);
    bool isListening() const { return socket_.valid(); }
    void close();
    // The next connection waiting, or null.
    LocalConnection* nextPendingConnection();

signals:
    void newConnection();

private:
    LocalSocket socket_;
    QSocketNotifier* notifier_ = nullptr;
    QString path_;
};

}  // namespace platform
