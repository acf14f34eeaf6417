// Writing the values of a settings file as the bytes of the file.
#pragma once

#include "settings/config_document.h"

#include <QByteArray>
#include <QStringView>

namespace zelora {

// UTF-8 without byte-order mark, every line ended by CR LF: the XML declaration, the root start
// tag, one empty-element tag per element indented by two blanks, the root end tag. An element
// with children is a start tag, one empty-element tag per child indented by four blanks, and its
// end tag. For the window
// position that is exactly:
//   <?xml version="1.0" encoding="utf-8"?>
//   <config>
//     <window top="200" left="100"/>
//   </config>
QByteArray writeConfig(QStringView rootName, const ConfigDocument &document);

} // namespace zelora
