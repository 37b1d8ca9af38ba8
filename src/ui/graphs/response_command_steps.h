#pragma once
// The steps every ideal-response command of the main window begins with.
class TMain;

// Steps 1 to 3: a command outside real-time updates, or started from its button, checks the
// specification and shows its notices afresh; outside real-time updates it hides the message
// strip; false while the main window is being created.
bool response_command_start(TMain& main, const TObject* sender);
// Puts the lower band edge below the upper one.
void order_band_edges();
// The failure point of a command, kept when automatic updates report an earlier one.
int response_failure_point(int point);
