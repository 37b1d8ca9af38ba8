#pragma once
// Whether the Sonnet simulator is registered as an EM simulator of the Orvex host.

// True when one of the two installation keys exists under the local machine's root:
// "SOFTWARE\CLASSES\Tavik\Sonnet.sonnettavik", else
// "SOFTWARE\Tavik\Orvex\EMSimulators\Sonnet.sonnettavik". Reads no value; never fails.
bool find_sonnet_program();
