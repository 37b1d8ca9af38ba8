/*
 * Splits the text into words, converts each in typing order, then stores them reversed, because co
 * is indexed by power.
 */
#include "approx/poly_text.h"

#include <vector>

#include "numeric/number_text.h"

polyl parse_poly_text(const std::string& text)
{
    std::vector<long double> numbers;
    std::size_t i = 0;
    while (i < text.size() && static_cast<int>(numbers.size()) < polyl::capacity) {
        const char ch = text[i];
        if (ch == ' ' || ch == ',' || ch == '\t' || ch == '\r' || ch == '\n') {
            ++i;
            continue;
        }
        std::size_t end = i;
        // text[i] is no separator here, so end moves at least one character and the outer loop
        // advances.
        while (end < text.size() && text[end] != ' ' && text[end] != ',' && text[end] != '\t' &&
               text[end] != '\r' && text[end] != '\n')
            ++end;
        const std::string word = text.substr(i, end - i);
        numbers.push_back(text_to_long_double(word));
        i = end;
    }
    polyl p = polyl_zero;
    if (!numbers.empty()) {
        const int n = static_cast<int>(numbers.size());
        p = polyl(n - 1);
        // For "1 2 3", n is 3: co[2] = 1, co[1] = 2, co[0] = 3.
        for (int k = 0; k < n; ++k) p.co[n - 1 - k] = numbers[static_cast<std::size_t>(k)];
    }
    p.val = 1;
    return p;
}
