#pragma once
// The specification block from the main window (fill_param_from_main): the design globals and
// the window's controls copied into a `param` block's named fields.
struct param;
class TMain;

// Fills the block from the window: the fields a caller keeps (sigdig, qtype, zoom, diglim, the
// digital transformation bytes, prewarp, range, ranged, rmid, equw1, equw2 and the diplexer leg
// marks of the diplexer classes) survive; every other field is reset and filled.
void fill_param_from_window(const TMain& m, param& p);
// The same through the program's main window; nothing happens without one. Installed as the
// computations' fill_param_from_main hook.
void fill_param_from_main_window(param& p);
// Whether the class comes from the user's class selection (otherwise it is told from G(s)).
bool class_from_selection(const TMain& m);
// The default part losses (`qind`, `qcap`, `rsind`, `rscap`, `rpind`, `rpcap`, `Xind`, `Xcap`)
// from the window's parasitics edits ("Def Ind Q", "Def Cap Q", ...). The synthesis and the page
// refresh read them, so a typed Q reaches the next ladder.
void read_part_losses_from_window(const TMain& m);
