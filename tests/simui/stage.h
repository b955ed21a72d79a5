// Test stage for the simulated interface: a loaded question with a frame on screen, an image store
// holding every component picture, and real window-level mouse input.
#pragma once

#include <QColor>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <memory>

class CFrame;
class CFrameMgr;
class CKM;
class CMenu_PlixMain;
class CPopPlixCell;
class CPopPlixSheet;
class CPopPlixSheet1;
class CPopPlixTool;
class CTbPlixChart;
class CTbPlixFormat;
class CTbPlixGeneral;
class CTbXPSMenu;

namespace simtest {

class Stage {
public:
    // Solid: every picture one colour of its own (pictureColor). SampleCourse: the packs of the
    // generated sample course, as the program loads them.
    enum class Pictures { Solid, SampleCourse };

    // The frame lies at `frameOrigin` in a host window large enough for it.
    explicit Stage(QPoint frameOrigin = QPoint(0, 0), Pictures pictures = Pictures::Solid);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    CFrame* frame() const { return m_frame; }
    QWidget* host() const { return m_host.get(); }
    CFrameMgr* question() const { return m_question; }
    CKM* store() const { return m_store.get(); }

    // Drops the question (and every window it owns) without waiting for the stage to go.
    void deleteQuestion();
    // Replaces a picture of the store by a solid one of `size` (its colour stays pictureColor(name)).
    void setPicture(const QString& name, QSize size);
    // Takes a picture out of the store.
    void removePicture(const QString& name);

private:
    std::unique_ptr<CKM> m_store;
    CKM* m_prevKM = nullptr;
    std::unique_ptr<QWidget> m_host;
    CFrameMgr* m_question = nullptr;
    CFrame* m_frame = nullptr;
};

// The colour every picture of the stage's store is filled with: one of its own per picture name, so a
// grab shows which picture a button or panel displays.
QColor pictureColor(const QString& name);
// Size of a store picture by name (any case), or an empty size when the store has none.
QSize pictureSize(const QString& name);

// Window-level input: goes through Qt's routing (grabs, enter and leave, no propagation) as a person's
// mouse does. `p` is in `w`'s coordinates; without it the centre of `w`.
void moveTo(QWidget* w, QPoint p = QPoint(-1, -1));
void click(QWidget* w, QPoint p = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton);
void press(QWidget* w, QPoint p = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton);
void release(QWidget* w, QPoint p = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton);
// Moves the pointer onto `w` (coming from outside it) and clicks it.
void hoverClick(QWidget* w);

// The colour shown at `p` of `w`, as the screen would show it.
QColor shownColor(QWidget* w, QPoint p);
// Whether `w` is visible on the stage (itself and every parent shown).
bool shown(const QWidget* w);

// The components a test builds, and the getters they are handed (a component asks its getter whether it
// still exists). A test sets the ones it uses before building them.
inline CMenu_PlixMain* g_menu = nullptr;
inline CPopPlixCell* g_cell = nullptr;
inline CPopPlixSheet* g_sheet = nullptr;
inline CPopPlixSheet1* g_sheet1 = nullptr;
inline CPopPlixTool* g_tool = nullptr;
inline CTbPlixFormat* g_format = nullptr;
inline CTbPlixChart* g_chart = nullptr;
inline CTbPlixGeneral* g_general = nullptr;
inline CTbXPSMenu* g_start = nullptr;
inline CMenu_PlixMain* getMenu() {
    return g_menu;
}
inline CPopPlixCell* getCell() {
    return g_cell;
}
inline CPopPlixSheet* getSheet() {
    return g_sheet;
}
inline CPopPlixSheet1* getSheet1() {
    return g_sheet1;
}
inline CTbPlixFormat* getFormat() {
    return g_format;
}
inline CTbPlixChart* getChart() {
    return g_chart;
}
inline CTbPlixGeneral* getGeneral() {
    return g_general;
}
inline CTbXPSMenu* getStart() {
    return g_start;
}

// A hooked item's handler, counting its calls (reset by the test that reads them).
inline int g_hookCalls = 0;
inline int hook() {
    ++g_hookCalls;
    return 0;
}

} // namespace simtest
