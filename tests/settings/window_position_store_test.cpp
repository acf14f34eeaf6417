/*
 * Exercises WindowPositionStore, which reads a saved window position from an XML settings file
 * when it is made and writes a new position only when FlushSettings is called. The tests seed
 * files in a temporary directory whose name needs quoting, then check the exact bytes written, the
 * messages sent to stderr and returned by lastError, and what happens to an unreadable file, which
 * is moved to a .bad name at the first flush. Failures are forced with a regular file in the path,
 * a read-only directory and a small full tmpfs. In these the old file must stay whole, and a
 * change that could not be written stays pending for a later flush.
 */
#include "settings/window_position_store.h"
#include "tests/support/fixtures.h"
#include "tests/support/small_tmpfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <limits>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// Readable failure output for the Qt values compared below.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(QPoint point, std::ostream *out)
{
    *out << '(' << point.x() << ", " << point.y() << ')';
}

namespace zelora {
namespace {

// Returns a marker instead of empty bytes when the file cannot be opened, so a missing file never
// matches an expected empty file, as in the empty case below.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The QFile closes when it goes out of scope, so the bytes are on disk when the helper returns.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray fixture(const char *name)
{
    return test::fixture(QStringLiteral("settings/") + QLatin1String(name));
}

// The exact bytes the store writes: an XML declaration, CR LF line ends, a two-space indent, and
// top before left even though the arguments come left first; windowFile(3, 4) holds top="4"
// left="3".
QByteArray windowFile(int left, int top)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n  <window top=\""
        + QByteArray::number(top) + "\" left=\"" + QByteArray::number(left)
        + "\"/>\r\n</config>\r\n";
}

class WindowPositionStoreTest : public testing::Test
{
protected:
    // A blank, a percent sign and a non-ASCII letter in the path test the quoting of messages.
    QString directory() const { return temp.filePath(QStringLiteral("my dir%20\u00e7/Zelora")); }
    QString settingsFile() const { return directory() + QStringLiteral("/Zelora.cfg"); }
    QString badFile() const { return settingsFile() + QStringLiteral(".bad"); }

    // Makes the directory and writes the settings file before any store exists, so the store finds
    // the file when it is constructed.
    void seed(const QByteArray &bytes)
    {
        ASSERT_TRUE(QDir().mkpath(directory()));
        writeBytes(settingsFile(), bytes);
    }

