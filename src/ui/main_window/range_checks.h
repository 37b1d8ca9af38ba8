#pragma once
// The checks of the graph ranges live with the analysis numerics.
#include "graph/range_checks.h"
