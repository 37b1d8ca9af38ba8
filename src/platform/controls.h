// Everything of the control model in one include: components, controls and forms.
#pragma once

#include "platform/controls_base.h"
#include "platform/controls_dialogs.h"
#include "platform/controls_extra.h"
#include "platform/controls_grids.h"
#include "platform/controls_std.h"
#include "platform/forms.h"
