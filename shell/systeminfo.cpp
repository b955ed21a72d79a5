// The screen size, system language and Chinese fonts, from Qt unless a test has set them.
#include "shell/systeminfo.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace systeminfo {
namespace {

// The three overrides are function-local statics, made on first use and kept until the program
// ends; each starts as nullopt, which sends its getter to Qt.
std::optional<QSize>& fixedScreen() {
    static std::optional<QSize> size;
    return size;
}

std::optional<QLocale>& fixedLocale() {
    static std::optional<QLocale> locale;
    return locale;
}

std::optional<bool>& fixedChineseFont() {
    static std::optional<bool> installed;
    return installed;
}

} // namespace

QSize screenSize() {
    if (fixedScreen())
        return *fixedScreen();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the result is QSize(), which is invalid (-1 x -1), not a screen of
    // size zero.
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

bool hasChineseFont() {
    if (fixedChineseFont())
        return *fixedChineseFont();
    // Any family that supports the Simplified Chinese writing system counts; a font that covers
    // only Traditional Chinese does not.
    return !QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty();
}

void setChineseFontInstalled(std::optional<bool> installed) {
    fixedChineseFont() = installed;
}

} // namespace systeminfo
