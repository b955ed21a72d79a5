// The generic pane page and its class-bound navigation.
#include "shell/htmldlg.h"

#include "app/catalog.h"
#include "app/globals.h"
#include "platform/skinscheme.h"
#include "shell/exerdlg.h"
#include "shell/korveldlg.h"
#include "shell/reports.h"
#include "shell/videodlg.h"

// The root is given as a function, so the application path and skin name are read each time a page
// host asks for it, not fixed when this is called.
void useSkinFolder() {
    skinscheme::setRootSource([] { return Globals::s_strAppPath + QLatin1Char('/') + Globals::s_strSkin; });
}

// The inputs "seat" and "sfzid" are bound to their members. A class-bound handler answers every
// element of that class on this pane's page, and reads the target page number from the element's
// id.
CHtmlDlg::CHtmlDlg(QWidget* parent, bool bFlat) : PageHost(parent), m_bFlat(bFlat) {
    useSkinFolder();
    bindText(QStringLiteral("seat"), &m_strSeat);
    bindText(QStringLiteral("sfzid"), &m_strSfzid);
    onClassClick(QStringLiteral("btnKSJS"), this, &CHtmlDlg::OnBtnKSJS);
    onClassClick(QStringLiteral("btnKSDG"), this, &CHtmlDlg::OnBtnKSDG);
    onClassClick(QStringLiteral("btnHelp"), this, &CHtmlDlg::OnBtnHelp);
    onClassClick(QStringLiteral("btnExer"), this, &CHtmlDlg::OnBtnExer);
    onClassClick(QStringLiteral("btnAna"), this, &CHtmlDlg::OnBtnAna);
    onClick(QStringLiteral("Login"), this, &CHtmlDlg::OnLogin);
    onClick(QStringLiteral("LoginCancel"), this, &CHtmlDlg::OnLoginCancel);
    onClassClick(QStringLiteral("btnSelTM"), this, &CHtmlDlg::OnBtnSelTM);
    onClick(QStringLiteral("btnSelectTM"), this, &CHtmlDlg::OnBtnSelectTM);
    onClick(QStringLiteral("CZTSCancel"), this, &CHtmlDlg::OnCZTSCancel);
    onClick(QStringLiteral("btnRandom"), this, &CHtmlDlg::OnBtnRandom);
    onClassClick(QStringLiteral("btnVideo"), this, &CHtmlDlg::OnBtnVideo);
}

// Always returns 0. It does nothing when the element has no id or there is no right pane yet. For
// example, id "3" with "ksjs_%1.htm" opens the skin folder's "ksjs_3.htm".
int CHtmlDlg::navigateRightPane(const PageElement* pElement, const char* pattern) {
    if (!pElement || pElement->id.isEmpty())
        return 0;
    CKorvelDlg* main = CKorvelDlg::mainWindow();
    if (!main || !main->m_pRightHtmlDlg)
        return 0;
    // The number is read as the course's own files read numbers: "12abc" is 12, "abc" is 0, so the
    // name can only ever be a page of the skin folder.
    const int n = tagline::toInt(pElement->id.toUtf8());
    main->m_pRightHtmlDlg->navigate(Globals::SkinPath(QString::fromLatin1(pattern).arg(n)));
    return 0;
}

int CHtmlDlg::OnBtnKSJS(const PageElement* pElement) {
    return navigateRightPane(pElement, "ksjs_%1.htm");
}

int CHtmlDlg::OnBtnKSDG(const PageElement* pElement) {
    return navigateRightPane(pElement, "ksdg_%1.htm");
}

int CHtmlDlg::OnBtnHelp(const PageElement* pElement) {
    return navigateRightPane(pElement, "help_%1.htm");
}

int CHtmlDlg::OnBtnExer(const PageElement* pElement) {
    if (!pElement || pElement->id.isEmpty())
        return 0;
    CKorvelDlg* main = CKorvelDlg::mainWindow();
    CExerDlg* list = main ? main->m_pExerDlg : nullptr;
    if (!list)
        return 0;
    // A chapter picked from the left list starts with no keyword, position 1 and every status.
    // pushToPage writes these cleared values into the page's inputs before the rebuild, so the
    // fields shown match the new list. The result of MakeExerPage is not checked.
    list->m_strMatch.clear();
    list->m_strSeq = QStringLiteral("1");
    list->m_nFilter = 0;
    list->pushToPage();
    list->MakeExerPage(tagline::toInt(pElement->id.toUtf8()));
    return 0;
}

int CHtmlDlg::OnBtnVideo(const PageElement* pElement) {
    if (!pElement || pElement->id.isEmpty())
        return 0;
    CKorvelDlg* main = CKorvelDlg::mainWindow();
    CVideoDlg* list = main ? main->m_pVideoDlg : nullptr;
    if (!list)
        return 0;
    // Unlike the exercise list, only the start position is reset before the video list is rebuilt
    // for the chapter in the id.
    list->m_strSeq = QStringLiteral("1");
    list->pushToPage();
    list->MakeVideoPage(tagline::toInt(pElement->id.toUtf8()));
    return 0;
}
