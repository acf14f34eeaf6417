// The settings as a document: attribute order, addressing values by "element/attribute" and
// "element/child/attribute", and replacing the children of an element.
#include "settings/config_reader.h"
#include "settings/config_writer.h"

#include <gtest/gtest.h>

namespace zelora {
namespace {

using Status = ConfigReadResult::Status;

// Shorter names come first, and equal lengths are ordered by character code. So B and Z come
// before a (uppercase codes are lower), then bb, top, and left before note.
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

// value reads only the first element of a name, so the top of the second window is not found.
TEST(ConfigDocument, AddressesAttributesOfTheFirstElementOfAName)
{
    const ConfigReadResult read = readConfig(
        "<config><window left='1'/><window left='2' top='3'/><x a='4'/></config>", u"config");
    ASSERT_EQ(read.status, Status::Ok);
    ConfigDocument document = read.document;
    EXPECT_EQ(document.value(u"window/left"), QStringLiteral("1"));
    EXPECT_EQ(document.value(u"window/top"), std::nullopt);
    EXPECT_EQ(document.value(u"x/a"), QStringLiteral("4"));
    // Paths that are empty, lack a part or name no element all give nullopt.
    for (const char16_t *path : {u"window", u"/left", u"window/", u"a/b/c", u""})
        EXPECT_EQ(document.value(path), std::nullopt) << QString::fromUtf16(path).toStdString();

    // setValue returns whether the document changed. The same text gives false. A new attribute or
    // a new element gives true, and a new element is added at the end. A path without a slash
    // gives false.
    EXPECT_FALSE(document.setValue(u"window/left", QStringLiteral("1")))
        << "same text is no change";
    EXPECT_TRUE(document.setValue(u"window/top", QStringLiteral("9")));
    EXPECT_TRUE(document.setValue(u"new/v", QStringLiteral("5")));
    EXPECT_FALSE(document.setValue(u"bad", QStringLiteral("5")));
    // Only the first window got top="9". The second keeps top="3", and both write top before left.
    EXPECT_EQ(writeConfig(u"config", document),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
              "  <window top=\"9\" left=\"1\"/>\r\n  <window top=\"3\" left=\"2\"/>\r\n"
              "  <x a=\"4\"/>\r\n  <new v=\"5\"/>\r\n</config>\r\n");
}

TEST(ConfigDocument, AddressesAttributesOfTheFirstChildOfAName)
{
    const ConfigReadResult read = readConfig("<config><alerts n='0'><a1 side='alis'/><a1 side='x'/>"
                                             "<a2 above='5'><deep v='1'/></a2></alerts></config>",
                                             u"config");
    ASSERT_EQ(read.status, Status::Ok);
    ConfigDocument document = read.document;
    // Three-part paths address the first child of that name under the first element. Two-part
    // paths still reach the element's own attributes.
    EXPECT_EQ(document.value(u"alerts/a1/side"), QStringLiteral("alis"));
    EXPECT_EQ(document.value(u"alerts/a2/above"), QStringLiteral("5"));
    EXPECT_EQ(document.value(u"alerts/n"), QStringLiteral("0"));
    // A four-part path, an empty part and an element that is absent all give nullopt.
    for (const char16_t *path :
         {u"alerts/a3/side", u"alerts/a2/deep/v", u"alerts//side", u"alerts/a1/", u"x/a1/side"})
        EXPECT_EQ(document.value(path), std::nullopt) << QString::fromUtf16(path).toStdString();

    EXPECT_TRUE(document.setValue(u"alerts/a2/below", QStringLiteral("4")));
    // A three-part path creates the element and the child when neither exists. Children are
    // written with a four-space indent.
    EXPECT_TRUE(document.setValue(u"more/b1/x", QStringLiteral("y")));
    EXPECT_EQ(writeConfig(u"config", document),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
              "  <alerts n=\"0\">\r\n    <a1 side=\"alis\"/>\r\n    <a1 side=\"x\"/>\r\n"
              "    <a2 above=\"5\" below=\"4\"/>\r\n  </alerts>\r\n"
              "  <more>\r\n    <b1 x=\"y\"/>\r\n  </more>\r\n</config>\r\n");
}

// Taking every child away gives back the bytes of a document that never had them.
TEST(ConfigDocument, SettingChildrenAddsReplacesAndRemovesTheElement)
{
    ConfigDocument document;
    document.setValue(u"window/left", QStringLiteral("1"));
    const QByteArray without = writeConfig(u"config", document);

    // No alerts element and no children means nothing changes, so the call returns false.
    EXPECT_FALSE(document.setChildren(u"alerts", {}));
    // The child has a child of its own, named "dropped", which the expected output does not write.
    const ConfigElement child {QStringLiteral("a1"),
                               {{QStringLiteral("symbol"), QStringLiteral("X")},
                                {QStringLiteral("side"), QStringLiteral("alis")}},
                               {{QStringLiteral("dropped"), {}, {}}}};
    EXPECT_TRUE(document.setChildren(u"alerts", {child}));
    EXPECT_FALSE(document.setChildren(u"alerts", {child})) << "same children is no change";
    EXPECT_EQ(writeConfig(u"config", document),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
              "  <window left=\"1\"/>\r\n"
              "  <alerts>\r\n    <a1 side=\"alis\" symbol=\"X\"/>\r\n  </alerts>\r\n"
              "</config>\r\n");
    EXPECT_EQ(readConfig(writeConfig(u"config", document), u"config").document, document);

    // An element with no attributes is removed with its last child. An element that has
    // attributes, like window, stays.
    EXPECT_TRUE(document.setChildren(u"alerts", {}));
    EXPECT_EQ(writeConfig(u"config", document), without);
    EXPECT_TRUE(document.setChildren(u"window", {child}));
    EXPECT_TRUE(document.setChildren(u"window", {}));
    EXPECT_EQ(writeConfig(u"config", document), without) << "an element with attributes stays";
}

} // namespace
} // namespace zelora
