#pragma once
// A recording host for the window tests of the host export: reached as the host instance and
// known to the main window, with an analysis range the logarithmic-frequency rule accepts; all
// undone at the end. The program's exporters, read-back and clean-up reach it as they would
// reach the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/main_values.h"
#include "host/connection.h"
#include "host/recording_host.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"

struct recorded_host_session {
    calvera::host::recording_host host;
    calvera::host::scoped_host_registration registration{host.register_as(id())};
    double kept_minf = minf;
    recorded_host_session() {
        calvera::host::set_host_instance_id(id());
        Main->host_instance_known = true;
        minf = 1000;  // a logarithmic axis from 0 would refuse the export
    }
    ~recorded_host_session() {
        calvera::host::set_host_instance_id(calvera::guid{});
        Main->host_instance_known = false;
        minf = kept_minf;
    }
    recorded_host_session(const recorded_host_session&) = delete;
    recorded_host_session& operator=(const recorded_host_session&) = delete;
    static calvera::guid id() { return *calvera::parse_guid("{0A0B0C0D-1111-2222-3333-444455551151}"); }
    // The host instance can no longer be reached (a null id reaches no host), and again.
    void unplug() { calvera::host::set_host_instance_id(calvera::guid{}); }
    void plug_in() { calvera::host::set_host_instance_id(id()); }
    std::vector<std::string> schematic_names() const {
        std::vector<std::string> names;
        for (const auto& s : host.document().schematics) names.push_back(s.name);
        return names;
    }
    // The user sets the equation `name` ("C3", "W1") of the last schematic to `value`, in the
    // project's units (SI here).
    ::testing::AssertionResult tune(const std::string& name, const std::string& value) {
        calvera::host::recorded_document d = host.document();
        if (d.schematics.empty()) return ::testing::AssertionFailure() << "nothing exported";
        for (auto& e : d.schematics.back().equations)
            if (e.text.rfind(name + "=", 0) == 0) {
                e.text = name + "=" + value;
                host.load(d);
                return ::testing::AssertionSuccess();
            }
        return ::testing::AssertionFailure() << "no equation " << name << "\n" << d.text();
    }
};
