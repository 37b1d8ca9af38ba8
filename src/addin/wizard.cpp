/*
 * Carries one launch request from its arguments to an exit status. run_wizard checks the instance
 * id and then the optional host version; launch locates calvera, registers it if it was found
 * without a registration, and starts it unless it already runs. Registry, launcher, process list
 * and output come in through wizard_environment, so no state is held between calls. The rest is
 * the not-found dialog, its plain-text counterpart and the test for whether a dialog can be seen.
 */
#include "addin/wizard.h"

#include "addin/program_lookup.h"
#include "host/guid.h"
#include "platform/controls_std.h"
#include "platform/paths.h"

#include <charconv>
#include <exception>
#include <memory>
#include <optional>
#include <ostream>

namespace calvera::addin {
namespace {

// Dialog base units of "MS Sans Serif" 8 pt at 96 dpi.
constexpr int base_unit_x = 6;
constexpr int base_unit_y = 13;

// a * b / c rounded half away from zero, for non-negative a.
int scaled(int a, int b, int c) { return (a * b + c / 2) / c; }

// One non-negative 16-bit number made of decimal digits only.
std::optional<unsigned> version_number(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes no sign or leading space for an unsigned value, and the end test refuses
    // trailing text, so "+5", " 5" and "5x" all fail.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 65535) return std::nullopt;
    return value;
}

struct wizard_request {
    std::string instance_id;       // braced, upper case
    std::optional<double> version;  // only when --host-version was given
};

// The request, or nothing when the arguments do not name exactly one valid instance id.
std::optional<wizard_request> read_arguments(const std::vector<std::string>& arguments) {
    constexpr std::string_view version_option = "--host-version";
    wizard_request request;
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // The increment consumes the value, so it is not collected as an id. An unreadable version
        // becomes 0.0, which run_wizard refuses as too old; if the option is repeated, the last
        // one counts.
        if (a == version_option) {
            // A missing value reads as an unreadable version.
            request.version = i + 1 < arguments.size() ? host_version_value(arguments[++i]) : 0.0;
        } else if (a.rfind(std::string(version_option) + "=", 0) == 0) {
            request.version = host_version_value(std::string_view(a).substr(version_option.size() + 1));
        } else if (a.rfind("--", 0) == 0) {
            return std::nullopt;  // no other option exists
        } else {
            ids.push_back(a);
        }
    }
    // Ids are counted, not compared: the same id given twice is refused too.
    if (ids.size() != 1) return std::nullopt;
    const auto id = parse_guid(ids.front());
    if (!id) return std::nullopt;
    request.instance_id = format_guid(*id);
    return request;
}

void report_not_found(const wizard_environment& env, const std::string& looked_for) {
    if (env.report_not_found) {
        env.report_not_found(looked_for);
    } else {
        write_not_found(env.messages, looked_for);
    }
}

// The registered calvera or, when no registration leads to a program, the first one found
// beside calveralink or on PATH; `looked_for` gains every place tried, one a line.
program_location find_calvera(const wizard_environment& env, std::string& looked_for, bool& unregistered) {
    const std::string word = registered_calvera(env.registry);
    program_location where = locate_program(word, env.path_variable, env.current_folder);
    // Stays true even when a candidate below is found; launch uses it to decide whether to
    // register that program.
    unregistered = where.program.empty();
    // looked_for is still empty on this path, which launch relies on when the start fails.
    if (!unregistered) return where;
    looked_for = "Looked for calvera:\n";
    looked_for += word.empty() ? "- the program registered for .ftr1 and .ftr files: none is registered\n"
                               : "- the program registered for .ftr1 and .ftr files: \"" + word + "\", not found\n";
    for (const std::string& candidate : unregistered_candidates(env.own_folder)) {
        where = locate_program(candidate, env.path_variable, env.current_folder);
        looked_for += candidate.find('/') == std::string::npos ? "- " + candidate + " on PATH (" + env.path_variable + ")\n"
                                                               : "- " + candidate + "\n";
        if (!where.program.empty()) return where;
    }
    return where;
}

int launch(const wizard_request& request, const wizard_environment& env) {
    std::string looked_for;
    bool unregistered = false;
    const program_location where = find_calvera(env, looked_for, unregistered);
    if (where.program.empty()) {
        report_not_found(env, looked_for);
        return exit_not_found;
    }
    // Registration comes before the running test, so a calvera that already runs is registered as
    // well. A failure is only reported and does not stop the launch.
    if (unregistered && env.register_program) {
        const std::string why = env.register_program(where.canonical);
        if (why.empty()) {
            env.messages << "calveralink: registered " << where.canonical << " for the design files.\n";
        } else {
            env.messages << "calveralink: " << where.canonical << " is not registered: " << why << "\n";
        }
    }
    // The process list holds link targets, so the link-free path is compared; where.program may
    // itself be a link and would then not match.
    if (is_program_running(env.processes, where.canonical)) {
        env.messages << "calveralink: calvera already runs (" << where.canonical << "); nothing was started.\n";
        return exit_started;
    }
    if (!env.launcher.start({{where.program, "-CLSID", request.instance_id}, where.working_folder})) {
        // An empty looked_for means the registered program was found but did not start, so its
        // path is reported in place of a search list.
        report_not_found(env, looked_for.empty() ? "Could not start " + where.program + "\n" : looked_for);
        return exit_not_found;
    }
    return exit_started;
}

}  // namespace

