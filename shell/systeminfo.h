// What the main window asks of the system: the screen size, the system language and whether a font for
// Chinese is installed. Tests set each.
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

// True when an installed font draws Chinese: the course's texts, pages and pictures of text are Chinese.
bool hasChineseFont();
// Tests: a system with (true) or without (false) such a font; nullopt asks the installed fonts.
void setChineseFontInstalled(std::optional<bool> installed);

} // namespace systeminfo
