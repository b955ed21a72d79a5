// The start-up splash window.
#include "app/splash.h"

#include "app/globals.h"
#include "app/korvelapp.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

bool CSplashWnd::s_bEnabled = false;
CSplashWnd* CSplashWnd::s_pSplash = nullptr;

CSplashWnd::CSplashWnd(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setCursor(Qt::ArrowCursor);
}

CSplashWnd::~CSplashWnd() {
    if (s_pSplash == this)
        s_pSplash = nullptr;
}

void CSplashWnd::EnableSplashScreen(bool enable) {
    s_bEnabled = enable;
}

void CSplashWnd::ShowSplash(QWidget* parent) {
    if (!s_bEnabled || s_pSplash)
        return;
    s_pSplash = new CSplashWnd(parent);
    if (!s_pSplash->CreateSplash())
        delete s_pSplash;
}

bool CSplashWnd::CreateSplash() {
    const auto path =
        paths::resolve(Globals::s_strAppPath, Globals::s_strSkin + QStringLiteral("\\img\\prepare.bmp"));
    // Read as every course picture is read: by its own decoder alone.
    const std::unique_ptr<QPixmap> bitmap = path ? Globals::LoadBitmapFile(*path) : nullptr;
    if (!bitmap)
        return false;
    m_bmpSplash = *bitmap;
    setFixedSize(m_bmpSplash.size());
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
    show();
    repaint();
    QTimer::singleShot(750, this, [] { HideSplash(); });
    return true;
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, m_bmpSplash);
}

bool CSplashWnd::FilterMessage(QEvent* event) {
    if (!s_pSplash)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton b = static_cast<QMouseEvent*>(event)->button();
        if (b != Qt::LeftButton && b != Qt::RightButton && b != Qt::MiddleButton)
            return false;
        break;
    }
    default:
        return false;
    }
    HideSplash();
    return true;
}

void CSplashWnd::HideSplash() {
    if (CSplashWnd* w = s_pSplash) {
        s_pSplash = nullptr;
        w->hide();
        // The press that hides it may be on its way to this very window.
        w->deleteLater();
    }
    // What the splash covered is the window system's to show again: a window it uncovers gets an expose of
    // that part, which Qt serves from the window's backing store. Only the main window's own pending updates
    // are drawn now; marking the whole window for drawing again would repaint its page for nothing, in the
    // middle of the start when the start takes longer than the splash shows.
    if (CKorvelApp::s_pApp && CKorvelApp::s_pApp->m_pMainWnd)
        QCoreApplication::sendPostedEvents(CKorvelApp::s_pApp->m_pMainWnd, QEvent::UpdateRequest);
}
