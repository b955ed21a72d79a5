// Helpers for tests that drive real pages: wait for loads, run page scripts, click elements.
#pragma once

#include "tests/common/testsupport.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVariant>
#include <functional>

class PageHost;
class QWidget;

namespace pagetest {

// A picture of one colour, encoded in `format` ("PNG", "JPG").
QByteArray picture(QSize size, QColor colour, const char* format);

using testsupport::waitUntil;

// Runs the event loop for `ms` milliseconds.
void pause(int ms);

// Navigates and waits until the page has loaded and its event map is connected. Returns the load result.
bool load(PageHost& host, const QString& pathOrUrl, int timeoutMs = 60000);
// Waits for the next pageLoaded signal (a load started elsewhere).
bool waitLoaded(PageHost& host, int timeoutMs = 60000);
// Runs `action` and waits until `host` has loaded a document since (a load it cut short reports a
// failure first).
bool loadsAfter(PageHost& host, const std::function<void()>& action, int timeoutMs = 60000);

// Runs a script in the page's own world and returns its result.
QVariant js(PageHost& host, const QString& script, int timeoutMs = 30000);

// Centre of the first element matching a CSS selector, in the view's coordinates; (-1, -1) when absent
// or not rendered.
QPoint centreOf(PageHost& host, const QString& selector);

// Waits until the page has loaded with all its pictures and fonts and has drawn a frame since: what it
// shows from then on stays as it is until something changes the page. False when that never came.
bool drawnWhole(PageHost& host);

// A real left click (press and release) on the element, through the browser's input widget, once the
// page's event map is connected and the page is drawn with all its pictures and fonts.
bool click(PageHost& host, const QString& selector);

// Moves the focus to the element as the learner does, with the Tab key (from a place the helper makes just
// before it); a page acts on keys only in an element the learner focused. False when it did not arrive.
bool focus(PageHost& host, const QString& selector);

// Chooses the option of a select (by its value) as the learner does with the keyboard: the learner
// focuses the select and arrow keys move its choice, each move a change. False when there is no such
// option.
bool choose(PageHost& host, const QString& selector, const QString& value);

// The pixels of `window` as the platform composed them, not as its widgets would paint them now.
QImage composed(QWidget* window);

// Waits until the screen shows the page of `host` as the page paints it: the page has loaded, drawn a
// frame since the call, and the window's pixel at `at` (in the host's coordinates) is the page's `colour`
// there (within what JPEG coding changes). A window whose page has not reached the screen shows another.
bool shown(PageHost& host, QPoint at, QColor colour, int timeoutMs = 60000);

// The widget that takes the page's mouse and key input.
QWidget* inputWidget(PageHost& host);

} // namespace pagetest