    QTemporaryDir temp;
};

TEST_F(WindowPositionStoreTest, FirstStartMakesTheDirectoryAndWritesTheFileAtTheFirstFlush)
{
    // Keeps the old value so it can be restored at the end; only EXPECT checks come before the
    // restore, so it always runs.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    const QString configHome = temp.filePath(QStringLiteral("no/such/config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
    // The directory comes from XDG_CONFIG_HOME and ends in a slash.
    EXPECT_EQ(settingsDirectory(), configHome + QStringLiteral("/Zelora/"));

    testing::internal::CaptureStderr();
    // Making the store creates the missing directory without a message but writes no file yet.
    WindowPositionStore store(settingsDirectory());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(QFileInfo(configHome + QStringLiteral("/Zelora")).isDir());
    EXPECT_EQ(store.filePath(), configHome + QStringLiteral("/Zelora/Zelora.cfg"));
    EXPECT_FALSE(QFileInfo::exists(store.filePath()));
    EXPECT_EQ(store.savedPosition(), std::nullopt);

    store.SaveWindowPosition(QPoint(100, 200));
    EXPECT_TRUE(store.FlushSettings());
    EXPECT_EQ(readBytes(store.filePath()), windowFile(100, 200));
    // Only the settings file is left in the directory, hidden entries included.
    EXPECT_EQ(QDir(configHome + QStringLiteral("/Zelora"))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList {"Zelora.cfg"});

    if (previous.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
}

TEST_F(WindowPositionStoreTest, ReopensAtTheSavedPosition)
{
    // Includes the lowest int value to show that values at the end of the range survive the text
    // form.
    constexpr int minimum = std::numeric_limits<int>::min();
    const QPoint points[]
        = {{100, 200}, {-300, -20}, {0, 0}, {minimum, minimum}, {2147483646, 2147483647}};
    for (const QPoint point : points) {
        SCOPED_TRACE(testing::Message() << point.x() << "," << point.y());
        {
            // The store lives only in this block, so the position read afterwards comes from a
            // fresh store reading the file.
            WindowPositionStore store(directory());
            store.SaveWindowPosition(point);
            ASSERT_TRUE(store.FlushSettings());
        }
        EXPECT_EQ(readBytes(settingsFile()), windowFile(point.x(), point.y()));
        EXPECT_EQ(WindowPositionStore(directory()).savedPosition(), point);
    }
}

TEST_F(WindowPositionStoreTest, ReadsTheSeedFiles)
{
    // Each case overwrites the same file. A file with only a left edge gives a top of 0, one
    // without a position gives none, and no case prints anything.
    const struct
    {
        const char *file;
        std::optional<QPoint> position;
    } cases[] = {
        {"good.cfg", QPoint(100, 200)},        {"left_only.cfg", QPoint(100, 0)},
        {"no_position.cfg", std::nullopt},     {"hex_values.cfg", QPoint(31, -16)},
        {"other_content.cfg", QPoint(12, 34)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        seed(fixture(c.file));
        testing::internal::CaptureStderr();
        const WindowPositionStore store(directory());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(store.savedPosition(), c.position);
    }
}

TEST_F(WindowPositionStoreTest, IntegerFormsOfTheLeftEdge)
{
    // A left edge may have leading white space (here a tab character reference), a plus sign, or a
    // $ or 0x prefix in either case for hex. An exponent, an empty text, trailing letters or a
    // value outside int gives no position at all.
    const struct
    {
        const char *left;
        std::optional<QPoint> position;
    } cases[] = {
        {" 100", QPoint(100, 7)},     {"&#9;-5", QPoint(-5, 7)},    {"+7", QPoint(7, 7)},
        {"$1F", QPoint(31, 7)},       {"0x1f", QPoint(31, 7)},      {"0X1F", QPoint(31, 7)},
        {"2147483647", std::nullopt}, {"1e3", std::nullopt},        {"", std::nullopt},
        {"12abc", std::nullopt},      {"2147483648", std::nullopt}, {"-2147483649", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.left);
        seed(QByteArray("<config><window top='7' left='") + c.left + "'/></config>");
        EXPECT_EQ(WindowPositionStore(directory()).savedPosition(), c.position);
    }
}

TEST_F(WindowPositionStoreTest, TopThatIsNotAnIntegerCountsAsZero)
{
    // Unlike a bad left edge, which drops the whole position, a top that is no integer reads as 0.
    seed("<config><window top='high' left='5'/></config>");
    EXPECT_EQ(WindowPositionStore(directory()).savedPosition(), QPoint(5, 0));
}

TEST_F(WindowPositionStoreTest, UnreadableFileIsReportedKeptAsBadAndReplacedAtTheFirstFlush)
{
    // Parse messages name the file by its encoded file URI, so the blank, percent sign and letter
    // in the directory appear escaped; read failures quote the plain path instead.
    const QString uri = QString::fromLatin1(QUrl::fromLocalFile(settingsFile()).toEncoded());
    // The too-large case is one byte over XmlConfig::kMaximumFileSize.
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"malformed", fixture("malformed.cfg"),
         "In '" + uri + "' (line 4 pos 9): Opening and ending tag mismatch."},
        {"wrong root", fixture("wrong_root.cfg"), "XML file has wrong root element name"},
        {"empty", QByteArray(), "In '" + uri + "' (line 1 pos 0): Premature end of document."},
        {"too large", QByteArray(XmlConfig::kMaximumFileSize + 1, ' '),
         "Unable to read file \"" + settingsFile() + "\": larger than 1048576 bytes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's kept file, which would otherwise block the move at this
        // case's flush, as the occupied .bad test shows.
        QFile::remove(badFile());
        seed(c.bytes);
        testing::internal::CaptureStderr();
        WindowPositionStore store(directory());
        // The same message goes to stderr, ending in a newline, and to lastError.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message.toStdString() + "\n");
        EXPECT_EQ(store.lastError(), c.message);
        EXPECT_EQ(store.savedPosition(), std::nullopt);
        EXPECT_FALSE(QFileInfo::exists(badFile())) << "nothing moves before the first flush";

        store.SaveWindowPosition(QPoint(3, 4));
        EXPECT_TRUE(store.FlushSettings());
        // At the first flush the unreadable bytes move unchanged to the .bad name, and the new
        // position takes the settings name.
        EXPECT_EQ(readBytes(badFile()), c.bytes);
        EXPECT_EQ(readBytes(settingsFile()), windowFile(3, 4));

        // The next flush must leave the kept file alone.
        store.SaveWindowPosition(QPoint(5, 6));
        EXPECT_TRUE(store.FlushSettings());
        EXPECT_EQ(readBytes(badFile()), c.bytes);
        EXPECT_EQ(readBytes(settingsFile()), windowFile(5, 6));
    }
}

TEST_F(WindowPositionStoreTest, SettingsFileThatIsADirectoryIsMovedAside)
{
    // A settings path that is a non-empty directory is reported as not a regular file and is moved
    // aside whole, contents included.
    ASSERT_TRUE(QDir().mkpath(settingsFile() + QStringLiteral("/inside")));
    testing::internal::CaptureStderr();
    WindowPositionStore store(directory());
    const std::string message
        = "Unable to read file \"" + settingsFile().toStdString() + "\": not a regular file";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message + "\n");
    store.SaveWindowPosition(QPoint(1, 2));
    EXPECT_TRUE(store.FlushSettings());
    EXPECT_TRUE(QFileInfo(badFile() + QStringLiteral("/inside")).isDir());
    EXPECT_EQ(readBytes(settingsFile()), windowFile(1, 2));
}

TEST_F(WindowPositionStoreTest, UnreadableFileStaysWholeWhenItCannotBeKept)
{
    seed(fixture("malformed.cfg"));
    // A directory under the .bad name blocks the move, so the flush fails and the unreadable file
    // must not be overwritten.
    ASSERT_TRUE(QDir().mkpath(badFile() + QStringLiteral("/occupied")));
    testing::internal::CaptureStderr();
    WindowPositionStore store(directory());
    // Discards the parse message from construction so that only the flush's line is checked.
    testing::internal::GetCapturedStderr();
    store.SaveWindowPosition(QPoint(1, 2));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.FlushSettings());
    const QString message = "Unable to create file \"" + badFile() + "\"";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message.toStdString() + "\n");
    EXPECT_EQ(store.lastError(), message);
    EXPECT_EQ(readBytes(settingsFile()), fixture("malformed.cfg"));
}