double host_version_value(std::string_view text) {
    const auto dot = text.find('.');
    const auto major = version_number(text.substr(0, dot));
    // No dot means minor 0, so "5" reads 5.0; "5." has an empty minor part and yields 0.0.
    const auto minor = dot == std::string_view::npos ? std::optional<unsigned>(0) : version_number(text.substr(dot + 1));
    if (!major || !minor) return 0.0;
    // Multiplying by 0.1 until the value is at most 1 moves the minor digits behind the point: for
    // "5.25", 25 becomes 2.5, then 0.25, giving 5.25. A minor of exactly 1 is not scaled and adds
    // a whole 1.
    double scaled_minor = *minor;
    while (scaled_minor > 1.0) scaled_minor *= 0.1;
    return *major + scaled_minor;
}

bool display_available(const char* qpa_platform, const char* display, const char* wayland_display) {
    const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
    // A chosen platform settles the answer without a look at the display variables: "xcb" gives
    // true even when both are unset, and "offscreen:x" gives false.
    if (set(qpa_platform)) {
        const std::string_view chosen(qpa_platform);
        const std::string_view name = chosen.substr(0, chosen.find(':'));  // options follow a ':'
        return name != "offscreen" && name != "minimal";
    }
    return set(display) || set(wayland_display);
}

// Rounded to the nearest pixel: the box's width of 317 units gives (1902 + 2) / 4 = 476 pixels,
// and its height of 193 gives (2509 + 4) / 8 = 314.
int dialog_units_to_pixels_x(int units) { return scaled(units, base_unit_x, 4); }
int dialog_units_to_pixels_y(int units) { return scaled(units, base_unit_y, 8); }

