#pragma once
// What an earlier export left in the host project, found by its name: the clean-up before
// "Overwrite to Tavik", and the pointing of a schematic's measurements and goals at its EM
// extraction document.
//
// An export named n owns the names built on its stems: n itself, n followed by digits (the
// host's renamed copies, "Pellarin Filter1") and n followed by "_" and digits. Of those stems
// it owns the schematics, the graphs named stem + one of the graph suffixes, the EM documents
// named stem + one of the EM suffixes, the port data files " Port 1 Data" / " Port 2 Data" and
// the goals whose document is a stem or a stem + " Sonnet_Extract_Doc". Another export whose
// name merely begins with n ("Pellarin Filter 2") keeps everything. An empty name owns nothing.
#include <string>
#include <string_view>

#include "host/object_model.h"

namespace calvera::host {

inline constexpr const char* em_document_suffix = " Sonnet_Extract_Doc";

// Whether `host_name` is one of the stems of `name`.
bool is_export_stem(std::string_view host_name, std::string_view name);
// Whether `host_name` is a stem of `name` followed by one of the graph suffixes.
bool is_export_graph(std::string_view host_name, std::string_view name);
// Whether `host_name` is a stem of `name` followed by one of the EM-document suffixes.
bool is_export_em_document(std::string_view host_name, std::string_view name);
// Whether a goal whose document is `document` belongs to the export `name`.
bool is_export_goal(std::string_view document, std::string_view name);

// Removes the earlier export of `name` from the host project. False when no host project
// answered (nothing changed); true when the clean-up ran.
bool remove_previous_export(const std::string& name);

// Every measurement of the schematic's graphs is taken on `document` from now on.
void set_extract_document_on_elements(project& p, const std::string& schematic_name, const std::string& document);
// Every goal of the schematic refers to its EM extraction document.
void set_schematic_extract_document(project& p, const std::string& schematic_name);

}  // namespace calvera::host