TEST_F(WindowPositionStoreTest, DirectoryThatCannotBeMadeFailsAtFlush)
{
    // A regular file stands where a directory must go. The store cannot create its directory, yet
    // says nothing until a flush.
    writeBytes(temp.filePath(QStringLiteral("plain")), "not a directory");
    const QString blocked = temp.filePath(QStringLiteral("plain/Zelora"));
    testing::internal::CaptureStderr();
    WindowPositionStore store(blocked);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(store.savedPosition(), std::nullopt);

    store.SaveWindowPosition(QPoint(1, 2));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.FlushSettings());
    const QString message = "Unable to create file \"" + blocked + "/Zelora.cfg\"";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message.toStdString() + "\n");
    EXPECT_EQ(store.lastError(), message);
    // The blocking file is left untouched.
    EXPECT_EQ(readBytes(temp.filePath(QStringLiteral("plain"))), "not a directory");

    // Still pending: a later flush tries again, without a second line.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.FlushSettings());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Makes a directory unwritable for as long as it lives: by its mode for an ordinary user, by a
// read-only bind mount for root, whom the mode does not stop.
class ReadOnlyDirectory
{
public:
    explicit ReadOnlyDirectory(const QString &path)
        : m_path(QFile::encodeName(path))
    {
        // chmod is enough for an ordinary user. Root ignores the mode, so the directory is
        // bind-mounted onto itself and then remounted read-only, because the bind call alone
        // cannot make it read-only.
        if (geteuid() != 0) {
            m_changedMode = chmod(m_path.constData(), 0555) == 0;
        } else if (mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) == 0) {
            m_mounted = true;
            // Its result is not checked; holds tells the test whether the directory really became
            // unwritable.
            mount(nullptr, m_path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
        }
    }
    ~ReadOnlyDirectory()
    {
        // Lazy unmount first, then the mode is restored so the temporary directory can be removed
        // with its contents.
        if (m_mounted)
            umount2(m_path.constData(), MNT_DETACH);
        if (m_changedMode)
            chmod(m_path.constData(), 0755);
    }
    // Not copyable, so the undo in the destructor runs only once.
    ReadOnlyDirectory(const ReadOnlyDirectory &) = delete;
    ReadOnlyDirectory &operator=(const ReadOnlyDirectory &) = delete;

