// Writing the settings file byte for byte.
#include "settings/config_writer.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

namespace zelora {
namespace {

const QByteArray kWindowFile = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                               "<config>\r\n"
                               "  <window top=\"200\" left=\"100\"/>\r\n"
                               "</config>\r\n";

TEST(ConfigWriter, WritesTheFourLinesWithTopBeforeLeft)
{
    // left is set before top, yet top is written first, because attribute order comes from the
    // sort, not from the order of insertion.
    ConfigDocument document;
    document.setValue(u"window/left", QStringLiteral("100"));
    document.setValue(u"window/top", QStringLiteral("200"));
    EXPECT_EQ(writeConfig(u"config", document), kWindowFile);
    // The good.cfg fixture that the reader tests use must be exactly these bytes.
    EXPECT_EQ(test::fixture(QStringLiteral("settings/good.cfg")), kWindowFile);
}

} // namespace
} // namespace zelora
