#pragma once
// The picture a hidden window draws on inside a design-panel view: it lies under the view's
// controls, and its mouse events go to the view's handlers, which pass them to the window.
#include "platform/controls.h"

template <class View>
void attach_view_picture(TImage* picture, View* view, void (View::*down)(TObject*, TMouseButton, TShiftState, int, int),
                         void (View::*move)(TObject*, TShiftState, int, int),
                         void (View::*up)(TObject*, TMouseButton, TShiftState, int, int)) {
    picture->SendToBack();
    picture->OnMouseDown = [view, down](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        (view->*down)(s, b, sh, x, y);
    };
    picture->OnMouseMove = [view, move](TObject* s, TShiftState sh, int x, int y) { (view->*move)(s, sh, x, y); };
    picture->OnMouseUp = [view, up](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        (view->*up)(s, b, sh, x, y);
    };
}
