#pragma once
// The automatic re-synthesis of open line windows: after a change of the design, while
// automatic updates are on and the implementation is distributed, the distributed "Synthesize
// Filter" runs again for the line windows on screen (display_hooks.resynth_line). Every call
// marks the line results stale first, also when nothing runs.
void install_line_command();
void remove_line_command();
