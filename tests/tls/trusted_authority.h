// A suite whose process trusts the test's own certificate authority (SSL_CERT_FILE), as a user's
// machine trusts the public ones; each test is skipped where no certificates could be made.
#pragma once

#include "tests/tls/test_authority.h"

#include <QtGlobal>
#include <gtest/gtest.h>

#include <memory>

namespace zelora::test {

class TrustedAuthorityTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_authority = std::make_unique<TestAuthority>();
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
    }

    static inline std::unique_ptr<TestAuthority> s_authority;
};

} // namespace zelora::test
