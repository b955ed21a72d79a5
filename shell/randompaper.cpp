// The random paper of the exam section, and the paper-set export written with it.
#include "app/globals.h"
#include "shell/htmldlg.h"

int CHtmlDlg::OnBtnRandom(const PageElement*) {
    return 0;
}
