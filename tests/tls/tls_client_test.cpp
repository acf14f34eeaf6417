// https hosts against a loopback TLS server whose certificates are made at test time: what a
// trusted certificate lets through, inside TLS byte for byte, and how every other case fails.
#include "fetch/http_client.h"
#include "fetch/tls_session.h"
#include "quote/status_texts.h"

#include "tests/support/http_replies.h"
#include "tests/support/request_bytes.h"
#include "tests/support/scripted_server.h"
#include "tests/tls/tls_front.h"
#include "tests/tls/trusted_authority.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace zelora {
namespace {

using namespace std::chrono_literals;
using test::Reply;
using test::ScriptedServer;
using test::TlsFront;

const std::string kPage = "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nfiyat";
using test::kFixedHeaders;

struct Result
{
    bool success;
    int status;
    std::string body;
    TlsFailure failure;
};

Result fetch(const QString &url, std::chrono::milliseconds silence)
{
    HttpClient client;
    client.setSilenceLimit(silence);
    client.extraHeaders.append(QStringLiteral("Referer: https://site.example/?ref=windows64"));
    const bool success = client.request(QStringLiteral("GET"), url);
    return {success, client.statusCode(), client.body().toStdString(), client.tlsFailure()};
}

using TlsClient = test::TrustedAuthorityTest;

TEST_F(TlsClient, TrustsOnlyTheRightCertificateAndSendsTheSameBytesInside)
{
    enum class Server { Trusted, OtherName, SelfSigned, PlainOnHttps, PlainWithoutScheme };
    struct Row
    {
        const char *name;
        Server server;
        bool success;
        int status;
        TlsFailure failure;
    };
    const Row rows[] = {
        {"trusted certificate", Server::Trusted, true, 200, TlsFailure::None},
        {"certificate for another name", Server::OtherName, false, 500, TlsFailure::WrongName},
        {"self-signed, not trusted", Server::SelfSigned, false, 500, TlsFailure::Untrusted},
        {"plain HTTP server on an https host", Server::PlainOnHttps, false, 500,
         TlsFailure::Handshake},
        {"no scheme is still plain HTTP", Server::PlainWithoutScheme, true, 200, TlsFailure::None},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedServer backend({test::send(kPage)});
        std::optional<TlsFront> front;
        if (row.server == Server::Trusted)
            front.emplace(s_authority->issue(QStringLiteral("localhost")), backend.port());
        else if (row.server == Server::OtherName)
            front.emplace(s_authority->issue(QStringLiteral("other.example")), backend.port());
        else if (row.server == Server::SelfSigned)
            front.emplace(s_authority->selfSigned(QStringLiteral("localhost")), backend.port());
        ASSERT_TRUE(!front || front->isListening()) << s_authority->error().toStdString();

        const QString port = QString::number(front ? front->port() : backend.port());
        const QString scheme
            = row.server == Server::PlainWithoutScheme ? QString() : QStringLiteral("https://");
        // The plain server waits a few seconds for a request head that a TLS hello never
        // ends, then answers in plain text; the limit leaves room for that on a busy machine.
        const Result result = fetch(scheme + "localhost:" + port + "/altin/?rand=7", 60s);

        EXPECT_EQ(result.success, row.success);
        EXPECT_EQ(result.status, row.status);
        EXPECT_EQ(result.failure, row.failure);
        EXPECT_EQ(result.body, row.success ? "fiyat" : "");
        if (row.success) {
            ASSERT_EQ(backend.requests().size(), 1u);
            EXPECT_EQ(backend.requests().front(),
                      "GET /altin/?rand=7 HTTP/1.0\r\nHost: localhost:" + port.toStdString()
                          + "\r\n" + kFixedHeaders
                          + "Referer: https://site.example/?ref=windows64\r\n\r\n");
        } else if (front) {
            // Nothing reached the server behind a refused certificate.
            EXPECT_EQ(front->handshakes(), 0);
            EXPECT_EQ(backend.connectionCount(), 0);
        }
    }
}

// The reply table gives the same outcomes inside TLS as in plain text.
TEST_F(TlsClient, FollowsTheReplyTableInsideTls)
{
    const test::CertificateFiles certificate = s_authority->issue(QStringLiteral("localhost"));
    const auto check = [&certificate](const char *name, const Reply &reply, bool silent,
                                      const test::HttpOutcome &expected) {
        SCOPED_TRACE(name);
        ScriptedServer backend(reply);
        TlsFront front(certificate, backend.port());
        ASSERT_TRUE(front.isListening());
        // A silence limit far below the real one, far above what a loopback relay needs between
        // two pieces; a reply that needs no silence gets a limit it never reaches.
        const Result inside
            = fetch("https://localhost:" + QString::number(front.port()), silent ? 1500ms : 60s);
        EXPECT_EQ((test::HttpOutcome {inside.success, inside.status, inside.body}), expected);
        EXPECT_EQ(inside.failure, TlsFailure::None);
        EXPECT_EQ(front.handshakes(), 1);
    };
    for (const auto &row : test::httpReplyTable())
        check(row.name, test::scriptOf(row), row.end == test::ReplyEnd::Silent, row.expected);
    for (const auto &row : test::connectionReplyTable())
        check(row.name, row.reply, false, row.expected);
}

// A server that accepts and never answers the TLS hello: a cancel still ends the request.
TEST_F(TlsClient, CancelEndsAWaitingHandshake)
{
    ScriptedServer silent({test::hold()});
    HttpClient client;
    std::thread canceller([&] {
        silent.waitForConnections(1);
        client.cancel();
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(client.request(QStringLiteral("GET"),
                                "https://localhost:" + QString::number(silent.port()) + "/"));
    canceller.join();
    // The cancel is seen within tens of milliseconds; the bound only keeps the test well below
    // the five seconds after which the scripted server would answer the hello itself.
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_EQ(client.requestEnd(), RequestEnd::Cancelled);
    EXPECT_EQ(client.statusCode(), HttpClient::kTransportFailureStatus);
}

TEST_F(TlsClient, ExtraAuthoritiesAddToTheSystemOnes)
{
    const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
    const QList<QSslCertificate> trusted = tlsConfiguration().caCertificates();
    EXPECT_EQ(trusted.size(), system.size() + 1);
    EXPECT_TRUE(trusted.contains(
        QSslCertificate::fromPath(s_authority->certificateFile(), QSsl::Pem).value(0)));
    EXPECT_EQ(tlsConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer);
}

TEST(TlsFailureHint, NamesTheReasonInPlainTurkish)
{
    EXPECT_EQ(
        failureHint(UpdateFailure::NotSecure, "quotes.example", 500, "", TlsFailure::WrongName),
        "Güvenli bağlantı kurulamadı: sertifika bu sunucuya ait değil\n"
        "Fiyatlar: henüz okunmadı");
}

} // namespace
} // namespace zelora
