#pragma once
// Small makers of the controls of the design-entry and settings dialogs: each creates the control
// owned by the form, places it in its parent and gives it its name, caption or hint and bounds.
#include <initializer_list>

#include "platform/controls.h"

namespace calvera::ui::dialog {

// A new control of kind T owned by the form (or frame), named and placed in its parent.
template <class T>
T* owned(TComponent* owner, TWinControl* parent, const char* name) {
    auto* c = new T(owner);
    c->SetName(name);
    c->SetParent(parent);
    return c;
}

// The same with its caption and hint (each set only when given) and its bounds.
template <class T>
T* placed(TComponent* owner, TWinControl* parent, const char* name, const char* caption, const char* hint, int left,
          int top, int width, int height) {
    auto* c = owned<T>(owner, parent, name);
    if (*caption) c->SetCaption(caption);
    if (*hint) c->SetHint(hint);
    c->SetBounds(left, top, width, height);
    return c;
}

inline TLabel* label(TForm* owner, TWinControl* parent, const char* name, const char* caption, int left, int top) {
    auto* l = owned<TLabel>(owner, parent, name);
    l->SetCaption(caption);
    l->SetLeft(left);
    l->SetTop(top);
    return l;
}

inline TButton* button(TForm* owner, TWinControl* parent, const char* name, const char* caption, const char* hint,
                       int left, int top, int width) {
    auto* b = owned<TButton>(owner, parent, name);
    b->SetCaption(caption);
    b->SetHint(hint);
    b->SetBounds(left, top, width, 25);
    return b;
}

inline TCheckBox* check(TForm* owner, TWinControl* parent, const char* name, const char* caption, const char* hint,
                        int left, int top, int width) {
    auto* c = owned<TCheckBox>(owner, parent, name);
    c->SetCaption(caption);
    c->SetHint(hint);
    c->SetBounds(left, top, width, 17);
    return c;
}

inline TEdit* edit(TForm* owner, TWinControl* parent, const char* name, const char* hint, int left, int top,
                   int width) {
    auto* e = owned<TEdit>(owner, parent, name);
    e->SetHint(hint);
    e->SetText("");
    e->SetBounds(left, top, width, 21);
    return e;
}

inline TRadioGroup* radio(TForm* owner, TWinControl* parent, const char* name, const char* caption, const char* hint,
                          std::initializer_list<const char*> items, int columns, int left, int top, int width,
                          int height) {
    auto* g = owned<TRadioGroup>(owner, parent, name);
    g->SetCaption(caption);
    g->SetHint(hint);
    g->SetColumns(columns);
    for (const char* item : items) g->Items()->Add(item);
    g->SetItemIndex(0);
    g->SetBounds(left, top, width, height);
    return g;
}

inline TGroupBox* box(TForm* owner, TWinControl* parent, const char* name, const char* caption, int left, int top,
                      int width, int height) {
    auto* b = owned<TGroupBox>(owner, parent, name);
    b->SetCaption(caption);
    b->SetBounds(left, top, width, height);
    return b;
}

}  // namespace calvera::ui::dialog
