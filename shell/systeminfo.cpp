// The screen size and system language, from Qt unless a test has set them.
#include "shell/systeminfo.h"

#include <QGuiApplication>
#include <QScreen>

namespace systeminfo {
namespace {

std::optional<QSize>& fixedScreen() {
    static std::optional<QSize> size;
    return size;
}

std::optional<QLocale>& fixedLocale() {
    static std::optional<QLocale> locale;
    return locale;
}

} // namespace

QSize screenSize() {
    if (fixedScreen())
        return *fixedScreen();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

void setScreenSize(std::optional<QSize> size) {
    fixedScreen() = size;
}

QLocale systemLocale() {
    return fixedLocale() ? *fixedLocale() : QLocale::system();
}

void setSystemLocale(std::optional<QLocale> locale) {
    fixedLocale() = std::move(locale);
}

bool isChineseChina(const QLocale& locale) {
    return locale.language() == QLocale::Chinese && locale.territory() == QLocale::China;
}

} // namespace systeminfo
