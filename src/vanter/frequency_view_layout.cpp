/*
 * Computes control rectangles as a sequence of small steps over a working map that starts as a
 * copy of the caller's places. A step reads what earlier ones left and also appends its result to
 * the output list, so the order of the statements is part of the calculation.
 */
#include "vanter/frequency_view_layout.h"

#include <algorithm>

#include "vanter/active_view.h"

namespace calvera::vanter {

namespace {

TRect rect(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

// The working state: each step reads the places the earlier steps left.
struct places_so_far {
    const frequency_view_inputs& in;
    frequency_view_layout& out;
    std::map<std::string, TRect> now;

    // An unknown name reads as an empty rectangle at 0,0 and is not added to the map, so its width
    // and height count as 0 in the sums.
    TRect operator[](const std::string& n) const {
        const auto i = now.find(n);
        return i != now.end() ? i->second : TRect{};
    }
    // Updates the map for later steps and logs the result; a control moved twice therefore has two
    // entries in the output.
    void set(const std::string& n, const TRect& r) {
        now[n] = r;
        out.places.emplace_back(n, r);
    }
    void left(const std::string& n, int l) {
        const TRect r = (*this)[n];
        set(n, rect(l, r.Top, r.Width(), r.Height()));
    }
    void top(const std::string& n, int t) {
        const TRect r = (*this)[n];
        set(n, rect(r.Left, t, r.Width(), r.Height()));
    }
    void width(const std::string& n, int w) {
        const TRect r = (*this)[n];
        set(n, rect(r.Left, r.Top, w, r.Height()));
    }
    void height(const std::string& n, int h) {
        const TRect r = (*this)[n];
        set(n, rect(r.Left, r.Top, r.Width(), h));
    }
};

}  // namespace

TRect frequency_view_layout::at(const std::string& name) const {
    // Searched from the back, because the last entry for a name is its final place.
    for (auto i = places.rbegin(); i != places.rend(); ++i)
        if (i->first == name) return i->second;
    return {};
}

frequency_view_layout lay_out_frequency_view(const frequency_view_inputs& in) {
    frequency_view_layout out;
    places_so_far p{in, out, in.now};
    const int H = in.button_height, W = in.button_width, G = in.button_gap, B = in.base_width;
    out.height = in.view_height;
    out.width = view_frame_width(in.view_width);
    const int cw = out.width, ch = out.height;  // the frame has no border: client = outer size
    for (const char* image : {"GrafPaint", "Monte"}) p.set(image, rect(0, 0, cw, ch));
    p.height("DataBox", ch - p["DataBox"].Top - 15);
    // The one and a half button heights kept free are a quarter above the buttons, the buttons,
    // and a quarter below. Example: box 545, memo top 10, buttons 24 give a memo of 499, button
    // tops at 515 and bottoms at 539.
    p.height("DataText", p["DataBox"].Height() - p["DataText"].Top - (3 * p["PrintDat"].Height()) / 2);
    p.top("PrintDat", p["DataText"].Top + p["DataText"].Height() + p["PrintDat"].Height() / 4);
    for (const char* b : {"CopyDat", "SaveDat", "Close1"}) p.top(b, p["PrintDat"].Top);
    const char* commands[] = {"print", "copy", "limits", "Text", "Save", "Exit"};
    for (const char* b : commands) p.height(b, H - 1);
    for (const char* b : commands) p.width(b, W);
    p.left("print", G);
    p.left("copy", 2 * G + W);
    p.left("limits", 2 * W + 3 * G);
    p.left("Text", 3 * W + 4 * G);
    p.left("Save", 4 * W + 5 * G);
    // Exit closes the gap when Save is hidden. With W 60 and G 5 it stands at 330, or at Save's
    // own 265.
    p.left("Exit", in.save_visible ? 5 * W + 6 * G : 4 * W + 5 * G);
    p.left("Base", p["Exit"].Left + p["Exit"].Width() + 8);
    // Right-aligns the group but starts it no earlier than 3 pixels after Base. Example: frame
    // 860, B 50, delay 60, dB 40 and Deg 40 give 860 - 240 = 620, and Deg then ends at 860.
    p.left("mag", std::max(p["Base"].Left + p["Base"].Width() + 3,
                           cw - (2 * B + p["delay"].Width() + p["dB"].Width() + p["Deg"].Width())));
    p.width("mag", B);
    p.left("phase", p["mag"].Left + p["mag"].Width());
    p.width("phase", B);
    p.left("delay", p["phase"].Left + p["phase"].Width());
    p.left("dB", p["mag"].Left + 2 * B + p["delay"].Width());
    p.left("Deg", p["mag"].Left + 2 * B + p["delay"].Width() + p["dB"].Width());
    p.left("cart", p["Deg"].Left);
    // Polar takes cart's place when cart is hidden; smith follows from polar, so this step comes
    // first.
    p.left("polar", in.cart_visible ? p["cart"].Left - p["polar"].Width() : p["cart"].Left);
    p.left("smith", p["polar"].Left - p["smith"].Width());
    const int row2 = p["Deg"].Top + p["Deg"].Height() + 1;
    for (const char* box : {"smith", "cart", "polar"}) p.top(box, row2);
    p.left("Ygrid", in.cart_visible ? p["cart"].Left : p["polar"].Left);
    p.left("Zgrid", p["Ygrid"].Left - p["Zgrid"].Width());
    for (const char* box : {"Zgrid", "Ygrid"}) p.top(box, p["Deg"].Top);
    return out;
}

}  // namespace calvera::vanter
