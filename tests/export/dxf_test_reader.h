#pragma once
// A small reader of the DXF entities the layout writer emits: closed polylines with their
// layer and vertices, and circles with their layer, centre and radius.

#include <sstream>
#include <string>
#include <vector>

namespace dxf_test {

struct point {
    double x, y;
};

struct polyline {
    std::string layer;
    std::vector<point> points;
};

struct circle {
    std::string layer;
    double x = 0, y = 0, r = 0;
};

struct drawing {
    std::vector<polyline> polylines;
    std::vector<circle> circles;
    bool well_formed = true;
};

inline drawing read(const std::string& text)
{
    std::vector<std::pair<int, std::string>> pairs;
    std::istringstream in(text);
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value)) pairs.emplace_back(std::stoi(code), value);
    drawing d;
    bool in_entities = false;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const auto& [c, v] = pairs[k];
        if (c == 2 && v == "ENTITIES") in_entities = true;
        if (!in_entities || c != 0) continue;
        // The group pairs of this entity, up to the next 0 group.
        std::size_t end = k + 1;
        while (end < pairs.size() && pairs[end].first != 0) ++end;
        auto field = [&](int want) -> std::string {
            for (std::size_t j = k + 1; j < end; ++j)
                if (pairs[j].first == want) return pairs[j].second;
            return {};
        };
        if (v == "POLYLINE") {
            d.polylines.push_back({field(8), {}});
            if (field(70) != "1") d.well_formed = false;
        } else if (v == "VERTEX") {
            if (d.polylines.empty()) d.well_formed = false;
            else d.polylines.back().points.push_back({std::stod(field(10)), std::stod(field(20))});
        } else if (v == "CIRCLE") {
            d.circles.push_back({field(8), std::stod(field(10)), std::stod(field(20)), std::stod(field(40))});
        }
    }
    return d;
}

}  // namespace dxf_test
