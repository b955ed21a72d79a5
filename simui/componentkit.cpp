// Building blocks shared by the simulated menu bar, popups, toolbars and start menu.
#include "simui/componentkit.h"

#include "app/globals.h"
#include "app/records.h"
#include "runtime/frame.h"
#include "simui/bkdialog.h"
#include "simui/buttonst.h"

#include <QEvent>
#include <QFont>
#include <QPixmap>

namespace {

// A floating panel is a child of the top-level window, not of its frame, so it would stay over the next
// frame when its own frame hides; this keeps it hidden with the frame.
// The filter belongs to the panel, so it goes with it.
class HideWithFrame : public QObject {
public:
    HideWithFrame(QWidget* panel, QWidget* frame) : QObject(panel) { frame->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide)
            static_cast<QWidget*>(parent())->hide();
        return false;
    }
};

} // namespace

namespace simui {

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

void placeControl(QWidget* control, std::uint32_t style, const QRect& rc, QWidget* parent) {
    control->setParent(parent);
    control->setGeometry(rc);
    if (Globals::s_pTMFont)
        control->setFont(*Globals::s_pTMFont);
    control->setVisible(style & WS_VISIBLE);
}

QPixmap* storeImage(const QString& name) {
    return Globals::s_pCurKM ? Globals::s_pCurKM->GetImage(name) : nullptr;
}

CBkDialog* makePanel(QWidget* parent, int nTemplate, const QString& background) {
    auto* panel = new CBkDialog(parent);
    panel->Create(nTemplate, parent);
    panel->hide();
    panel->SetStoreBitmap(background);
    panel->SizeToBitmap();
    if (nTemplate == IDD_FLOATPANEL && parent && panel->parentWidget() != parent)
        new HideWithFrame(panel, parent);
    return panel;
}

CButtonST* makeItem(QWidget* parent, QPoint pos, unsigned id, const QString& pictureStem) {
    auto* item = new CButtonST(parent);
    item->Create(QString(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, QRect(pos, QSize(5, 5)), parent, id);
    item->SetStoreBitmaps(pictureStem + QStringLiteral("_in.jpg"), pictureStem + QStringLiteral("_out.jpg"));
    item->SizeToContent();
    return item;
}

void stackRightOver(QWidget* w, QWidget* below) {
    QWidget* parent = below ? below->parentWidget() : nullptr;
    if (!w || !parent || w->parentWidget() != parent || w == below)
        return;
    // A widget's children are kept in their stacking order, the bottom one first.
    const QObjectList& siblings = parent->children();
    for (qsizetype at = siblings.indexOf(below) + 1; at < siblings.size(); ++at) {
        auto* next = qobject_cast<QWidget*>(siblings[at]);
        if (!next || next == w)
            continue;
        w->stackUnder(next);
        return;
    }
    w->raise();
}

void hookItem(CButtonST* item, int (*click)(), bool blink, QWidget* frame) {
    if (!item)
        return;
    // A hook without a handler only lists the item for blinking (an item on the way to the expected one):
    // what a click on it does stays as it was.
    if (click)
        item->m_pfnClick = click;
    auto* dlg = dynamic_cast<CBkDialog*>(frame);
    if (!blink || !dlg)
        return;
    item->m_bBlink = dlg->m_bBlinkOn;
    dlg->m_blinkControls.emplace_back(item);
}

void repositionPopups(QWidget* frame) {
    if (auto* f = dynamic_cast<CFrame*>(frame))
        f->RepositionPopups();
}

void showPanel(CBkDialog* panel, bool show) {
    if (panel)
        panel->setVisible(show);
}

} // namespace simui
