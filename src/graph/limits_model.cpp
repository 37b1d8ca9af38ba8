/*
 * Turns the limits of a graph record into dialog texts and puts the edited texts back.
 * fill_limits_form writes the current and default values as strings, and apply_limits_form finds
 * edits by comparing the returned strings with those, so it must get the same form the dialog was
 * filled from. Planes use fixed rows for their two axes, while other graphs hand out the rows by
 * curve style. Both directions reach the freeze flag and tables of the graph's kind through
 * frozen_limits_of, which are shared beyond the single record.
 */
#include "graph/limits_model.h"

#include <algorithm>

#include "design/axis_scaling.h"
#include "design/options_file.h"
#include "graph/plot_text.h"
#include "numeric/number_text.h"

namespace {

// default_value_text cuts this prefix off by length alone, so every default label has to be built
// with it.
const std::string default_prefix = "Default = ";

bool is_plane(const data& d)
{
    return d.type == data::s_plane || d.type == data::z_plane;
}

// Fills one row of the dialog with an axis's user limits and automatic defaults.
void fill_row(limits_row& row, const data& d, int axis, const std::string& label,
              std::string (*text)(const data&, double))
{
    row.shown = true;
    row.label = label;
    // The axis is kept in the row so that apply_limits_form can find the curve again without
    // repeating the choice of rows.
    row.axis = axis;
    row.min_text = text(d, d.yminuser[axis]);
    row.max_text = text(d, d.ymaxuser[axis]);
    row.min_default = default_prefix + text(d, d.yminauto[axis]);
    row.max_default = default_prefix + text(d, d.ymaxauto[axis]);
}

std::string plain_text(const data&, double v)
{
    // Four digits are shown, so 1.23456 appears as 1.235. The full value survives as long as the
    // text is not edited.
    return c_number("%.4g", v);
}

std::string polar_text(const data& d, double v)
{
    return format_value(v, 4, true, d.param.lhz ? "Hz" : "r/s");
}

std::string prefixed_text(const data&, double v)
{
    return format_value(v, 4, false, "");
}

int division_value(const std::string& text)
{
    // Entries of 0 and 500 become 1 and 100.
    return std::clamp(options_int_value(text), 1, max_user_divisions);
}

// An edited pair of texts: the smaller value becomes the minimum, the larger the maximum, each
// in force when it differs from the value of its default text.
void apply_pair(data& d, const limits_row& row, const std::string& min_text, const std::string& max_text,
                std::initializer_list<int> axes)
{
    // The order of the two edits does not matter: 5 as minimum and -3 as maximum give -3 to 5.
    const double a = static_cast<double>(parse_value(min_text));
    const double b = static_cast<double>(parse_value(max_text));
    const double lo = std::min(a, b), hi = std::max(a, b);
    // The defaults are read back from their rounded labels, not from the record. A default of
    // 1.23456 shows as 1.235, and typing 1.235 then compares equal and releases the limit.
    const double lo_default = static_cast<double>(parse_value(default_value_text(row.min_default)));
    const double hi_default = static_cast<double>(parse_value(default_value_text(row.max_default)));
    for (int axis : axes) {
        // The user values are stored even when the flag below is cleared, so the dialog shows them
        // again next time.
        d.yminuser[axis] = lo;
        d.ymaxuser[axis] = hi;
        d.yminset[axis] = lo != lo_default;
        d.ymaxset[axis] = hi != hi_default;
    }
}

}  // namespace

std::string default_value_text(const std::string& label)
{
    // A label no longer than the prefix, such as that of a hidden row, gives an empty text.
    return label.size() > default_prefix.size() ? label.substr(default_prefix.size()) : std::string();
}

