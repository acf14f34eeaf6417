// Certificates made at test time with the openssl tool: a test authority and the server
// certificates it issues, plus self-signed ones that nothing trusts.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace zelora::test {

struct CertificateFiles
{
    QString certificate; // PEM
    QString key; // PEM, unencrypted
};

class TestAuthority
{
public:
    // Creates the authority's key and certificate in a temporary directory.
    TestAuthority();

    // Empty when the openssl tool is missing or failed; then say why with error().
    bool isReady() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    // The authority's certificate: what SSL_CERT_FILE names to trust it.
    QString certificateFile() const { return m_authority.certificate; }

    // A server certificate for the DNS name `hostName`, issued by this authority.
    CertificateFiles issue(const QString &hostName);
    // A certificate for `hostName` that signs itself.
    CertificateFiles selfSigned(const QString &hostName);

private:
    CertificateFiles makeCertificate(const QString &hostName, bool signedByAuthority);
    bool runOpenssl(const QStringList &arguments, const QString &hostName = {});
    QString path(const QString &name) const { return m_directory.filePath(name); }

    QTemporaryDir m_directory;
    CertificateFiles m_authority;
    QString m_error;
    int m_issued = 0;
};

} // namespace zelora::test
