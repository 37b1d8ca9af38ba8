/*
 * Creates stand-alone controls with known starting values under one private form and registers
 * them for the synthesis to read. The constructor fills the links and then installs them, so a
 * test can change a control through links before running the synthesis. The destructor installs an
 * empty set. The installed links are shared state, so two fixtures should not be alive at once.
 */
#pragma once
// Controls of the main window's active and switched-capacitor pages, built with the control
// model and installed as the active synthesis' links for one test.

#include <memory>
#include <string>

#include "active/active_synthesis_controls.h"
#include "platform/controls_std.h"
#include "platform/forms.h"

struct active_controls_fixture {
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    active_synthesis_controls links;

    active_controls_fixture()
    {
        // The list holds the addresses of the link pointers, so the loop sets the links themselves
        // and not copies.
        for (TCheckBox** b : {&links.Afingain, &links.Tcaps, &links.TopCaps, &links.LeapOpt, &links.LeapMinOp,
                              &links.LeapAlt, &links.Acompyes, &links.HiLoStages, &links.Anofirst, &links.Anosecond,
                              &links.BTalt, &links.NTeven, &links.PosPart, &links.Sfingain, &links.Lanalog,
                              &links.SHiLoStages, &links.Snofirst, &links.MinCap})
            *b = box(false);
        for (TEdit** e : {&links.Acomp, &links.Again, &links.Arcon, &links.Sgain, &links.Sccon}) *e = edit("1");
        // Replaces the "1" that the loop above has just written, so it must come after it.
        links.Arcon->SetText("10k");
        links.Sccon->SetText("1p");
        links.FDNRhilo = group({"Low Pass", "High Pass"});
        links.ActType = group({"Thomas 1", "Thomas 2", "Akerberg-Mossberg", "Sallen & Key", "MFB", "Leap Frog",
                               "Parallel", "GIC", "GIC Ladder"});
        links.SwDigital = group({"Bilinear", "Matched Z", "Imp Invar", "Step Invar", "Imp Mod", "Step Mod"});
        links.SwitchType = group({"Cascade", "Parallel"});
        install_active_synthesis_controls(links);
    }
    // The body runs before the members are destroyed, so the links are cleared while the form and
    // its controls still exist.
    ~active_controls_fixture() { install_active_synthesis_controls(active_synthesis_controls{}); }

    TCheckBox* box(bool checked)
    {
        auto* b = new TCheckBox(form.get());
        b->SetParent(form.get());
        b->SetChecked(checked);
        return b;
    }
    TEdit* edit(const std::string& text)
    {
        auto* e = new TEdit(form.get());
        e->SetParent(form.get());
        e->SetText(text);
        return e;
    }
    TRadioGroup* group(std::initializer_list<const char*> items)
    {
        auto* g = new TRadioGroup(form.get());
        g->SetParent(form.get());
        for (const char* i : items) g->Items()->Add(i);
        g->SetItemIndex(0);
        return g;
    }
};