    // Checks actual write access rather than which step succeeded, so the test skips when neither
    // worked.
    bool holds() const { return access(m_path.constData(), W_OK) != 0; }

private:
    QByteArray m_path;
    bool m_changedMode = false;
    bool m_mounted = false;
};

TEST_F(WindowPositionStoreTest, ReadOnlyDirectoryKeepsTheOldFileWhole)
{
    seed(windowFile(10, 20));
    // Made after seeding, so the old file is in place before writes are refused.
    const ReadOnlyDirectory readOnly(directory());
    if (!readOnly.holds())
        GTEST_SKIP() << "cannot make a read-only directory here: running as root without the "
                        "right to mount (CAP_SYS_ADMIN)";
    WindowPositionStore store(directory());
    store.SaveWindowPosition(QPoint(30, 40));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.FlushSettings());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Unable to create file \"" + settingsFile().toStdString() + "\"\n");
    // The message and the unchanged bytes together show that the old file was not replaced.
    EXPECT_EQ(readBytes(settingsFile()), windowFile(10, 20));
}

// No space left: the old file stays whole, one line says so, and the change is written at the next
// flush once there is room again.
TEST_F(WindowPositionStoreTest, FullDiskKeepsTheOldFileAndWritesLater)
{
    ASSERT_TRUE(QDir().mkpath(directory()));
    // Mounted over the directory before seeding, so the seeded file lands on the small device.
    test::SmallTmpfs device(directory(), 32);
    if (!device.isMounted())
        GTEST_SKIP() << device.whyNotMounted().toStdString();
    seed(windowFile(10, 20));
    WindowPositionStore store(directory());
    store.SaveWindowPosition(QPoint(30, 40));
    // Filled after the store has read the file, so only the write at flush runs out of space.
    device.fill();

    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.FlushSettings());
    // A second failed flush adds no line, and the newer position replaces the pending one.
    store.SaveWindowPosition(QPoint(50, 60));
    EXPECT_FALSE(store.FlushSettings());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Unable to create file \"" + settingsFile().toStdString() + "\"\n");
    EXPECT_EQ(readBytes(settingsFile()), windowFile(10, 20));

    device.releaseSpace();
    // Once space is back, the latest pending position is written, not the first one.
    EXPECT_TRUE(store.FlushSettings());
    EXPECT_EQ(readBytes(settingsFile()), windowFile(50, 60));
}

TEST_F(WindowPositionStoreTest, FlushWritesAgainOnlyAfterARealChange)
{
    // Seeded with LF line ends and left before top, so the first flush, which writes even without
    // a change, rewrites the file in the store's own form.
    seed("<?xml version=\"1.0\"?>\n<config>\n<window left=\"100\" top=\"200\"/>\n</config>\n");
    WindowPositionStore store(directory());
    EXPECT_TRUE(store.FlushSettings()) << "the first flush of a run writes even without a change";
    EXPECT_EQ(readBytes(settingsFile()), windowFile(100, 200));

    // The session ends: saved and flushed with the window where it was.
    store.SaveWindowPosition(QPoint(100, 200));
    // Removing the file shows whether a flush writes, because a write would create it again.
    ASSERT_TRUE(QFile::remove(settingsFile()));
    EXPECT_TRUE(store.FlushSettings());
    EXPECT_FALSE(QFileInfo::exists(settingsFile())) << "an equal value is no change";

    // Then the window closes after a move.
    store.SaveWindowPosition(QPoint(100, 201));
    // A changed position is written once, and the flush after it, with nothing new, writes
    // nothing.
    EXPECT_TRUE(store.FlushSettings());
    EXPECT_EQ(readBytes(settingsFile()), windowFile(100, 201));
    ASSERT_TRUE(QFile::remove(settingsFile()));
    EXPECT_TRUE(store.FlushSettings());
    EXPECT_FALSE(QFileInfo::exists(settingsFile()));
}

} // namespace
} // namespace zelora
