// The index, study-plan and statistics pages of the main window, and the modal help window.
#pragma once

#include "app/korvelapp.h"
#include "platform/pagehost.h"

#include <QDialog>

class QPushButton;

// A page that ends as a dialog through its ButtonOK and ButtonCancel elements.
class COkCancelPage : public PageHost {
    Q_OBJECT
public:
    explicit COkCancelPage(QWidget* parent);
    int OnButtonOK(const PageElement* pElement);
    int OnButtonCancel(const PageElement* pElement);
};

class CIndexDlg : public COkCancelPage {
    Q_OBJECT
public:
    using COkCancelPage::COkCancelPage;
};

class CPlanDlg : public COkCancelPage {
    Q_OBJECT
public:
    using COkCancelPage::COkCancelPage;
};

class CStatDlg : public COkCancelPage {
    Q_OBJECT
public:
    using COkCancelPage::COkCancelPage;
    // Shows the course's statistics page, "stat.htm" of the skin folder.
    void ShowStatPage();
};

// The help window: a modal window of its own at a screen point, 763 x 562, showing one page of the skin
// folder until it is closed: by its caption's close box, by Esc, or by the close button in its own corner
// (where no window manager gives it a caption). The caller runs it with exec() and frees it afterwards.
class CHtmlPopupDlg : public QDialog, public KeyPreTranslator {
    Q_OBJECT
public:
    CHtmlPopupDlg(const QString& url, int x, int y, QWidget* parent = nullptr, bool bFlat = true);

    bool m_bFlat;
    QString m_strURL;
    int m_nX;
    int m_nY;

    PageHost* page() const { return m_pPage; }
    QPushButton* closeButton() const { return m_pClose; }

    // Esc closes the window, wherever in it the focus is (the page takes the key first otherwise).
    bool preTranslateKey(const input::KeyPress& key) override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    PageHost* m_pPage;     // child
    QPushButton* m_pClose; // child, over the page's top right corner
};
