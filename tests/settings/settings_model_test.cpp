/*
 * Tests the settings model's life on disk: where the file lives, when it is written, how positions
 * and source choices are read, and what happens to files that cannot be read or written. Each test
 * builds a SettingsModel over a directory inside a temporary one and seeds the file with exact
 * bytes when it needs to. It then compares the file's bytes after the model is destroyed or after
 * its delayed save has run. Several tests wait on the Qt event loop for that delayed save, and two
 * use a read-only directory or a small tmpfs, skipping when the machine does not allow them.
 */
#include "settings/settings_directory.h"
#include "settings/settings_model.h"
#include "sources/schedule.h"
#include "tests/support/fixtures.h"
#include "tests/support/small_tmpfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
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

// Lets failed comparisons of positions print their coordinates.
inline void PrintTo(QPoint point, std::ostream *out)
{
    *out << '(' << point.x() << ", " << point.y() << ')';
}

namespace zelora {
namespace {

// Returns a marker text instead of failing, so a missing file shows up as an unequal comparison
// with a readable value.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// ASSERT_TRUE in a void helper ends only the helper; the calling test goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Loads a named file from the settings fixture set.
QByteArray fixture(const char *name)
{
    return test::fixture(QStringLiteral("settings/") + QLatin1String(name));
}

// Builds the exact bytes the model writes for a lone window position: an XML declaration, CRLF
// line ends, a two-space indent and top written before left. For example, windowFile(100, 200)
// holds top="200" left="100".
QByteArray windowFile(int left, int top)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n  <window top=\""
        + QByteArray::number(top) + "\" left=\"" + QByteArray::number(left)
        + "\"/>\r\n</config>\r\n";
}

class SettingsModelTest : public testing::Test
{
protected:
    // A blank, a percent sign and a non-ASCII letter in the path test the quoting of messages.
    QString directory() const { return temp.filePath(QStringLiteral("my dir%20\u00e7/Zelora")); }
    QString settingsFile() const { return directory() + QStringLiteral("/Zelora.cfg"); }
    QString badFile() const { return settingsFile() + QStringLiteral(".bad"); }
    // An empty path means the fixture's own directory.
    std::unique_ptr<SettingsModel> model(const QString &at = {})
    {
        return std::make_unique<SettingsModel>(at.isEmpty() ? directory() : at, reporter);
    }
    // Saved when the model ends, as at exit: the delayed save has its own test.
    void keepPosition(QPoint position)
    {
        auto store = model();
        store->setWindowPosition(position);
    }

    // Makes the directory first, so the write cannot fail because it is missing.
    void seed(const QByteArray &bytes)
    {
        ASSERT_TRUE(QDir().mkpath(directory()));
        writeBytes(settingsFile(), bytes);
    }

