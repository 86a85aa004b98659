#pragma once
// The pieces of a URL a request is made of. A URL without "http://" (any
// case) starts with its host.

#include <string>
#include <string_view>

namespace stellix {

std::string HostOf(std::string_view url);  // lower case, without the port
std::string PathOf(std::string_view url);  // from the first "/" after the host, query included; "/" if none
int PortOf(std::string_view url);          // 80 without a port, 0 when the port is not a number

}  // namespace stellix
