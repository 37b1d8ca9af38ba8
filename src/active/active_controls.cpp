// The installed links to the main window's options and the small readers of the synthesis.

#include "active/active_support.h"
#include "numeric/number_text.h"
#include "platform/controls_reading.h"

namespace {

active_synthesis_controls installed;

}  // namespace

active_synthesis_controls& active_controls() { return installed; }
void install_active_synthesis_controls(const active_synthesis_controls& links) { installed = links; }

void make_constant_section(polys2l& s)
{
    s.num = polysl(0);
    s.den = polysl(0);
    s.num.co[0] = 1.0L;
    s.den.co[0] = 1.0L;
}

bool is_constant_section(const polys2l& s)
{
    return s.num.or == 0 && s.den.or == 0 && s.num.co[0] == 1.0L && s.den.co[0] == 1.0L;
}

bool option_on(const TCheckBox* box) { return is_checked_and_visible(box); }
bool option_checked(const TCheckBox* box) { return box != nullptr && box->Checked(); }
std::string edit_text(const TEdit* edit) { return edit != nullptr ? edit->Text() : std::string(); }
long double edit_value(const TEdit* edit) { return parse_value(edit_text(edit)); }
int item_index(const TRadioGroup* group) { return group != nullptr ? group->ItemIndex() : -1; }

const TCheckBox* final_gain_box(int code) { return code < 10 ? installed.Afingain : installed.Sfingain; }
bool final_gain_on(int code) { return final_gain_trial != 0 || option_on(final_gain_box(code)); }
bool final_gain_checked(int code) { return final_gain_trial != 0 || option_checked(final_gain_box(code)); }
const TEdit* gain_edit(int code) { return code < 10 ? installed.Again : installed.Sgain; }
const TEdit* constant_edit(int code) { return code < 10 ? installed.Arcon : installed.Sccon; }