    QTemporaryDir temp;
    SettingsReporter reporter;
};



TEST_F(SettingsModelTest, FirstStartMakesTheDirectoryAndWritesTheFileAtTheEnd)
{
    // The variable is saved first and restored at the end, so later tests see the environment as
    // it was.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    const QString configHome = temp.filePath(QStringLiteral("no/such/config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
    // settingsDirectory follows XDG_CONFIG_HOME and ends with a slash.
    EXPECT_EQ(settingsDirectory(), configHome + QStringLiteral("/Zelora/"));
    {
        // Building the model makes the missing directories at once, but the file waits for the
        // first save.
        auto store = model(settingsDirectory());
        EXPECT_TRUE(QFileInfo(configHome + QStringLiteral("/Zelora")).isDir());
        EXPECT_EQ(store->filePath(), configHome + QStringLiteral("/Zelora/Zelora.cfg"));
        EXPECT_FALSE(QFileInfo::exists(store->filePath()));
        EXPECT_EQ(store->windowPosition(), std::nullopt);
        store->setWindowPosition(QPoint(100, 200));
    }
    EXPECT_EQ(reporter.text(), "");
    EXPECT_EQ(readBytes(configHome + QStringLiteral("/Zelora/Zelora.cfg")), windowFile(100, 200));
    // Afterwards the directory holds only the settings file, so no temporary or backup file is
    // left beside it.
    EXPECT_EQ(QDir(configHome + QStringLiteral("/Zelora"))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList {"Zelora.cfg"});

    if (previous.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
}

TEST_F(SettingsModelTest, ReopensAtTheSavedPosition)
{
    constexpr int minimum = std::numeric_limits<int>::min();
    // The extremes of int must make the round trip through the file's text.
    const QPoint points[]
        = {{100, 200}, {-300, -20}, {0, 0}, {minimum, minimum}, {2147483646, 2147483647}};
    for (const QPoint point : points) {
        SCOPED_TRACE(testing::Message() << point.x() << "," << point.y());
        // Each point overwrites the file written for the point before.
        keepPosition(point);
        EXPECT_EQ(readBytes(settingsFile()), windowFile(point.x(), point.y()));
        EXPECT_EQ(model()->windowPosition(), point);
    }
}

// A burst of changes is one write, a moment after the last; nothing is written on the way.
TEST_F(SettingsModelTest, SavesItselfOnceAfterABurstOfChanges)
{
    auto store = model();
    QSignalSpy changed(store.get(), &SettingsModel::changed);
    // Twenty position changes and one opacity change give 21 signals; the second setOpacity(60)
    // repeats the value that applies and signals nothing.
    for (int x = 0; x < 20; ++x)
        store->setWindowPosition(QPoint(x, 7));
    store->setOpacity(60);
    store->setOpacity(60); // what applies already: no change
    EXPECT_EQ(changed.count(), 21);
    // Each signal carries the list of settings that changed; the last one names only Opacity.
    EXPECT_EQ(changed.last().at(0).value<QList<Setting>>(), QList<Setting> {Setting::Opacity});
    EXPECT_FALSE(QFileInfo::exists(settingsFile())) << "saved before the burst has settled";
    // Generous: the save is due after half a second; a busy machine may take longer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(settingsFile()); }, 10000));
    // The single write holds the last position of the burst and the new opacity.
    EXPECT_TRUE(readBytes(settingsFile()).contains("<window top=\"7\" left=\"19\"/>"));
    EXPECT_TRUE(readBytes(settingsFile()).contains("<look opacity=\"60\"/>"));
    // After the save nothing is left pending.
    EXPECT_FALSE(store->hasPendingChanges());
}

TEST_F(SettingsModelTest, ReadsTheSeedFiles)
{
    // left_only gives a top of 0, and hex_values shows that hexadecimal forms are read, a negative
    // one included.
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
        EXPECT_EQ(model()->windowPosition(), c.position);
        EXPECT_EQ(reporter.text(), "");
    }
}

TEST_F(SettingsModelTest, IntegerFormsOfTheLeftEdge)
{
    // Leading blanks or a tab, a plus sign, and $, 0x or 0X prefixes for hexadecimal are accepted.
    // An exponent, empty text, trailing letters and values beyond int range give no position.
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
        // A read-only model is enough here, since only reading is tested.
        EXPECT_EQ(SettingsModel(directory(), reporter, SettingsModel::Access::ReadOnly)
                      .windowPosition(),
                  c.position);
    }
}

TEST_F(SettingsModelTest, TopThatIsNotAnIntegerCountsAsZero)
{
    seed("<config><window top='high' left='5'/></config>");
    // A top that does not parse counts as zero, and the left still gives a position.
    EXPECT_EQ(model()->windowPosition(), QPoint(5, 0));
}

TEST_F(SettingsModelTest, UnreadableFileIsReportedKeptAsBadAndReplacedAtTheFirstSave)
{
    // Parser messages name the file as an encoded file URL, so the blank, percent sign and
    // non-ASCII letter of the path appear escaped there, while the size message quotes the plain
    // path.
    const QString uri = QString::fromLatin1(QUrl::fromLocalFile(settingsFile()).toEncoded());
    // One byte over kMaximumFileSize is enough to be refused.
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
        // The previous case's bad file is removed so each case starts with no kept copy.
        QFile::remove(badFile());
        seed(c.bytes);
        SettingsReporter told;
        {
            SettingsModel store(directory(), told);
            // Exactly one line is reported, and lastError holds the same text.
            EXPECT_EQ(told.lines(), QStringList {c.message});
            EXPECT_EQ(store.lastError(), c.message);
            EXPECT_EQ(store.windowPosition(), std::nullopt);
            EXPECT_FALSE(QFileInfo::exists(badFile())) << "nothing moves before the first save";
            // The first save moves the unreadable file to the .bad name, byte for byte, and writes
            // a new file in its place.
            store.setWindowPosition(QPoint(3, 4));
        }
        EXPECT_EQ(readBytes(badFile()), c.bytes);
        EXPECT_EQ(readBytes(settingsFile()), windowFile(3, 4));

        // The next run must leave the kept file alone.
        keepPosition(QPoint(5, 6));
        EXPECT_EQ(readBytes(badFile()), c.bytes);
        EXPECT_EQ(readBytes(settingsFile()), windowFile(5, 6));
    }
}

