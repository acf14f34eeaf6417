// The public sources' client against a loopback TLS server: the one redirect it follows, to an
// https address of the same host, and the second one in a row that it refuses. (The redirects it
// never follows, to plain http or to another host, are tested without TLS beside the client.)
#include "fetch/source_client.h"

#include "tests/support/scripted_server.h"
#include "tests/tls/test_authority.h"
#include "tests/tls/tls_front.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zelora {
namespace {

using test::ScriptedServer;
using test::TlsFront;

// Generous: a loopback answer takes milliseconds on an idle machine, a handshake a little more.
constexpr int kWaitMs = 30000;

std::string moved(int status, const std::string &location)
{
    return "HTTP/1.1 " + std::to_string(status) + " Moved\r\nLocation: " + location
        + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

std::string okJson(const std::string &body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

class SourceRedirect : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_authority = std::make_unique<test::TestAuthority>();
        if (s_authority->isReady())
            qputenv("SSL_CERT_FILE", s_authority->certificateFile().toLocal8Bit());
    }
    static void TearDownTestSuite()
    {
        qunsetenv("SSL_CERT_FILE");
        s_authority.reset();
    }
    void SetUp() override
    {
        if (!s_authority->isReady())
            GTEST_SKIP() << "no test certificates: " << s_authority->error().toStdString();
        front = std::make_unique<TlsFront>(s_authority->issue(QStringLiteral("localhost")),
                                           backend.port());
        ASSERT_TRUE(front->isListening());
    }

    std::string origin() const { return "https://localhost:" + std::to_string(front->port()); }

    SourceReply fetch(const std::string &path)
    {
        QSignalSpy finished(&client, &SourceClient::finished);
        client.get(QUrl(QString::fromStdString(origin() + path)));
        EXPECT_TRUE(finished.wait(kWaitMs));
        return finished.isEmpty() ? SourceReply {}
                                  : finished.takeFirst().at(0).value<SourceReply>();
    }

    static inline std::unique_ptr<test::TestAuthority> s_authority;
    ScriptedServer backend {{test::send(test::notFoundReply())}};
    std::unique_ptr<TlsFront> front;
    SourceClient client;
};

TEST_F(SourceRedirect, OneRedirectToTheSameHostOverHttpsIsFollowedAndItsBodyRead)
{
    const std::string board = R"([{"Kod":"USD","Alis":"46,490","Satis":"46,650"}])";
    backend.route("/new/Currency", {test::send(okJson(board))});
    struct Case
    {
        int status;
        std::string location; // absolute, or a path on the same https origin
    } cases[] = {
        {301, "/new/Currency"},
        {302, "/new/Currency"},
        {301, ""}, // absolute: filled in below, once the port is known
    };
    cases[2].location = origin() + "/new/Currency";
    int asked = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.location);
        backend.route("/public/Currency", {test::send(moved(c.status, c.location))});
        const SourceReply reply = fetch("/public/Currency");
        EXPECT_EQ(reply.end, RequestEnd::Complete);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body.toStdString(), board);
        asked += 1;
        EXPECT_EQ(backend.requestCount("/public/Currency"), asked);
        EXPECT_EQ(backend.requestCount("/new/Currency"), asked);
    }
}

TEST_F(SourceRedirect, ASecondRedirectInARowIsRefusedAsTheRedirectsOwnAnswer)
{
    backend.route("/public/Gold", {test::send(moved(301, origin() + "/step/Gold"))});
    backend.route("/step/Gold", {test::send(moved(302, origin() + "/final/Gold"))});
    backend.route("/final/Gold", {test::send(okJson("[]"))});
    const SourceReply reply = fetch("/public/Gold");
    EXPECT_EQ(reply.end, RequestEnd::Complete);
    EXPECT_EQ(reply.status, 302);
    EXPECT_TRUE(reply.body.isEmpty());
    EXPECT_EQ(backend.requestCount("/public/Gold"), 1);
    EXPECT_EQ(backend.requestCount("/step/Gold"), 1);
    EXPECT_EQ(backend.requestCount("/final/Gold"), 0) << "one redirect only";
}

} // namespace
} // namespace zelora
