// A small HTTP server on the loopback interface for the update tests: each path answers with
// a status, headers and a body the test sets, with the Content-Length true, false or missing,
// and bytes that may follow the body a moment later; or misbehaves as a hostile server does
// (never answers, trickles, sends header lines without end). Plain HTTP, or HTTPS with the
// certificate below (for 127.0.0.1), which a test trusts with TrustLoopbackCertificate().
// Never the internet.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>

struct TRoute
{
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    bool sendLength = true;
    qint64 declaredLength = -1;   // -1: the body's own length
    bool hold = false;            // keep the connection open after the body (a stalled transfer)
    QByteArray late = {};         // sent 100 ms after the body, in a segment of its own
    QByteArray reason = "Answer"; // the status line's reason phrase
    int trickleMs = 0;            // one byte every trickleMs (the head at once when trickleBody)
    bool trickleBody = false;
    bool silent = false;         // read the request and never answer
    QByteArray endlessLine = {}; // after the status line, this header line without end
};

// A self-signed certificate for 127.0.0.1, valid 2000 to 2200, and its key.
inline constexpr char kLoopbackCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBdjCCARugAwIBAgIUV5gDx6erFQlTQDZVOSAbk3Um03QwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTAwMDEwMTAwMDAwMFoYDzIyMDAwMTAx
MDAwMDAwWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAR2eh0e4Py91bUUniGHLbqlHAxtqTdZUPfmDa9YBxR4CHHX4pKFumE9
7XgGfAQOdstzhdeKIwXX7HqhTaemI41Ro0kwRzAPBgNVHREECDAGhwR/AAABMA8G
A1UdEwEB/wQFMAMBAf8wDgYDVR0PAQH/BAQDAgKEMBMGA1UdJQQMMAoGCCsGAQUF
BwMBMAoGCCqGSM49BAMCA0kAMEYCIQDCuTUn8XLZjnFpvOkPBPX6kplDs7IZrC25
QBM+ZkVR9QIhAKbsBanR7K7fLWEzKzgUsyZjT6BVcx+yCR8Vt5ZnCwtr
-----END CERTIFICATE-----
)";
inline constexpr char kLoopbackKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgIi2q+M+0U0W1cInM
ln5tPxCwE/v1g7NiMFIyd8zaB3yhRANCAAR2eh0e4Py91bUUniGHLbqlHAxtqTdZ
UPfmDa9YBxR4CHHX4pKFumE97XgGfAQOdstzhdeKIwXX7HqhTaemI41R
-----END PRIVATE KEY-----
)";

// Makes this process's TLS connections trust the loopback certificate (beside the system's).
inline void TrustLoopbackCertificate()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificate(QSslCertificate(QByteArray(kLoopbackCertificate)));
    QSslConfiguration::setDefaultConfiguration(config);
}

class TLoopbackServer : public QObject
{
    // Hands each connection over as its descriptor, so that HTTPS can wrap it.
    class TServer : public QTcpServer
    {
    public:
        std::function<void(qintptr)> incoming;

    protected:
        void incomingConnection(qintptr descriptor) override { incoming(descriptor); }
    };

public:
    explicit TLoopbackServer(bool secure = false) : secure_(secure)
    {
        server_.incoming = [this](qintptr descriptor) { Accept(descriptor); };
        server_.listen(QHostAddress::LocalHost, 0);
    }
    bool Listening() const { return server_.isListening(); }
    QString Url(const QString& path) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(secure_ ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(server_.serverPort())
            .arg(path);
    }
    void Set(const QByteArray& path, const TRoute& route) { routes_[path] = route; }
    // A page of META lines.
    static QByteArray Page(const QList<QPair<QByteArray, QByteArray>>& tags)
    {
        QByteArray page = "<html><head>\r\n";
        for (const auto& tag : tags)
            page += "<META NAME=\"" + tag.first + "\" CONTENT=\"" + tag.second + "\">\r\n";
        return page + "</head><body></body></html>\r\n";
    }
    int Hits(const QByteArray& path) const { return hits_.value(path); }
    // Connections accepted, answered or not.
    int Connections() const { return connections_; }

private:
    void Accept(qintptr descriptor)
    {
        ++connections_;
        QTcpSocket* socket = nullptr;
        if (secure_) {
            auto* ssl = new QSslSocket(this);
            ssl->setLocalCertificate(QSslCertificate(QByteArray(kLoopbackCertificate)));
            ssl->setPrivateKey(QSslKey(QByteArray(kLoopbackKey), QSsl::Ec));
            ssl->setPeerVerifyMode(QSslSocket::VerifyNone);
            ssl->setSocketDescriptor(descriptor);
            ssl->startServerEncryption();
            socket = ssl;
        } else {
            socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
        }
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
        // A later socket may get the same address: what this one left unread goes with it.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            pending_.remove(socket);
            socket->deleteLater();
        });
    }

    // Writes the bytes one at a time, every `ms`; bounded by their number.
    static void Trickle(QTcpSocket* socket, const QByteArray& bytes, int ms, bool close)
    {
        auto* timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, bytes, sent, close] {
            if (*sent >= bytes.size()) {
                timer->stop();
                if (close)
                    socket->disconnectFromHost();
                return;
            }
            socket->write(bytes.mid((*sent)++, 1));
            socket->flush();
        });
        timer->start(ms);
    }

    // The line again and again every millisecond, until the client goes or 20000 times.
    static void Endless(QTcpSocket* socket, const QByteArray& line)
    {
        auto* timer = new QTimer(socket);
        auto count = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, line, count] {
            if (++*count > 20000 || socket->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                return;
            }
            socket->write(line);
        });
        timer->start(1);
    }

    void Serve(QTcpSocket* socket)
    {
        QByteArray& request = pending_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        pending_.remove(socket);
        ++hits_[path];
        const TRoute route = routes_.value(path, TRoute{404, "not here", {}, true, -1, false});
        if (route.silent)
            return;
        QByteArray head =
            "HTTP/1.1 " + QByteArray::number(route.status) + " " + route.reason + "\r\n";
        if (!route.endlessLine.isEmpty()) {
            socket->write(head);
            Endless(socket, route.endlessLine);
            return;
        }
        for (const auto& h : route.headers)
            head += h.first + ": " + h.second + "\r\n";
        if (route.sendLength)
            head += "Content-Length: " +
                    QByteArray::number(route.declaredLength >= 0 ? route.declaredLength
                                                                 : route.body.size()) +
                    "\r\n";
        head += "Connection: close\r\n\r\n";
        if (route.trickleMs > 0) {
            if (route.trickleBody)
                socket->write(head);
            Trickle(socket, route.trickleBody ? route.body : head + route.body, route.trickleMs,
                    !route.hold);
            return;
        }
        socket->write(head + route.body);
        socket->flush();
        if (!route.late.isEmpty()) {
            QTimer::singleShot(100, socket, [socket, route] {
                socket->write(route.late);
                socket->flush();
                if (!route.hold)
                    socket->disconnectFromHost();
            });
            return;
        }
        if (!route.hold)
            socket->disconnectFromHost();
    }

    bool secure_ = false;
    TServer server_;
    QHash<QByteArray, TRoute> routes_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QHash<QByteArray, int> hits_;
    int connections_ = 0;
};
