#pragma once
// "Delay Equalize" on the continuous design: the all-pass network of "Order of Delay Equalizer"
// sections fitted to G(s) (approx/delay_equalizer.h) and cascaded into G(s) and its sectioned
// forms, so that every ideal window shows the equalised filter.
//
// Designed for low-pass and band-pass classes on the lumped and active pages. The other classes
// (the box does not show for them) and the digital and switched-capacitor pages, whose
// coefficient sets come from G(s) by transforms that do not keep a fitted delay, get a notice
// that no equaliser is designed and the plain filter; G(s) then does not claim one. The lumped
// and line commands synthesise the filter itself (they suspend the equaliser while they run): a
// lumped ladder then takes the network as all-pass sections after its elements (its zeros in
// gsallzero), the line filters are the filter alone and their windows say so. The op-amp stages
// realise G(s) with the network (the delivered check holds them to it).
//
// gs.param.equal is 1 exactly when G(s) carries the network.

#include <cstdint>
#include <optional>

#include "approx/delay_equalizer.h"
#include "numeric/param.h"
#include "platform/handler_guard.h"

// Set while a circuit command synthesises the filter without its equaliser.
inline constinit std::uint8_t delay_equalizer_suspended = 0;

// The band the design's block asks the equaliser to flatten, for the cascade g (the filter's, or
// the equalised one: the network leaves |G| as it is). False when the block asks for none or no
// band is found.
bool design_equaliser_band(const param& p, const polyml& g, delay_band& band);

// Run by the continuous driver once G(s), gsmp and gsms hold the filter: when the block of G(s)
// asks for an equaliser, fits it and cascades it in (while a lumped circuit command runs: adds
// its zeros to gsallzero instead, G(s) staying the filter's). False, with a notice saying why, when the
// request cannot be met (order below 1 or past what G(s) holds, no band, a network that does not
// flatten the delay, a network with a section so far from the band that it adds nothing over a
// lower order, a result that does not check); G(s) is then no design.
bool apply_delay_equalizer();

// Held by a circuit command for as long as it runs: G(s) is built without the equaliser (a G(s)
// that carries one is marked stale first). When the command has run, resume() puts the
// equaliser back and, for a design that asks for it, computes the equalised G(s) again for the
// ideal windows; a command left by an exception only marks that G(s) stale.
class circuit_equaliser_pause {
public:
    circuit_equaliser_pause();
    ~circuit_equaliser_pause();
    circuit_equaliser_pause(const circuit_equaliser_pause&) = delete;
    circuit_equaliser_pause& operator=(const circuit_equaliser_pause&) = delete;
    void resume();

private:
    std::uint8_t outside_;  // the suspension flag as the command found it
    std::optional<byte_guard<std::uint8_t>> suspended_;
    bool resumed_ = false;
};