// Every unreadable file is kept: a second one goes beside the first, never over it.
TEST_F(SettingsModelTest, UnreadableFilesAreKeptUnderNumberedNames)
{
    const QByteArray kept[] = {"<config>1", "<other/>", "<config>3"};
    // A directory already takes the .1 name, so the second unreadable file must pass over it.
    ASSERT_TRUE(QDir().mkpath(badFile() + QStringLiteral(".1/occupied")));
    // Each seed in turn is unreadable: the first and third are malformed, and the second has the
    // wrong root.
    for (const QByteArray &bytes : kept) {
        seed(bytes);
        keepPosition(QPoint(1, 2));
    }
    EXPECT_EQ(readBytes(badFile()), kept[0]);
    EXPECT_TRUE(QFileInfo(badFile() + QStringLiteral(".1/occupied")).isDir());
    // The numbering skips the occupied .1 and goes on to .2 and .3, so no kept copy is
    // overwritten.
    EXPECT_EQ(readBytes(badFile() + QStringLiteral(".2")), kept[1]);
    EXPECT_EQ(readBytes(badFile() + QStringLiteral(".3")), kept[2]);
    EXPECT_EQ(readBytes(settingsFile()), windowFile(1, 2));
}

TEST_F(SettingsModelTest, SettingsFileThatIsADirectoryIsMovedAside)
{
    // The settings path is a directory with an entry in it, so it cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(settingsFile() + QStringLiteral("/inside")));
    keepPosition(QPoint(1, 2));
    EXPECT_EQ(reporter.lines(),
              QStringList {"Unable to read file \"" + settingsFile() + "\": not a regular file"});
    // The whole directory, contents included, is moved to the .bad name.
    EXPECT_TRUE(QFileInfo(badFile() + QStringLiteral("/inside")).isDir());
    EXPECT_EQ(readBytes(settingsFile()), windowFile(1, 2));
}

TEST_F(SettingsModelTest, DirectoryThatCannotBeMadeFailsAtTheSaveAndIsToldOnce)
{
    // A plain file where the directory should be makes creating the directory impossible.
    writeBytes(temp.filePath(QStringLiteral("plain")), "not a directory");
    const QString blocked = temp.filePath(QStringLiteral("plain/Zelora"));
    const QString message = "Unable to create file \"" + blocked + "/Zelora.cfg\"";
    {
        auto store = model(blocked);
        // Building the model reports nothing; the fault shows only when the first save runs.
        EXPECT_EQ(reporter.text(), "");
        EXPECT_EQ(store->windowPosition(), std::nullopt);
        store->setWindowPosition(QPoint(1, 2));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !reporter.lines().isEmpty(); }, 10000));
        EXPECT_EQ(store->lastError(), message);
        // Still pending: the next change tries again, and so does the end; the fault is told once.
        EXPECT_TRUE(store->hasPendingChanges());
        store->setWindowPosition(QPoint(3, 4));
        // Three save delays give the retry time to run. Both the retry and the save at destruction
        // fail again without a second line.
        QTest::qWait(3 * SettingsModel::kSaveDelayMs);
    }
    EXPECT_EQ(reporter.lines(), QStringList {message});
    // The blocking file is left as it was.
    EXPECT_EQ(readBytes(temp.filePath(QStringLiteral("plain"))), "not a directory");
}

