// The header lines every request of the widget carries after its Host line, byte for byte.
#pragma once

#include <string>

namespace zelora::test {

inline const std::string kFixedHeaders = "Keep-Alive: 300\r\n"
                                         "Connection: keep-alive\r\n"
                                         "User-Agent: Mozilla/4.0 (compatible; Synapse)\r\n";

} // namespace zelora::test
