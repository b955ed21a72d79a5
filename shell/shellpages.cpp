// The index, study-plan and statistics pages, and the help window.
#include "shell/shellpages.h"

#include "app/globals.h"
#include "shell/htmldlg.h"

#include <QPushButton>
#include <QVBoxLayout>

// Pages load from the skin folder. ButtonOK ends the dialog with true and ButtonCancel with false.
COkCancelPage::COkCancelPage(QWidget* parent) : PageHost(parent) {
    useSkinFolder();
    onClick(QStringLiteral("ButtonOK"), this, &COkCancelPage::OnButtonOK);
    onClick(QStringLiteral("ButtonCancel"), this, &COkCancelPage::OnButtonCancel);
}

int COkCancelPage::OnButtonOK(const PageElement*) {
    endDialog(true);
    return 0;
}

int COkCancelPage::OnButtonCancel(const PageElement*) {
    endDialog(false);
    return 0;
}

void CStatDlg::ShowStatPage() {
    navigate(Globals::SkinPath(QStringLiteral("stat.htm")));
}

CHtmlPopupDlg::CHtmlPopupDlg(const QString& url, int x, int y, QWidget* parent, bool bFlat)
    : QDialog(parent), m_bFlat(bFlat), m_strURL(url), m_nX(x), m_nY(y) {
    useSkinFolder();
    setWindowTitle(QStringLiteral("帮助"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pPage = new PageHost(this);
    layout->addWidget(m_pPage);
    m_pClose = new QPushButton(QStringLiteral("关闭"), this);
    m_pClose->setAutoDefault(false);
    m_pClose->setFocusPolicy(Qt::NoFocus);
    connect(m_pClose, &QPushButton::clicked, this, &QDialog::reject);
    // The window is placed at the given point with a fixed 763 x 562 size before its page loads;
    // m_bFlat is only stored.
    setGeometry(m_nX, m_nY, 763, 562);
    m_pPage->navigate(m_strURL);
}

bool CHtmlPopupDlg::preTranslateKey(const input::KeyPress& key) {
    // Other keys return false so they reach the page.
    if (key.vk != VK_ESCAPE)
        return false;
    reject();
    return true;
}

void CHtmlPopupDlg::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    const QSize hint = m_pClose->sizeHint();
    // The button sits 4 pixels from the top and right edges. It is raised on every resize so the
    // page, which fills the layout, does not cover it.
    m_pClose->setGeometry(width() - hint.width() - 4, 4, hint.width(), hint.height());
    m_pClose->raise();
}
