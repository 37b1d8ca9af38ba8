#pragma once
// The help column of the design panel: the web pages its labels and logo open. The addresses are
// settings of the program, home pages named by scheme and host only; their values are neutral
// placeholders until they are set.
#include <string>
#include <string_view>

namespace calvera::ui {

extern std::string vanter_maker_page;   // the maker's page: "PellarinLink" and the logo
extern std::string vanter_sonnet_page;  // the simulator maker's page: "SonnetLink", "SonnetLink2"
extern std::string vanter_tavik_page;   // the host maker's page: "TavikLink", "TavikLink2"

// An address as a label shows it: without its scheme ("https://") and without the separator
// that ends the host ("https://www.a.example/" gives "www.a.example").
std::string address_without_scheme(std::string_view address);

}  // namespace calvera::ui
