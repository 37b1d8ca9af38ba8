#pragma once
// Small makers of the controls of the specification dialogs: each creates the control owned by
// the form, places it in its parent and gives it its name, caption or hint and bounds.
#include <initializer_list>

#include "platform/controls.h"

namespace calvera::ui::dialog {

inline TLabel* label(TForm* owner, TWinControl* parent, const char* name, const char* caption, int left, int top) {
    auto* l = new TLabel(owner);
    l->SetName(name);
    l->SetParent(parent);
    l->SetCaption(caption);
    l->SetLeft(left);
    l->SetTop(top);
    return l;
}

inline TButton* button(TForm* owner, TWinControl* parent, const char* name, const char* caption, const char* hint,
                       int left, int top, int width) {
    auto* b = new TButton(owner);
    b->SetName(name);
    b->SetParent(parent);
    b->SetCaption(caption);
    b->SetHint(hint);
    b->SetBounds(left, top, width, 25);
    return b;
}

inline TCheckBox* check(TForm* owner, TWinControl* parent, const char* name, const char* caption, const char* hint,
                        int left, int top, int width) {
    auto* c = new TCheckBox(owner);
    c->SetName(name);
    c->SetParent(parent);
    c->SetCaption(caption);
    c->SetHint(hint);
    c->SetBounds(left, top, width, 17);
    return c;
}

inline TEdit* edit(TForm* owner, TWinControl* parent, const char* name, const char* hint, int left, int top,
                   int width) {
    auto* e = new TEdit(owner);
    e->SetName(name);
    e->SetParent(parent);
    e->SetHint(hint);
    e->SetText("");
    e->SetBounds(left, top, width, 21);
    return e;
}

inline TRadioGroup* radio(TForm* owner, TWinControl* parent, const char* name, const char* caption, const char* hint,
                          std::initializer_list<const char*> items, int columns, int left, int top, int width,
                          int height) {
    auto* g = new TRadioGroup(owner);
    g->SetName(name);
    g->SetParent(parent);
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
    auto* b = new TGroupBox(owner);
    b->SetName(name);
    b->SetParent(parent);
    b->SetCaption(caption);
    b->SetBounds(left, top, width, height);
    return b;
}

}  // namespace calvera::ui::dialog
