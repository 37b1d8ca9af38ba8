#pragma once
// The design panel's sixteen picture buttons at their form sizes, and its four help images,
// for the artwork tests (the panel's own table is in src/ui/vanter/vanter_panel.cpp).
namespace panel_art_test {

struct sized_name {
    const char* name;
    int w, h;
};

inline constexpr sized_name panel_buttons[] = {
    {"Butter_Basic", 35, 28}, {"Cheb1_Basic", 35, 28}, {"Cheb2_Basic", 35, 28}, {"Elliptic_Basic", 35, 28},
    {"Bessel_Basic", 35, 28}, {"LoPas_But", 44, 28},   {"HiPas_But", 44, 28},   {"BPass_But", 44, 28},
    {"BStop_But", 44, 28},    {"BaseLumped", 64, 48},  {"BaseDistrib", 64, 48}, {"BaseActive", 64, 48},
    {"BaseSwCap", 64, 48},    {"BaseDigital", 64, 48}, {"Update", 28, 28},      {"SetSub", 64, 48}};

inline constexpr sized_name help_images[] = {
    {"PellarinLogo", 249, 33}, {"VideoImage", 143, 106}, {"VideoPlint", 143, 106}, {"HairSon", 143, 106}};

}  // namespace panel_art_test
