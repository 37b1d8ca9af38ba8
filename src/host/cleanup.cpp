#include "host/cleanup.h"

#include <array>
#include <cctype>

#include "host/connection.h"
#include "host/graphs.h"

namespace calvera::host {
namespace {

// The EM extraction documents' suffixes, one for each simulator an export can name.
constexpr std::array<const char*, 5> em_suffixes{" Extract_Doc", " Corvane_Extract_Doc", " Zentrix_Extract_Doc",
                                                 " Sonnet_Extract_Doc", " Choose_Extract_Doc"};

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The rest of `host_name` after one of the stems of `name`, with the longest stem taken; nothing
// when `host_name` does not begin with `name` or `name` is empty.
bool stem_rest(std::string_view host_name, std::string_view name, std::string_view& rest) {
    if (name.empty() || host_name.substr(0, name.size()) != name) return false;
    rest = host_name.substr(name.size());
    std::size_t i = 0;
    if (!rest.empty() && rest[0] == '_' && rest.size() > 1 && is_digit(rest[1])) i = 1;
    if (i == 1 || (!rest.empty() && is_digit(rest[0]))) {
        while (i < rest.size() && is_digit(rest[i])) ++i;
    }
    rest = rest.substr(i);
    return true;
}

template <std::size_t N>
bool stem_with_suffix(std::string_view host_name, std::string_view name, const std::array<const char*, N>& suffixes) {
    std::string_view rest;
    if (!stem_rest(host_name, name, rest)) return false;
    for (const char* s : suffixes)
        if (rest == s) return true;
    return false;
}

// Walks a collection from its last item down and removes the items whose name `owned` claims.
template <class Collection, class Owned>
void remove_owned(Collection& list, Owned owned) {
    for (std::int32_t i = list.count(); i >= 1; --i) {
        const auto item = list.item(i);
        if (item && owned(item->name())) list.remove(i);
    }
}

}  // namespace

bool is_export_stem(std::string_view host_name, std::string_view name) {
    std::string_view rest;
    return stem_rest(host_name, name, rest) && rest.empty();
}

bool is_export_graph(std::string_view host_name, std::string_view name) {
    return stem_with_suffix(host_name, name, graph_suffixes);
}

bool is_export_em_document(std::string_view host_name, std::string_view name) {
    return stem_with_suffix(host_name, name, em_suffixes);
}

bool is_export_goal(std::string_view document, std::string_view name) {
    std::string_view rest;
    return stem_rest(document, name, rest) && (rest.empty() || rest == em_document_suffix);
}

bool remove_previous_export(const std::string& name) {
    const ref<project> proj = connect_orvex();
    if (!proj) return false;
    if (name.empty()) return true;  // an empty name owns nothing
    if (const ref<schematics> list = proj->schematics()) {
        list->remove(name);
        remove_owned(*list, [&](const std::string& h) { return is_export_stem(h, name); });
    }
    if (const ref<em_structures> list = proj->em_structures())
        remove_owned(*list, [&](const std::string& h) { return is_export_em_document(h, name); });
    if (const ref<data_files> list = proj->data_files()) {
        const std::string port1 = name + " Port 1 Data", port2 = name + " Port 2 Data";
        remove_owned(*list, [&](const std::string& h) { return h.rfind(port2, 0) == 0 || h.rfind(port1, 0) == 0; });
    }
    if (const ref<graphs> list = proj->graphs())
        remove_owned(*list, [&](const std::string& h) { return is_export_graph(h, name); });
    if (const ref<goals> list = proj->goals()) {
        for (std::int32_t i = list->count(); i >= 1; --i) {
            const ref<goal> g = list->item(i);
            if (g && is_export_goal(g->document(), name)) list->remove(i);
        }
    }
    return true;
}

void set_extract_document_on_elements(project& p, const std::string& schematic_name, const std::string& document) {
    const ref<graphs> list = p.graphs();
    if (!list) return;
    const std::int32_t count = list->count();
    for (std::int32_t i = 1; i <= count; ++i) {
        const ref<graph> g = list->item(i);
        if (!g || !is_export_graph(g->name(), schematic_name)) continue;
        const ref<measurements> ms = g->measurements();
        if (!ms) continue;
        const std::int32_t n = ms->count();
        for (std::int32_t j = 1; j <= n; ++j) {
            const ref<measurement> m = ms->item(j);
            if (m && !m->text().empty()) m->set_document(document);
        }
    }
}

void set_schematic_extract_document(project& p, const std::string& schematic_name) {
    const ref<goals> list = p.goals();
    if (!list) return;
    const std::string document = schematic_name + em_document_suffix;
    const std::int32_t count = list->count();
    for (std::int32_t i = 1; i <= count; ++i) {
        const ref<goal> g = list->item(i);
        if (g && is_export_stem(g->name(), schematic_name)) g->set_document(document);
    }
}

}  // namespace calvera::host
