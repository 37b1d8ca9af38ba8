// What the layout audits of the main window and of the other forms share.
#pragma once

#include <cctype>
#include <map>
#include <sstream>
#include <string>

#include "platform/controls_std.h"
#include "platform/forms.h"

namespace layout_audit {

// A finding without its coordinates, which vary with the state.
inline std::string without_place(const std::string& finding) {
    const auto at = finding.rfind(" (");
    const bool place = at != std::string::npos && at + 2 < finding.size() &&
                       (std::isdigit(static_cast<unsigned char>(finding[at + 2])) || finding[at + 2] == '-');
    return place ? finding.substr(0, at) : finding;
}

// A user's click on the item of that text, when the group shows it.
inline bool click(TRadioGroup* group, const std::string& text) {
    const int index = group->Items()->IndexOf(text);
    if (index < 0 || !group->Showing() || !group->Enabled()) return false;
    group->ClickItem(index);
    Application()->ProcessMessages();
    return true;
}

// The findings of an audit over many states, one a line with the first state that showed it;
// empty when there were none.
inline std::string listed(const std::map<std::string, std::string>& found) {
    std::ostringstream out;
    for (const auto& [finding, state] : found) out << finding << "   [first in: " << state << "]\n";
    return out.str();
}

}  // namespace layout_audit
