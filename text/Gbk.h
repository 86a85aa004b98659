#pragma once
// GBK <-> UTF-8 for the wire: the data server's feeds and notice travel as
// GBK, while every text inside the program is UTF-8.

#include <string>
#include <string_view>

namespace stellix {

// Bytes that are not valid GBK become U+FFFD, so a damaged body still yields
// usable UTF-8 text around the damage.
std::string GbkToUtf8(std::string_view gbk);
// Characters GBK cannot hold become its substitution byte ("?" / 0x1A as ICU
// chooses), so every text can be sent.
std::string Utf8ToGbk(std::string_view utf8);

}  // namespace stellix
