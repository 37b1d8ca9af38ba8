// The notch searches of the general Sallen-Key path.

#include "active/stage_single_amp.h"

int sallen_key_low_pass_notch_search(Actcir&, int, const single_amp_section&) { return stage_failed; }
int sallen_key_high_pass_notch_search(Actcir&, int, const single_amp_section&) { return stage_failed; }
