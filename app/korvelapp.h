// The application object: start-up, shut-down and the key relay of the running program.
#pragma once

#include <QString>
#include <QtGlobal>

class QEvent;
class QObject;

class CKorvelApp {
public:
    CKorvelApp();
    ~CKorvelApp();
    CKorvelApp(const CKorvelApp&) = delete;
    CKorvelApp& operator=(const CKorvelApp&) = delete;

    quintptr m_hPrevWnd = 0;   // running instance found by isRunning() (its process id here)
    QString m_strSessionID;    // "vlm%04d%02d%02d-%02d%02d%02d" of the local start time
    QString m_strUserID;       // always "default"
    qint64 m_tStart = 0;
    qint64 m_tEnd = 0;

    // The object once constructed (the constructor logs before theApp() can return).
    static CKorvelApp* s_pApp;
};

// The one application object.
CKorvelApp& theApp();
