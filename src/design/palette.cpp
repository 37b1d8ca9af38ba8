#include "design/palette.h"

void Color::set_defaults(int kind)
{
    forecolor = backcolor = cur1grcolor = cur2grcolor = cur3grcolor = basegrcolor = 0;
    gridgrcolor = txtgrcolor = foregrcolor = backgrcolor = cur1prcolor = cur2prcolor = 0;
    cur3prcolor = baseprcolor = gridprcolor = txtprcolor = changecolor = capturecolor = 0;

    constexpr std::int32_t black = rgb(0, 0, 0);
    constexpr std::int32_t red = rgb(255, 0, 0);
    constexpr std::int32_t lime = rgb(0, 255, 0);
    constexpr std::int32_t blue = rgb(0, 0, 255);
    constexpr std::int32_t fuchsia = rgb(255, 0, 255);
    constexpr std::int32_t aqua = rgb(0, 255, 255);

    if (kind == 1) {
        constexpr std::int32_t maroon = rgb(128, 0, 0);
        constexpr std::int32_t silver = rgb(192, 192, 192);
        forecolor = button_face;
        backcolor = button_face;
        cur1grcolor = blue;
        cur2grcolor = fuchsia;
        cur3grcolor = maroon;
        basegrcolor = aqua;
        gridgrcolor = silver;
        txtgrcolor = black;
        foregrcolor = silver;
        backgrcolor = rgb(255, 255, 255);
        cur1prcolor = blue;
        cur2prcolor = fuchsia;
        cur3prcolor = maroon;
        baseprcolor = aqua;
        gridprcolor = silver;
        txtprcolor = black;
        changecolor = blue;
        capturecolor = red;
        return;
    }
    forecolor = rgb(185, 177, 142);
    backcolor = rgb(166, 109, 26);
    cur1grcolor = rgb(255, 255, 0);
    cur2grcolor = lime;
    cur3grcolor = fuchsia;
    basegrcolor = blue;
    gridgrcolor = blue;
    txtgrcolor = aqua;
    foregrcolor = forecolor;
    backgrcolor = black;
    cur1prcolor = red;
    cur2prcolor = lime;
    cur3prcolor = blue;
    baseprcolor = rgb(150, 255, 255);
    gridprcolor = black;
    txtprcolor = black;
    changecolor = blue;
    capturecolor = red;
}
