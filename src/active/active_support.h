#pragma once
// Helpers of the active synthesis driver and its gain distribution (internal to src/active).

#include <string>

#include "active/active_synthesis.h"
#include "numeric/poly2.h"

inline long double coef(const polysl& p, int i) { return i >= 0 && i <= p.or ? p.co[i] : 0.0L; }
inline long double leading_coef(const polysl& p) { return p.or >= 0 ? p.co[p.or] : 0.0L; }

// The section 1/1.
void make_constant_section(polys2l& s);
// Numerator and denominator both of order 0 with coefficient 1.
bool is_constant_section(const polys2l& s);

// Checked and visible; a null box reads as hidden.
bool option_on(const TCheckBox* box);
// Checked, visible or not; a null box reads as unchecked.
bool option_checked(const TCheckBox* box);
// The text of an edit ("" for a null one) and its value read with engineering suffixes.
std::string edit_text(const TEdit* edit);
long double edit_value(const TEdit* edit);
int item_index(const TRadioGroup* group);

// The page's controls by implementation code: the active page below 10, the switched-capacitor
// page from 10 on.
const TCheckBox* final_gain_box(int code);
const TEdit* gain_edit(int code);
const TEdit* constant_edit(int code);

// Room for one more stage behind stage n: sections and appended stages stay within the table.
inline bool room_for_stage(int n) { return n + 1 <= active_last_section_stage; }
