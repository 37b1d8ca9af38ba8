// The design title from a specification block, built left to right: the count part (order or
// taps), the class word, the type word.
#include "graph/filter_title.h"

#include <array>
#include <cstdio>

#include "numeric/param.h"

namespace {

// A format with a single %d ignores b, and snprintf cuts an overlong text instead of overrunning
// the buffer.
std::string printed(const char* format, int a, int b = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

// The ordinal ending as the program writes it: only 1, 2 and 3 themselves take "st", "nd", "rd".
const char* order_suffix(int n) {
    switch (n) {
    case 1: return "st Order";
    case 2: return "nd Order";
    case 3: return "rd Order";
    default: return "th Order";
    }
}

std::string count_part(const param& p) {
    // An FIR approximation of an order-n design: "taps Tap n" and the order ending.
    if (p.firapprox && p.fir) return printed("%d Tap %d", p.zor + 1, p.norder) + order_suffix(p.norder);
    // Two orders are printed only when plasymCheck is set and the high order is not zero, as in "3
    // Low, 5 High Order"; otherwise norder stands alone.
    if ((p.bpass || p.diplex) && p.norderhi != 0 && !p.fir && p.plasymCheck)
        return printed("%d Low, %d High Order", p.norder, p.norderhi);
    // A filter of order n has n + 1 taps, so norder 199 prints "200 Tap".
    if (p.fir) return printed("%d Tap", p.norder + 1);
    return printed("%d", p.norder) + order_suffix(p.norder);
}

// The first matching flag wins, so the order of the tests matters: a diplexer that also has bpass
// set keeps its diplexer name. Each word brings its own leading space, and no match adds nothing.
const char* class_word(const param& p) {
    if (p.diplex) return p.diptype < 1 ? " Lo/Hi Diplexer" : " BP/BP Diplexer";
    if (p.diplex2) return p.diptype < 1 ? " BP/BS Diplexer" : " Triplexer";
    if (p.bpass && p.norderhi != 0) return " Band Pass";
    if (p.lopas) return " Low Pass";
    if (p.hipas) return " High Pass";
    if (p.bpass) return " Band Pass";
    if (p.bstop) return " Band Stop";
    if (p.lopasN) return " Low Pass";
    if (p.hipasN) return " High Pass";
    if (p.bpassN) return " Band Pass";
    if (p.bstopN) return " Band Stop";
    return "";
}

const char* analog_type_word(const param& p) {
    switch (p.itype) {
    case 0: return " Gaussian";
    case 1: return p.besequi ? " Linear Phase" : " Bessel";
    case 2: return " Butterworth";
    case 3: return " Chebyshev I";
    case 4: return " Chebyshev II";
    case 5: return " Hourglass";
    case 6: return " Elliptic";
    case 7: return " Custom";
    case 8: return " Matched";
    case 9: return " Delay";
    // The flags are tested in turn, and plain "Raised Cosine" is what remains when none is set.
    case 10:
        if (p.rootraise) return " Root Raised Cosine";
        if (p.datatrans) return " Data Transmission 1";
        if (p.datatrans2) return " Data Transmission";
        if (p.datatrans3) return " Data Transmission 3";
        return " Raised Cosine";
    case 11: return " Custom";
    case 12: return p.invleg ? " Inverse Legendre" : " Legendre";
    default: return "";
    }
}

const char* fir_type_word(int ftype) {
    static constexpr std::array<const char*, 15> words{
        " Rectangular", " Bartlett", " Hanning", " Hamming", " Blackman", " Blackman-Harris", " Kaiser",
        " Dolph-Chebyshev", " Remez", " Raised Cosine", " Root Raised Cosine", " Cosine Filter", " Sine Filter",
        " Matched Filter", " Delay Filter"};
    // The range check comes before the cast, which would turn a negative type into a huge index.
    return ftype >= 0 && ftype < 15 ? words[static_cast<std::size_t>(ftype)] : "";
}

}  // namespace

std::string filter_title_text(const param& p) {
    if (p.zlzmode) return "Impedance Matching Network";
    std::string title = count_part(p);
    if (p.proto) {
        title += " Prototype";
    } else if ((p.fir && p.ftype < 13) || (!p.fir && (p.itype < 8 || p.itype >= 12)) || p.firapprox) {
        // Types 8 to 11, and FIR types from 13 up, go without a class word, so order 4 with type 9
        // reads "4th Order Delay". An FIR approximation gets the word whatever its type.
        title += class_word(p);
    }
    // An FIR approximation is named after the analog type it imitates, although fir is set.
    title += (!p.fir || p.firapprox) ? analog_type_word(p) : fir_type_word(p.ftype);
    return title;
}