// Makes a directory unwritable for as long as it lives: by its mode for an ordinary user, by a
// read-only bind mount for root, whom the mode does not stop.
class ReadOnlyDirectory
{
public:
    // Keeps the path in the local file-name encoding for the POSIX calls.
    explicit ReadOnlyDirectory(const QString &path)
        : m_path(QFile::encodeName(path))
    {
        // Mode 0555 stops a user who is not root. Root ignores the mode, so the path is
        // bind-mounted onto itself and then remounted read-only.
        if (geteuid() != 0) {
            m_changedMode = chmod(m_path.constData(), 0555) == 0;
        } else if (mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) == 0) {
            m_mounted = true;
            mount(nullptr, m_path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
        }
    }
    // Undoes whichever change the constructor made, so the temporary directory can be removed
    // afterwards.
    ~ReadOnlyDirectory()
    {
        if (m_mounted)
            umount2(m_path.constData(), MNT_DETACH);
        if (m_changedMode)
            chmod(m_path.constData(), 0755);
    }
    ReadOnlyDirectory(const ReadOnlyDirectory &) = delete;
    ReadOnlyDirectory &operator=(const ReadOnlyDirectory &) = delete;

    // Checks the outcome rather than the steps taken: true only when the directory really refuses
    // writing.
    bool holds() const { return access(m_path.constData(), W_OK) != 0; }

private:
    QByteArray m_path;
    bool m_changedMode = false;
    bool m_mounted = false;
};

TEST_F(SettingsModelTest, ReadOnlyDirectoryKeepsTheOldFileWhole)
{
    seed(windowFile(10, 20));
    const ReadOnlyDirectory readOnly(directory());
    if (!readOnly.holds())
        GTEST_SKIP() << "cannot make a read-only directory here: running as root without the "
                        "right to mount (CAP_SYS_ADMIN)";
    // The save cannot create its new file, so the old file must stay as it was, with one line
    // reported.
    keepPosition(QPoint(30, 40));
    EXPECT_EQ(reporter.lines(),
              QStringList {"Unable to create file \"" + settingsFile() + "\""});
    EXPECT_EQ(readBytes(settingsFile()), windowFile(10, 20));
}

// No space left: the old file stays whole, one line says so, and the change is written at the
// next save once there is room again.
TEST_F(SettingsModelTest, FullDiskKeepsTheOldFileAndWritesLater)
{
    ASSERT_TRUE(QDir().mkpath(directory()));
    // A small tmpfs is mounted over the settings directory so the test can fill it; the test skips
    // where it cannot be mounted.
    test::SmallTmpfs device(directory(), 32);
    if (!device.isMounted())
        GTEST_SKIP() << device.whyNotMounted().toStdString();
    // Seeded after the mount, so the file lives on the small device.
    seed(windowFile(10, 20));
    {
        auto store = model();
        store->setWindowPosition(QPoint(30, 40));
        // The device is filled after the change but before its delayed save runs.
        device.fill();
        // Generous: the save is due half a second after the change.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !reporter.lines().isEmpty(); }, 10000));
        // A second change while the disk is full retries without a second line and leaves the old
        // file whole.
        store->setWindowPosition(QPoint(50, 60));
        QTest::qWait(3 * SettingsModel::kSaveDelayMs);
        EXPECT_EQ(reporter.lines(),
                  QStringList {"Unable to create file \"" + settingsFile() + "\""});
        EXPECT_EQ(readBytes(settingsFile()), windowFile(10, 20));
        // With room again, the save at destruction writes the last position.
        device.releaseSpace();
    }
    EXPECT_EQ(readBytes(settingsFile()), windowFile(50, 60));
}

TEST_F(SettingsModelTest, TheFirstSaveOfARunWritesAndLaterOnesOnlyAfterARealChange)
{
    // The seed holds the same position in another layout: no encoding, LF line ends and left
    // before top.
    seed("<?xml version=\"1.0\"?>\n<config>\n<window left=\"100\" top=\"200\"/>\n</config>\n");
    keepPosition(QPoint(100, 200));
    // The first save of a run rewrites the file in the program's layout even though no value
    // differs.
    EXPECT_EQ(readBytes(settingsFile()), windowFile(100, 200)) << "the first save of a run writes";

    auto store = model();
    // The file is removed under a running model, so any later write would show as its return.
    ASSERT_TRUE(QFile::remove(settingsFile()));
    store->setWindowPosition(QPoint(100, 200));
    QTest::qWait(3 * SettingsModel::kSaveDelayMs);
    // Setting the same position again writes nothing, even with the file gone.
    EXPECT_FALSE(QFileInfo::exists(settingsFile())) << "an equal value is no change";

    store->setWindowPosition(QPoint(100, 201));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(settingsFile()); }, 10000));
    EXPECT_EQ(readBytes(settingsFile()), windowFile(100, 201));
}

