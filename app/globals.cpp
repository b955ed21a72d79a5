// Definitions of the program-wide state, the module code and the run log.
#include "app/globals.h"

#include "app/korvelapp.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFont>
#include <QStringList>

Db* Globals::s_pConnection = nullptr;
QString Globals::s_strAppPath;
const QString Globals::s_strSkin = QStringLiteral("pf_blue");
const QString Globals::s_strTitle = QStringLiteral("Velmora");
std::vector<std::unique_ptr<CKM>> Globals::s_arrKM;
std::vector<std::unique_ptr<CTM>> Globals::s_arrTM;
CKM* Globals::s_pCurKM = nullptr;
CFrameMgr* Globals::s_pCurTM = nullptr;
CFrame* Globals::s_pCurFrame = nullptr;
QFont* Globals::s_pTMFont = nullptr;
CTest4Dlg* Globals::s_pTest4Dlg = nullptr;
bool Globals::s_bNoVideo = false;
const int Globals::s_nModule = 10;
int Globals::s_nVersion = 20120302;
int Globals::s_nUpdaterVersion = 20120302;
std::mutex Globals::s_csExerPlay;
bool Globals::s_bExerPlaying = false;
KeyHookFn (*Globals::s_pfnGetKeyHook)() = nullptr;
void (*Globals::s_pfnDeleteCurTM)() = nullptr;

namespace {

struct ModuleRow {
    int module;
    const char* code;
    const char* name;
};
constexpr ModuleRow kModules[] = {{10, "PLIX", "Orvane"}};

// Lines logged before the program folder is known wait here, so nothing is ever written outside it.
QStringList& pendingLines() {
    static QStringList lines;
    return lines;
}

QString sessionId() {
    return CKorvelApp::s_pApp ? CKorvelApp::s_pApp->m_strSessionID : QString();
}

QString logPath() {
    return Globals::s_strAppPath + QStringLiteral("/pf_blue/") + sessionId() + QStringLiteral(".txt");
}

// Writes the waiting lines once the program folder and session id are known.
bool flushPending() {
    if (Globals::s_strAppPath.isEmpty() || sessionId().isEmpty())
        return false;
    // A reset asked for before the session's log was known truncates nothing: a log of that name already
    // there is another run's, started within the same second, and its lines stay.
    if (!pendingLines().isEmpty()) {
        textfile::append(logPath(), pendingLines().join(QLatin1Char('\n')) + QLatin1Char('\n'));
        pendingLines().clear();
    }
    return true;
}

} // namespace

void Globals::WriteLog(const QString& text) {
    if (!flushPending()) {
        pendingLines() << text;
        return;
    }
    textfile::append(logPath(), text + QLatin1Char('\n'));
}

void Globals::ResetLog(const QString& text) {
    if (Globals::s_strAppPath.isEmpty() || sessionId().isEmpty()) {
        pendingLines() = QStringList{text};
        return;
    }
    pendingLines().clear();
    textfile::write(logPath(), text + QLatin1Char('\n'));
}

const char* Globals::GetModuleCode() {
    for (const ModuleRow& r : kModules)
        if (r.module == s_nModule)
            return r.code;
    return "";
}

const char* Globals::GetModuleName() {
    for (const ModuleRow& r : kModules)
        if (r.module == s_nModule)
            return r.name;
    return "";
}

// Nothing in the program starts the main window's IDT_AUTONEXT timer, so there is nothing to stop.
int Globals::StopTimer() {
    return 0;
}

QString Globals::SkinPath(const QString& name) {
    return s_strAppPath + QLatin1Char('/') + s_strSkin + QLatin1Char('/') + name;
}