limits_form fill_limits_form(const data& d)
{
    limits_form form;
    frozen_limits frozen{};
    // The flag pointer is read only when the kind has frozen tables.
    form.freeze = frozen_limits_of(d.type, frozen) && *frozen.flag != 0;
    if (is_plane(d)) {
        form.plane = true;
        form.square = d.lsquare != 0;
        const bool polar = d.lpolar != 0;
        auto text = polar ? &polar_text : &plain_text;
        if (!polar && !form.square) {
            form.divs_x_shown = true;
            form.divs_x_label = "No. of Real Divs";
            form.divs_label = "No. of Imag Divs";
            form.divs_x_text = c_int("%d", d.ndivuserx);
            form.divs_x_default = default_prefix + c_int("%d", d.ndivautox);
        }
        fill_row(form.rows[1], d, 0, polar ? "Vertical" : d.ytitle[0], text);
        // A square plane has no horizontal row, as its vertical limits serve both directions.
        if (!form.square) fill_row(form.rows[0], d, data::x_axis, polar ? "Horizontal" : "Real", text);
    } else {
        int right = 0;
        for (int k = 0; k < data::axes; ++k) {
            auto text = d.lunits[k] ? &prefixed_text : &plain_text;
            // Only the first curve of style 1 gets the top row, and the first two of style 2 get
            // the others. Styles 1, 2, 1, 2, 2 show curves 0, 1 and 3.
            if (d.cstyle[k] == 1 && !form.rows[0].shown) fill_row(form.rows[0], d, k, d.ytitle[k], text);
            else if (d.cstyle[k] == 2 && right < 2) fill_row(form.rows[1 + right++], d, k, d.ytitle[k], text);
        }
    }
    form.divs_text = c_int("%d", d.ndivuser);
    form.divs_default = default_prefix + c_int("%d", d.ndivauto);
    return form;
}

limits_entries unedited_entries(const limits_form& form)
{
    limits_entries e;
    for (int i = 0; i < 3; ++i) {
        e.min[i] = form.rows[i].min_text;
        e.max[i] = form.rows[i].max_text;
    }
    e.divs = form.divs_text;
    e.divs_x = form.divs_x_text;
    e.freeze = form.freeze;
    return e;
}

void apply_limits_form(data& d, const limits_form& form, const limits_entries& e)
{
    auto edited = [&](int i) {
        // Texts are compared, not numbers, so rounding in the display never counts as an edit, and
        // a hidden row is never applied.
        return form.rows[i].shown && (e.min[i] != form.rows[i].min_text || e.max[i] != form.rows[i].max_text);
    };
    if (form.plane) {
        if (edited(1)) {
            // Axes 0 and 1 are the two mark sets of a plane and share one vertical scale, so both
            // take the same limits.
            apply_pair(d, form.rows[1], e.min[1], e.max[1], {0, 1});
            if (form.square) {
                d.yminset[data::x_axis] = d.yminset[0];
                d.ymaxset[data::x_axis] = d.ymaxset[0];
            }
        }
        if (edited(0)) apply_pair(d, form.rows[0], e.min[0], e.max[0], {data::x_axis});
        if (form.divs_x_shown && e.divs_x != form.divs_x_text) {
            d.ndivuserx = division_value(e.divs_x);
            d.divsetx = d.ndivuserx != d.ndivautox;
        }
    } else {
        for (int i = 0; i < 3; ++i)
            if (edited(i)) apply_pair(d, form.rows[i], e.min[i], e.max[i], {form.rows[i].axis});
    }
    if (e.divs != form.divs_text) {
        d.ndivuser = division_value(e.divs);
        d.divset = d.ndivuser != d.ndivauto;
    }

    frozen_limits frozen{};
    // This part comes last so that the tables receive the limits just applied. Unfreezing clears
    // only the flag and leaves the stored limits as they were.
    if (!frozen_limits_of(d.type, frozen)) return;
    *frozen.flag = e.freeze ? 1 : 0;
    if (!e.freeze) return;
    std::copy(d.yminuser, d.yminuser + data::axes, frozen.min);
    std::copy(d.ymaxuser, d.ymaxuser + data::axes, frozen.max);
    *frozen.div = d.ndivuser;
    // Not every kind has a second division count to freeze.
    if (frozen.divx != nullptr) *frozen.divx = d.ndivuserx;
}