// What a file of this program holds comes back byte for byte after a run that changed nothing.
TEST_F(SettingsModelTest, AFileOfThisProgramStaysByteForByte)
{
    // A file in the program's own layout, alerts included, must come back unchanged when only an
    // equal position is stored.
    const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
                             "  <board row2=\"TAMALTIN\"/>\r\n  <look opacity=\"70\"/>\r\n"
                             "  <source quote=\"http://q.example:81\"/>\r\n"
                             "  <window top=\"2\" left=\"1\" layer=\"above\"/>\r\n"
                             "  <alerts>\r\n    <a1 side=\"satis\" above=\"2950.5\" symbol=\"GLDGR\"/>\r\n"
                             "    <a99 side=\"alis\" below=\"1\" symbol=\"USDTRY\"/>\r\n"
                             "  </alerts>\r\n</config>\r\n";
    seed(bytes);
    keepPosition(QPoint(1, 2));
    EXPECT_EQ(readBytes(settingsFile()), bytes);
}

TEST_F(SettingsModelTest, ProviderAndIntervalAreReadOrRefusedWithOneLine)
{
    // With no attributes the provider is the built-in one and the interval is 120. Provider names
    // are matched with case, "$3C" reads as hexadecimal 60, and an interval outside the offered
    // list is refused with one report line, after which 120 applies.
    const struct
    {
        const char *attributes;
        std::optional<ProviderId> provider;
        int interval;
        const char *report;
    } cases[] = {
        {"", std::nullopt, 120, ""},
        {"provider='tcmb' interval='600'", ProviderId::Tcmb, 600, ""},
        {"provider='page' interval='$3C'", ProviderId::Page, 60, ""},
        {"provider='TCMB'", std::nullopt, 120,
         "zelora: source/provider \"TCMB\" in the settings file cannot be used (not one of "
         "altinkaynak, truncgil, tcmb, page, demo); the built-in provider applies\n"},
        {"interval='90'", std::nullopt, 120,
         "zelora: source/interval \"90\" in the settings file cannot be used (not one of 60, "
         "120, 300, 600, 900, 1800); 120 applies\n"},
        {"interval='0'", std::nullopt, 120,
         "zelora: source/interval \"0\" in the settings file cannot be used (not one of 60, "
         "120, 300, 600, 900, 1800); 120 applies\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.attributes);
        SettingsReporter told;
        seed(QByteArray("<config><source ") + c.attributes + "/></config>");
        // A const read-only model is used, so reading alone must produce the report.
        const SettingsModel settings(directory(), told, SettingsModel::Access::ReadOnly);
        EXPECT_EQ(settings.sourceProvider(), c.provider);
        EXPECT_EQ(settings.sourceInterval(), c.interval);
        EXPECT_EQ(told.text(), QString::fromUtf8(c.report));
    }
}

// A user who never chooses a provider or an interval keeps a file without them; a choice equal to
// the default is no change, and an interval not offered is never stored.
TEST_F(SettingsModelTest, ProviderAndIntervalAreWrittenOnlyWhenChosen)
{
    {
        auto store = model();
        // Choosing the default interval is no change, and 45 is not among the offered intervals,
        // so neither is stored.
        store->setSourceInterval(kDefaultLiveIntervalSeconds);
        store->setSourceInterval(45);
        store->setWindowPosition(QPoint(1, 2));
    }
    EXPECT_EQ(readBytes(settingsFile()), windowFile(1, 2));
    {
        auto store = model();
        QSignalSpy changed(store.get(), &SettingsModel::changed);
        store->setSourceProvider(ProviderId::Truncgil);
        store->setSourceInterval(300);
        // Each real choice signals once.
        EXPECT_EQ(changed.count(), 2);
    }
    // The source element comes after the window element, and its attributes are written interval
    // first.
    EXPECT_EQ(readBytes(settingsFile()).toStdString(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
              "  <window top=\"2\" left=\"1\"/>\r\n"
              "  <source interval=\"300\" provider=\"truncgil\"/>\r\n</config>\r\n");
    const auto again = model();
    EXPECT_EQ(again->sourceProvider(), ProviderId::Truncgil);
    // sourceProviderText gives the stored name.
    EXPECT_EQ(again->sourceProviderText(), QStringLiteral("truncgil"));
    EXPECT_EQ(again->sourceInterval(), 300);
}

} // namespace
} // namespace zelora
