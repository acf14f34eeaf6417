// A device that really runs out of space: a tmpfs of a few pages mounted over a test's directory.
#pragma once

#include <QByteArray>
#include <QString>

namespace zelora::test {

// Mounted for as long as the object lives. Mounting needs CAP_SYS_ADMIN (root in CI); where the
// process lacks it, isMounted() is false and whyNotMounted() says why, for the test's skip message.
class SmallTmpfs
{
public:
    explicit SmallTmpfs(const QString &directory, int kibibytes = 64);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs &) = delete;
    SmallTmpfs &operator=(const SmallTmpfs &) = delete;

    bool isMounted() const { return m_mounted; }
    QString whyNotMounted() const { return m_whyNot; }

    // Takes all the space left but `spareBytes` with a filler file; releaseSpace() removes it.
    void fill(qint64 spareBytes = 0);
    void releaseSpace();
    QString fillerPath() const;

private:
    QByteArray m_path;
    bool m_mounted = false;
    QString m_whyNot;
};

} // namespace zelora::test
