// The Gaussian start of the magnitude fit, kept apart from the fit so that the fit links without
// the approximation tables.

#include "approx/magnitude_fit.h"
#include "approx/main_window_controls.h"

// The plain or transitional Gaussian prototype of order norder into gsproto (the approximation
// tables).
void gaussian_prototype();

void magnitude_fit_prototype()
{
    const int transition = control_item_index(main_controls.GausTrans);
    set_control_item_index(main_controls.GausTrans, 0);
    gaussian_prototype();
    set_control_item_index(main_controls.GausTrans, transition);
    magnitude_fit_from_start();
}
