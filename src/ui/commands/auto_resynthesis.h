#pragma once
// The automatic re-synthesis of the open result windows (TMain::AutoResynthLumped, …Line,
// …Active, …SwitchedCap and their …FromEdit variants, auto_resynthesis.cpp) and what it shares
// with the other edits that give an edit its focus back after a notice.

class TMain;
class TEdit;

// The edit gets the focus back (the "Freq Scale" group first when the main window is the active
// form) with its caret at the end, then at `caret`; a hidden or disabled edit only gets its caret
// back (graph_range.cpp).
void give_focus_back(TMain& m, TEdit* edit, int caret);
