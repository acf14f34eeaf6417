// The settings as a document: attribute order, and addressing values by "element/attribute".
#include "settings/config_reader.h"
#include "settings/config_writer.h"

#include <gtest/gtest.h>

namespace zelora {
namespace {

using Status = ConfigReadResult::Status;

TEST(ConfigDocument, SortsAttributesShorterNamesFirstThenByCharacterCode)
{
    ConfigDocument document;
    for (const char16_t *name : {u"left", u"top", u"bb", u"Z", u"a", u"note", u"B"})
        document.setValue(QStringLiteral("e/") + QString::fromUtf16(name), QStringLiteral("1"));
    QStringList names;
    for (const ConfigAttribute &attribute : document.elements().first().attributes)
        names << attribute.name;
    EXPECT_EQ(names, QStringList({"B", "Z", "a", "bb", "top", "left", "note"}));
}

TEST(ConfigDocument, AddressesAttributesOfTheFirstElementOfAName)
{
    const ConfigReadResult read = readConfig(
        "<config><window left='1'/><window left='2' top='3'/><x a='4'/></config>", u"config");
    ASSERT_EQ(read.status, Status::Ok);
    ConfigDocument document = read.document;
    EXPECT_EQ(document.value(u"window/left"), QStringLiteral("1"));
    EXPECT_EQ(document.value(u"window/top"), std::nullopt);
    EXPECT_EQ(document.value(u"x/a"), QStringLiteral("4"));
    for (const char16_t *path : {u"window", u"/left", u"window/", u"a/b/c", u""})
        EXPECT_EQ(document.value(path), std::nullopt) << QString::fromUtf16(path).toStdString();

    EXPECT_FALSE(document.setValue(u"window/left", QStringLiteral("1")))
        << "same text is no change";
    EXPECT_TRUE(document.setValue(u"window/top", QStringLiteral("9")));
    EXPECT_TRUE(document.setValue(u"new/v", QStringLiteral("5")));
    EXPECT_FALSE(document.setValue(u"bad", QStringLiteral("5")));
    EXPECT_EQ(writeConfig(u"config", document),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
              "  <window top=\"9\" left=\"1\"/>\r\n  <window top=\"3\" left=\"2\"/>\r\n"
              "  <x a=\"4\"/>\r\n  <new v=\"5\"/>\r\n</config>\r\n");
}

} // namespace
} // namespace zelora
