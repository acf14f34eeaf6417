/*
 * Tests the autostart entry: how the program path is quoted into its Exec line, which paths are
 * refused before anything is written, that a written entry passes desktop-file-validate (when that
 * tool is installed) and can be removed twice, and where the file lives under XDG_CONFIG_HOME.
 * execLine pulls the Exec value out of the generated entry text, so the quoting cases compare only
 * that one value.
 */
#include "preferences/autostart_entry.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace zelora {
namespace {

// Returns the bytes after "Exec=" on the first line that starts with it, or an empty array when no
// line does.
QByteArray execLine(const QByteArray &entry)
{
    for (const QByteArray &line : entry.split('\n')) {
        if (line.startsWith("Exec="))
            return line.mid(5);
    }
    return {};
}

// The program path is UTF-16 so that non-ASCII and odd characters reach the code exactly; the
// expected Exec value is raw bytes, with non-ASCII written as UTF-8.
struct ExecCase
{
    const char16_t *program;
    const char *exec; // as the file holds it
};

// Quoted by the Exec rules (", `, $ and \ escaped, % doubled), then every backslash doubled once
// more by the string value rules.
TEST(AutostartEntry, ExecQuotesTheProgramByTheDesktopEntryRules)
{
    const ExecCase cases[] = {
        {u"/usr/bin/zelora", R"("/usr/bin/zelora")"},
        {u"/home/ay\u015fe/my apps/zelora",
         "\"/home/ay\xc5\x9f"
         "e/my apps/zelora\""},
        {u"/opt/100%/zelora", R"("/opt/100%%/zelora")"},
        {u"/opt/a\"b/zelora", R"("/opt/a\\"b/zelora")"},
        {u"/opt/$HOME/`x`/zelora", R"("/opt/\\$HOME/\\`x\\`/zelora")"},
        {u"/opt/back\\slash/zelora", R"("/opt/back\\\\slash/zelora")"},
    };
    for (const ExecCase &c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(execLine(autostartEntry(QString::fromUtf16(c.program))), QByteArray(c.exec));
    }
}

// A path the Exec line cannot hold is refused and nothing is written: a newline would add a line of
// its own (a second Exec= that sessions run), an undecodable path would name another file.
TEST(AutostartEntry, ProgramPathsTheExecLineCannotHoldAreRefused)
{
    // Reasons are matched by a piece of the error text: "denetim karakteri" for control characters
    // and "UTF-8" for paths that cannot be encoded.
    const QString controls = QStringLiteral("denetim karakteri");
    const QString notUtf8 = QStringLiteral("UTF-8");
    // The control cases cover C0 (newline, tab, carriage return, NUL), DEL (0x7F) and both ends of
    // the C1 range (0x85, 0x9F); the encoding cases cover undecodable bytes, a lone surrogate and
    // an empty string.
    const struct
    {
        QString program;
        QString reasonHas;
    } cases[] = {
        {u"/opt/z\nExec=sh -c evil\n/zelora"_s, controls},
        {u"/opt/tab\there/zelora"_s, controls},
        {u"/opt/cr\r/zelora"_s, controls},
        {u"/opt/nul"_s + QChar(0) + u"/zelora"_s, controls},
        {u"/opt/del"_s + QChar(0x7f) + u"/zelora"_s, controls},
        {u"/opt/c1"_s + QChar(0x85) + u"/zelora"_s, controls},
        {u"/opt/c1"_s + QChar(0x9f) + u"/zelora"_s, controls},
        {QFile::decodeName("/opt/\xff\xfe/zelora"), notUtf8},
        {u"/opt/half"_s + QChar(0xd800) + u"/zelora"_s, notUtf8},
        {QString(), notUtf8}, // how the program's path arrives when it cannot be decoded at all
    };
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("autostart/org.zelora.Zelora.desktop"));
    for (const auto &c : cases) {
        // The trace is percent-encoded so that control characters print legibly.
        SCOPED_TRACE(c.program.toUtf8().toPercentEncoding().toStdString());
        QString error;
        EXPECT_FALSE(writeAutostartEntry(path, c.program, &error));
        EXPECT_TRUE(error.contains(c.reasonHas)) << error.toStdString();
        EXPECT_FALSE(QFile::exists(path)) << "never written";
    }
    // Neighbours of the refused ranges stay allowed.
    for (const QString &program : {u"/opt/sp ace/~zelora"_s, u"/opt/"_s + QChar(0xa0) + u"nbsp"_s,
                                   u"/opt/\u00e7\U0001F600/zelora"_s}) {
        EXPECT_EQ(autostartProgramRefusal(program), QString()) << program.toStdString();
    }
}

TEST(AutostartEntry, WrittenEntryIsValidAndRemovable)
{
    QTemporaryDir home;
    const QString path
        = home.filePath(QStringLiteral("config/autostart/org.zelora.Zelora.desktop"));
    QString error;
    // The config/autostart directories do not exist yet inside the temporary directory, so writing
    // must create them.
    ASSERT_TRUE(
        writeAutostartEntry(path, QStringLiteral("/opt/my \"odd\" $dir/100%/zelora"), &error))
        << error.toStdString();
    ASSERT_TRUE(QFile::exists(path));

    const QString validator
        = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // When the validator is missing, the removal checks still run and the test is marked skipped
    // only at its end.
    if (!validator.isEmpty()) {
        QProcess validate;
        validate.start(validator, {path});
        ASSERT_TRUE(validate.waitForFinished(30000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
        EXPECT_EQ(validate.readAllStandardOutput(), QByteArray()) << "no warning either";
    }

    EXPECT_TRUE(removeAutostartEntry(path, &error));
    EXPECT_FALSE(QFile::exists(path));
    // Removing an entry that is already gone still reports success.
    EXPECT_TRUE(removeAutostartEntry(path, &error)) << "a missing entry is no failure";
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
}

TEST(AutostartEntry, FileLivesInTheUserAutostartDirectory)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    // Traced: with XDG_CONFIG_HOME set to the temporary directory, the id org.zelora.Zelora gives
    // <dir>/autostart/org.zelora.Zelora.desktop.
    EXPECT_EQ(autostartFilePath(QStringLiteral("org.zelora.Zelora")),
              home.path() + QStringLiteral("/autostart/org.zelora.Zelora.desktop"));
    qunsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace zelora
