// The keyboard layouts the desktop offers, and switching between them.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace inputmethod {

struct Layout {
    QString id;   // the platform's name of the layout
    QString text; // what a menu shows for it
};

// The layouts, in the desktop's order; at least the current one.
std::vector<Layout> layouts();
// Makes layout `id` the one keys are typed with. False when the platform cannot switch to it.
bool activate(const QString& id);

// Tests: the layouts and switches of a scripted desktop; empty functions restore the real one.
void setSource(std::function<std::vector<Layout>()> list, std::function<bool(const QString&)> activate);

} // namespace inputmethod