TNotFoundBox::TNotFoundBox(TComponent* owner) : TForm(owner) {
    SetName("NotFoundBox");
    SetCaption("Orvex Pellarin Filter Wizard");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    Font()->SetName("MS Sans Serif");
    Font()->SetSize(8);
    SetClientWidth(dialog_units_to_pixels_x(317));
    SetClientHeight(dialog_units_to_pixels_y(193));
    // Lets the form see keys before the focused button does; FormKeyDown needs this to catch
    // Escape.
    SetKeyPreview(true);

    const auto place = [](TControl* c, int x, int y, int w, int h) {
        c->SetBounds(dialog_units_to_pixels_x(x), dialog_units_to_pixels_y(y), dialog_units_to_pixels_x(w),
                     dialog_units_to_pixels_y(h));
    };

    Execute = new TButton(this);
    Execute->SetName("Execute");
    Execute->SetParent(this);
    Execute->SetCaption("Execute");
    place(Execute, 260, 4, 50, 14);
    Execute->SetVisible(false);

    CloseButton = new TButton(this);
    CloseButton->SetName("CloseButton");
    CloseButton->SetParent(this);
    CloseButton->SetCaption("Close");
    place(CloseButton, 133, 116, 50, 14);

    Message = new TLabel(this);
    Message->SetName("Message");
    Message->SetParent(this);
    Message->SetAutoSize(false);
    Message->SetCaption(std::string(not_found_line1) + "\n" + not_found_line2);
    place(Message, 77, 73, 162, 24);

    // Where calveralink looked, below the button; empty for the bare box.
    Searched = new TLabel(this);
    Searched->SetName("Searched");
    Searched->SetParent(this);
    Searched->SetAutoSize(false);
    Searched->SetCaption("");
    place(Searched, 8, 136, 301, 52);

    Execute->OnClick = bind_event(this, &TNotFoundBox::ExecuteClick);
    CloseButton->OnClick = bind_event(this, &TNotFoundBox::CloseClick);
    OnKeyDown = bind_event(this, &TNotFoundBox::FormKeyDown);
    SetActiveControl(CloseButton);
}

void TNotFoundBox::CloseClick(TObject* /*Sender*/) { SetModalResult(mrCancel); }

// The hidden "Execute" button's command does nothing.
void TNotFoundBox::ExecuteClick(TObject* /*Sender*/) {}

void TNotFoundBox::FormKeyDown(TObject* /*Sender*/, std::uint16_t& Key, TShiftState /*Shift*/) {
    if (Key == VK_ESCAPE) {
        // Zeroing the key marks it as handled, so the focused control does not process it as well.
        Key = 0;
        SetModalResult(mrCancel);
    }
}

void show_not_found_box(const std::string& looked_for) {
    // The box has no owner, so the unique_ptr alone destroys it, also when ShowModal throws.
    std::unique_ptr<TNotFoundBox> box(CreateForm<TNotFoundBox>(nullptr));
    std::string text = looked_for;
    // The search list ends each place with a line break; the last one would add an empty line to
    // the label.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    box->Searched->SetCaption(text);
    box->ShowModal();
}

void write_not_found(std::ostream& out, const std::string& looked_for) {
    out << not_found_line1 << '\n' << not_found_line2 << '\n' << looked_for;
}

std::vector<std::string> unregistered_candidates(std::string_view own_folder) {
    std::vector<std::string> candidates;
    if (!own_folder.empty()) {
        candidates.push_back(platform::join(own_folder, "calvera"));
        const std::string parent = platform::text_before_last_separator(own_folder);
        // Without a '/', rfind gives npos and adding 1 wraps to 0, so the whole text is compared.
        // From "/b/src/addin" the candidate is "/b/src/app/calvera".
        if (own_folder.substr(own_folder.rfind('/') + 1) == "addin" && !parent.empty()) {
            candidates.push_back(platform::join(parent, "app/calvera"));
        }
    }
    // Being without a '/', this name makes locate_program search PATH; it comes last so that a
    // copy beside calveralink wins.
    candidates.push_back("calvera");
    return candidates;
}

int run_wizard(const std::vector<std::string>& arguments, const wizard_environment& env) {
    // Exceptions end here as a message and exit_error, so a throwing registry, launcher or
    // callback still yields an exit status.
    try {
        const auto request = read_arguments(arguments);
        if (!request) {
            env.messages << invalid_object_model_text << '\n' << usage_text << '\n';
            return exit_invalid_host;
        }
        // The id has been checked by now, so a bad id together with an old version returns
        // exit_invalid_host. Without the option no version test is made.
        if (request->version && *request->version < minimum_host_version) {
            env.messages << newer_host_text << '\n';
            return exit_old_host;
        }
        return launch(*request, env);
    } catch (const std::exception& e) {
        env.messages << "calveralink: " << e.what() << '\n';
    } catch (...) {
        env.messages << "calveralink: unexpected failure\n";
    }
    return exit_error;
}

}  // namespace calvera::addin
