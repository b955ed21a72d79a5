// Keyboard layouts: on Linux the desktop exposes only the input locale in use, so that is the one layout
// listed, and switching succeeds only to it.
#include "platform/inputmethod.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QLocale>

namespace inputmethod {
namespace {

std::function<std::vector<Layout>()> s_list;
std::function<bool(const QString&)> s_activate;

QLocale current() {
    const QInputMethod* im = QGuiApplication::inputMethod();
    return im ? im->locale() : QLocale::system();
}

} // namespace

std::vector<Layout> layouts() {
    if (s_list)
        return s_list();
    const QLocale l = current();
    QString text = l.nativeLanguageName();
    if (!l.nativeTerritoryName().isEmpty())
        text += QStringLiteral(" (") + l.nativeTerritoryName() + QLatin1Char(')');
    return {{l.name(), text}};
}

bool activate(const QString& id) {
    if (s_activate)
        return s_activate(id);
    return id == current().name();
}

void setSource(std::function<std::vector<Layout>()> list, std::function<bool(const QString&)> activateFn) {
    s_list = std::move(list);
    s_activate = std::move(activateFn);
}

} // namespace inputmethod
