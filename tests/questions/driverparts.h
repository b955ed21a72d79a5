// What the driver's player and its checks share: where each simulated panel's items start, the components'
// instances, and how points and input phases are named in the faults.
#pragma once

#include "samplecourse/playtable.h"

#include <QPoint>
#include <QString>
#include <map>
#include <utility>

namespace playtest {

// First index of each menu-bar panel's items in CMenu_PlixMain::m_items.
extern const std::map<QString, int> kMenuFirst;
// Each start-menu cascade: its slot in CTbXPSMenu::m_cascades and the index of its item 1.
extern const std::map<QString, std::pair<int, int>> kCascades;

// The component of class C that its owner getter names, or nullptr.
template <class C> C* instanceOf() {
    return C::s_pfnGetInstance ? C::s_pfnGetInstance() : nullptr;
}

QString point(QPoint p);
QString phaseName(Phase phase);

} // namespace playtest
