/*
 * Makes throwaway certificates with the openssl command-line tool inside a temporary directory.
 * The constructor writes a private configuration and a self-signed authority, then issue and
 * selfSigned make server certificates named server1, server2 and so on. Every step goes through
 * runOpenssl, which does nothing once m_error is set, so error() reports the first failure and
 * isReady() stays false. The server certificate's subjectAltName comes from ZELORA_TEST_NAME,
 * which runOpenssl sets for each child process.
 */
#include "tests/tls/test_authority.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace zelora::test {

namespace {

// P-256 keys are made in milliseconds, where RSA keys could take seconds on a busy machine.
QStringList newCertificate(const CertificateFiles &files, const QString &commonName,
                           const char *extensions)
{
    // Split on single spaces, so no argument here may contain one; -nodes leaves the key
    // unencrypted and -days 2 keeps every certificate short-lived.
    QStringList arguments = QStringLiteral("req -x509 -newkey ec -pkeyopt "
                                           "ec_paramgen_curve:prime256v1 -nodes -days 2")
                                .split(QLatin1Char(' '));
    // When makeCertificate appends -CA and -CAkey, openssl signs the new certificate with the
    // authority's key; without them the new key signs itself.
    arguments << QStringLiteral("-keyout") << files.key << QStringLiteral("-out")
              << files.certificate << QStringLiteral("-extensions")
              << QString::fromLatin1(extensions) << QStringLiteral("-subj")
              << QStringLiteral("/CN=") + commonName;
    return arguments;
}

// Our own extension sections, so that no system configuration file changes what is made.
constexpr char kConfiguration[] = R"([req]
distinguished_name = name
[name]
[authority]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[server]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = DNS:${ENV::ZELORA_TEST_NAME}
)";

} // namespace

TestAuthority::TestAuthority()
{
    if (!m_directory.isValid()) {
        m_error = QStringLiteral("no temporary directory");
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()) {
        m_error = QStringLiteral(
            "the openssl tool is not installed (scripts/setup.sh --tests adds it)");
        return;
    }
    // Written before any openssl run, because every run passes this file with -config.
    QFile configuration(path(QStringLiteral("openssl.cnf")));
    if (!configuration.open(QIODevice::WriteOnly) || configuration.write(kConfiguration) < 0) {
        m_error = QStringLiteral("cannot write the openssl configuration");
        return;
    }
    configuration.close();
    m_authority = {path(QStringLiteral("authority.pem")), path(QStringLiteral("authority.key"))};
    // No host name is passed, so runOpenssl fills ZELORA_TEST_NAME with "unused" for the
    // authority.
    runOpenssl(newCertificate(m_authority, QStringLiteral("Zelora Test Authority"), "authority"));
}

CertificateFiles TestAuthority::issue(const QString &hostName)
{
    return makeCertificate(hostName, true);
}

CertificateFiles TestAuthority::selfSigned(const QString &hostName)
{
    return makeCertificate(hostName, false);
}

CertificateFiles TestAuthority::makeCertificate(const QString &hostName, bool signedByAuthority)
{
    // Incremented before use, so the first certificate is server1 and no later call overwrites an
    // earlier certificate's files.
    const QString stem = QStringLiteral("server%1").arg(++m_issued);
    const CertificateFiles files {path(stem + QStringLiteral(".pem")),
                                  path(stem + QStringLiteral(".key"))};
    QStringList arguments = newCertificate(files, hostName, "server");
    if (signedByAuthority)
        arguments << QStringLiteral("-CA") << m_authority.certificate << QStringLiteral("-CAkey")
                  << m_authority.key;
    runOpenssl(arguments, hostName);
    // The paths come back even when openssl failed; callers check isReady(), and
    // TlsFront::isListening reports a certificate or key that did not load.
    return files;
}

bool TestAuthority::runOpenssl(const QStringList &arguments, const QString &hostName)
{
    if (!m_error.isEmpty())
        return false;
    QProcess openssl;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The configuration is read whole, so the name must be set even where it goes unused.
    environment.insert(QStringLiteral("ZELORA_TEST_NAME"),
                       hostName.isEmpty() ? QStringLiteral("unused") : hostName);
    openssl.setProcessEnvironment(environment);
    // Merged, so readAll below returns both stdout and stderr for the error text.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(
        QStringLiteral("openssl"),
        arguments + QStringList {QStringLiteral("-config"), path(QStringLiteral("openssl.cnf"))});
    // Generous: a key and a signature take milliseconds, but the machine may be busy.
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit
        || openssl.exitCode() != 0) {
        // Keeps the whole command line and openssl's output, and every later run is then skipped.
        m_error
            = QStringLiteral("openssl %1 failed: %2")
                  .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(openssl.readAll()));
        return false;
    }
    return true;
}

} // namespace zelora::test
