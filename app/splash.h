// The start-up splash window: the skin's prepare picture, gone after 750 ms or at the first press.
#pragma once

#include <QPixmap>
#include <QWidget>

class QEvent;

class CSplashWnd : public QWidget {
public:
    static void EnableSplashScreen(bool enable);
    // Shows the splash when splashes are enabled and none is up; nothing when the picture cannot be read.
    static void ShowSplash(QWidget* parent);
    // A key press or a left, right or middle button press while the splash is up hides it and is consumed.
    static bool FilterMessage(QEvent* event);
    static void HideSplash();

    QPixmap m_bmpSplash;

    static bool s_bEnabled;
    static CSplashWnd* s_pSplash; // the splash while it is up

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit CSplashWnd(QWidget* parent);
    ~CSplashWnd() override;
    bool CreateSplash();
};
