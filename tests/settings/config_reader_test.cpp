// Reading the settings file: what is kept, what is refused, and every cut of a file.
#include "settings/config_reader.h"
#include "settings/config_writer.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

namespace zelora {
namespace {

using Status = ConfigReadResult::Status;

// Loads a test file from the settings fixtures.
QByteArray fixture(const char *name)
{
    return test::fixture(QStringLiteral("settings/") + QLatin1String(name));
}

TEST(ConfigReader, KeepsOtherElementsAndAttributesAndDropsTheRest)
{
    const ConfigReadResult read = readConfig(fixture("other_content.cfg"), u"config");
    ASSERT_EQ(read.status, Status::Ok);
    // The expected bytes keep the nested inner element, sort the attributes, and escape & and "
    // while writing é as UTF-8.
    EXPECT_EQ(writeConfig(u"config", read.document),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
              "  <window top=\"34\" left=\"12\" note=\"caf\xc3\xa9 &amp; &quot;tea&quot;\">\r\n"
              "    <inner deep=\"1\"/>\r\n  </window>\r\n"
              "  <other a=\"2\" z=\"1\"/>\r\n</config>\r\n");
}

TEST(ConfigReader, WrittenValuesReadBackUnchanged)
{
    ConfigDocument document;
    // Markup characters, quotes, tab, newline, CR, characters beyond U+FFFF and trailing spaces
    // must all come back unchanged, and so must an empty value and a prefixed name with its xmlns
    // attribute.
    const QString awkward = QString::fromUtf8("<&>\"' \t\n\r x\xc3\xa7\xf0\x9f\x98\x80  ");
    document.setValue(u"window/left", awkward);
    document.setValue(u"window/top", QString());
    document.setValue(u"p:e/xmlns:p", QStringLiteral("urn:x"));
    const ConfigReadResult read = readConfig(writeConfig(u"config", document), u"config");
    ASSERT_EQ(read.status, Status::Ok) << read.reason.toStdString();
    EXPECT_EQ(read.document, document);
}

TEST(ConfigReader, EmptyRootGivesEmptyDocument)
{
    // A byte-order mark, a declaration, a comment and bare text inside the root are accepted, and
    // none of them gives an element.
    for (const QByteArray xml :
         {"<config/>", "<?xml version='1.0'?>\n<!-- c --><config>text</config>\n",
          "\xef\xbb\xbf<config></config>"}) {
        const ConfigReadResult read = readConfig(xml, u"config");
        EXPECT_EQ(read.status, Status::Ok) << xml.toStdString();
        EXPECT_TRUE(read.document.elements().isEmpty());
    }
}

TEST(ConfigReader, WrongRootIsReportedOnlyForWellFormedFiles)
{
    // The root name must match exactly, case and prefix included. A file that is not well formed
    // is reported as Malformed, even if its root is wrong.
    EXPECT_EQ(readConfig(fixture("wrong_root.cfg"), u"config").status, Status::WrongRoot);
    EXPECT_EQ(readConfig("<Config/>", u"config").status, Status::WrongRoot);
    EXPECT_EQ(readConfig("<x:config xmlns:x='urn:a'/>", u"config").status, Status::WrongRoot);
    EXPECT_EQ(readConfig("<settings><a></settings>", u"config").status, Status::Malformed);
}

struct MalformedCase
{
    const char *xml;
    qint64 line;
    qint64 column;
};

TEST(ConfigReader, MalformedFilesReportLineAndPosition)
{
    const MalformedCase cases[] = {
        {"", 1, 0},
        {"no markup", 1, 1},
        {"<config>", 1, 8},
        {"<config>\n  <window left=1/></config>", 2, 16},
        {"<config><window left=\"1\" left=\"2\"/></config>", 1, 35},
        {"<config>\n  <window left=\"1\"/>\n</config>\njunk", 4, 1},
        {"<config>\n  <window left=\"&#1;\"/>\n</config>", 2, 20},
        {"<config>\n  <window left=\"&e;\"/>\n</config>", 2, 19},
        {"<config>\xc3\x28</config>", 1, 2},
        {"<config><window></config>", 1, 25},
    };
    for (const MalformedCase &c : cases) {
        SCOPED_TRACE(c.xml);
        const ConfigReadResult read = readConfig(c.xml, u"config");
        EXPECT_EQ(read.status, Status::Malformed);
        EXPECT_EQ(read.line, c.line);
        EXPECT_EQ(read.column, c.column);
        EXPECT_FALSE(read.reason.isEmpty());
        EXPECT_TRUE(read.document.elements().isEmpty());
    }
}

TEST(ConfigReader, ValuesThatAreNoCharactersAreMalformed)
{
    // "+2D0-" is UTF-7 for a lone high surrogate: it could never be written back as it was read.
    const ConfigReadResult read = readConfig(
        "<?xml version=\"1.0\" encoding=\"utf-7\"?>\r\n<config><window left=\"+2D0-\"/></config>",
        u"config");
    // The whole file is refused, not just the value.
    EXPECT_EQ(read.status, Status::Malformed);
    EXPECT_FALSE(read.reason.isEmpty());
    EXPECT_TRUE(read.document.elements().isEmpty());
}

TEST(ConfigReader, EveryCutOfAFileBeforeTheRootEndsIsMalformed)
{
    const QByteArray windowFile = fixture("good.cfg");
    // End offset just past "</config>". sizeof counts the terminating NUL, hence the - 1. For
    // example, if the tag starts at 95, complete is 95 + 10 - 1 = 104.
    const qsizetype complete = windowFile.indexOf("</config>") + qsizetype(sizeof "</config>") - 1;
    for (qsizetype length = 0; length < windowFile.size(); ++length) {
        const ConfigReadResult read = readConfig(windowFile.left(length), u"config");
        // Every prefix that cuts off the root's end tag is Malformed. From that point on, with
        // only the trailing CRLF missing, the read is Ok.
        EXPECT_EQ(read.status, length < complete ? Status::Malformed : Status::Ok) << length;
    }
}

} // namespace
} // namespace zelora
