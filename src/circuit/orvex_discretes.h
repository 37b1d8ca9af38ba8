#pragma once
// Host-export settings of one filter: which graphs and measurements the `Orvex` host gets, the
// schematic's name, simulation and layout switches, the EM-extraction choice and the EM box and
// cell geometry. Every circuit, line design and active circuit carries one and copies it with
// itself; the design file does not store it. Fields named after a control of the export page or
// of the Sonnet options hold that control's state at the last export.
//
// Other names of the same fields: `leg_selected`, `graphs` and `single_ended` are `leg_graphs`;
// `create_schematic` is `new_schematic`; `has_medium` is `physical_layout`; `em_extraction` is
// `TavikEManalysis`; `use_vtg` and `use_itg` are `vtg_transfer` and `itg_transfer`.
//
// `schematic_name` stays a fixed 200-byte field so the record remains trivially copyable and is
// copied whole between legs; the export page cuts a longer name to 199 bytes at a UTF-8
// character boundary, and every text built from it is a std::string.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

struct orvex_discretes {
    std::int32_t medium_kind = 0;   // substrate medium kind of a distributed export, 0..6
    std::uint8_t Taviknofreq = 0;   // "Do Not Export Frequency Limits"
    std::uint8_t Tavikgmsub = 0;    // "Use GMSUB Multiconductors"
    std::uint8_t leg_graphs = 0;    // this leg gets graphs and measurements (leg_selected)
    std::uint8_t TavikS11 = 0;
    std::uint8_t TavikS21 = 0;
    std::uint8_t TavikS12 = 0;
    std::uint8_t TavikS22 = 0;
    std::uint8_t TavikZin = 0;
    std::uint8_t TavikZout = 0;
    std::uint8_t TavikYin = 0;
    std::uint8_t TavikYout = 0;
    std::uint8_t Tavikgroup = 0;
    std::uint8_t Tavikvsg = 0;
    std::uint8_t Tavikdb = 1;       // magnitudes in dB
    std::uint8_t vtg_transfer = 0;
    std::uint8_t itg_transfer = 0;  // takes precedence over vtg_transfer
    std::uint8_t Tavikrect = 1;     // the four graph kinds to create
    std::uint8_t Taviksmith = 1;
    std::uint8_t Tavikpolar = 1;
    std::uint8_t Taviktabular = 1;
    std::uint8_t TavikSMS11 = 0;
    std::uint8_t TavikSMS21 = 0;
    std::uint8_t TavikSMS12 = 0;
    std::uint8_t TavikSMS22 = 0;
    std::uint8_t TavikPLS11 = 0;
    std::uint8_t TavikPLS21 = 0;
    std::uint8_t TavikPLS12 = 0;
    std::uint8_t TavikPLS22 = 0;
    std::uint8_t TavikPLvsg = 0;
    std::uint8_t TavikTBS11 = 0;
    std::uint8_t TavikTBS21 = 0;
    std::uint8_t TavikTBS12 = 0;
    std::uint8_t TavikTBS22 = 0;
    std::uint8_t TavikTBgroup = 0;
    std::uint8_t TavikTBvsg = 0;
    std::uint8_t TavikZinang = 0;
    std::uint8_t TavikZoutang = 0;
    std::uint8_t Tavikoptgoals = 0;  // "Include Optimization Goals"
    std::uint8_t Taviksym = 0;       // "Simulate After Export"
    std::uint8_t spare_flag = 0;
    std::uint8_t new_schematic = 0;  // create the named schematic (create_schematic)
    std::uint8_t TavikXcomp = 0;     // "Use EM Based Components"
    std::uint8_t physical_layout = 0;  // physical medium: vias and pieces for grounds (has_medium)
    std::uint8_t TavikAdvanced = 0;    // "Advanced Topology": multiconductors implement the stubs
    std::uint8_t Taviklayout = 0;    // "Show Layout"
    // The three Sonnet port flags the export page clears: spare_flag2 (cleared before a
    // distributed export) and the co-calibrated pair.
    std::uint8_t spare_flag2 = 0;
    std::uint8_t cocal_ports = 0;
    std::uint8_t cocal_ports_b = 0;
    std::uint8_t cocal_small_cell = 0;
    std::uint8_t cocal_custom_box = 0;
    std::uint8_t SonBoxSiz = 0;      // "Set Box Size:"
    std::uint8_t spare_cocal = 0;
    std::uint8_t spare_flag3 = 0;
    std::uint8_t SonBufSiz = 0;      // "Set Box Buffer:"
    std::uint8_t SonCellNum = 0;     // "Set Num. Cells:"
    std::uint8_t SonCellSiz = 0;     // "Set Cell Size:"
    std::uint8_t SonSym = 1;         // "Set Symmetry When Applicable"
    std::uint8_t SonSnap = 0;        // "Snap to Grid"
    std::uint8_t SonDiag = 0;        // "Diagonal Fill"
    std::uint8_t SonTun = 0;         // "Include Co-Calibrated Ports"
    std::int32_t Tavikcmplx = 2;     // 0 Real, 1 Imaginary, 2 Magnitude, 3 Angle
    std::int32_t TavikYZcmplx = 2;
    std::int32_t TavikEManalysis = 0;  // EM extraction choice (em_extraction)
    std::int32_t TavikEMpoints = 50;
    std::int32_t spare_int = 0;
    std::int32_t SonXcellNum = 256;
    std::int32_t SonYcellNum = 256;
    std::int32_t shape_options = 0;
    double SonXboxSiz = 0.1;         // metres
    double SonYboxSiz = 0.1;
    double SonXbufSiz = 7.0;         // substrate ratios
    double SonYbufSiz = 7.0;
    double SonXcellSiz = 0.0001;     // metres
    double SonYcellSiz = 0.0001;
    std::int8_t graph_kind = 4;      // graph kind being written; 4 outside an export
    char schematic_name[200] = {};   // empty stands for "Pellarin Filter"

    friend bool operator==(const orvex_discretes&, const orvex_discretes&) = default;
};

static_assert(std::is_trivially_copyable_v<orvex_discretes>);

// Stores a schematic name: at most 199 bytes, cut before a UTF-8 character that would not fit
// whole, the rest of the field cleared.
inline void set_schematic_name(orvex_discretes& o, std::string_view name) {
    std::size_t n = name.size() < sizeof o.schematic_name - 1 ? name.size() : sizeof o.schematic_name - 1;
    if (n < name.size())
        while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    std::memset(o.schematic_name, 0, sizeof o.schematic_name);
    std::memcpy(o.schematic_name, name.data(), n);
}

// The schematic name as text; an empty name stands for "Pellarin Filter".
inline std::string schematic_name_text(const orvex_discretes& o) {
    const std::string name(o.schematic_name, strnlen(o.schematic_name, sizeof o.schematic_name));
    return name.empty() ? std::string("Pellarin Filter") : name;
}
