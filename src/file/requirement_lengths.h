#pragma once
// The design panel's requirement lengths as files keep them (design and settings files alike).
#include <string>
#include <string_view>

namespace calvera::file {

// A requirement row's length as files keep it: the text shown in `unit` (0 m, 1 Ft, 2 In,
// 3 mil) read as a value and written in metres as "%.18g" (a text without a number, or 0,
// writes "0").
std::string requirement_length_file_text(std::string_view shown, int unit);

}  // namespace calvera::file
