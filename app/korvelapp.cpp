// The application object.
#include "app/korvelapp.h"

#include "app/globals.h"

CKorvelApp* CKorvelApp::s_pApp = nullptr;

CKorvelApp::CKorvelApp() : m_strUserID(QStringLiteral("default")) {
    s_pApp = this;
    Globals::ResetLog(QStringLiteral("CKorvelApp::CKorvelApp exited ok!"));
}

CKorvelApp::~CKorvelApp() {
    if (s_pApp == this)
        s_pApp = nullptr;
}

CKorvelApp& theApp() {
    static CKorvelApp app;
    return app;
}
