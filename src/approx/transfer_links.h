#pragma once
// What the transfer-function builder and the reflection computation reach outside their own
// files: the drivers they re-run when a result they need is stale, the custom filter's biquad
// cascade, and the state of the s-plane pole-zero window. Each driver installs itself here when
// it exists; a missing driver does nothing (the caller then finds its input still invalid and
// stops as it does after a failed run), a missing window reads as an absent window and a
// missing cascade as an empty one. Tests install their own.

struct polyml;

// The s-plane window as the computation sees it.
struct splane_window_state {
    bool exists = false;      // the window has been created
    bool visible = false;     // and is shown
    bool proto_shown = false; // "Display Prototype Poles and Zeros" ticked and visible
    bool proto_visible = false;  // that box is visible, ticked or not
};

struct transfer_links {
    void (*compute_prototype)() = nullptr;            // rebuilds gsproto, gsproto_cir and ks
    void (*compute_continuous_transfer)() = nullptr;  // rebuilds gs, gsmp and gsms
    void (*compute_discrete_transfer)() = nullptr;    // rebuilds gz, gzmp and gzms
    void (*compute_stopband_prototype)() = nullptr;   // rebuilds ks for the stop-band types
    const polyml* (*custom_biquads)() = nullptr;      // the cascade of the user's biquads
    splane_window_state (*splane_window)() = nullptr;
};

inline constinit transfer_links transfer_hooks{};

inline void run_compute_prototype()
{
    if (transfer_hooks.compute_prototype != nullptr) transfer_hooks.compute_prototype();
}

inline void run_compute_continuous_transfer()
{
    if (transfer_hooks.compute_continuous_transfer != nullptr)
        transfer_hooks.compute_continuous_transfer();
}

inline void run_compute_discrete_transfer()
{
    if (transfer_hooks.compute_discrete_transfer != nullptr)
        transfer_hooks.compute_discrete_transfer();
}

inline void run_compute_stopband_prototype()
{
    if (transfer_hooks.compute_stopband_prototype != nullptr)
        transfer_hooks.compute_stopband_prototype();
}

inline splane_window_state splane_window()
{
    return transfer_hooks.splane_window != nullptr ? transfer_hooks.splane_window()
                                                   : splane_window_state{};
}
