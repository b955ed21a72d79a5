// What the main window asks of the system: the screen size and the system language. Tests set both.
#pragma once

#include <QLocale>
#include <QSize>
#include <optional>

namespace systeminfo {

// Size of the primary screen in pixels.
QSize screenSize();
// Tests: a screen of `size`; nullopt restores the real screen.
void setScreenSize(std::optional<QSize> size);

// The language and region the system is set to.
QLocale systemLocale();
// Tests: a system set to `locale`; nullopt restores the real setting.
void setSystemLocale(std::optional<QLocale> locale);

// True for Chinese as used in mainland China (the locale the course texts are written for).
bool isChineseChina(const QLocale& locale);

} // namespace systeminfo
