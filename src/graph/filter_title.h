#pragma once
// The one-line title of a design ("5th Order Band Pass Elliptic", "200 Tap Low Pass Kaiser")
// that the graph windows print above their plots, built from a specification block.
#include <string>

struct param;

std::string filter_title_text(const param& p);
