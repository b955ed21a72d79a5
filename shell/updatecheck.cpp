// The main window's update check: the start-up and the button's workers, their messages, and the safe
// installation and start of the updater.
#include "shell/updatecheck.h"

#include "app/globals.h"
#include "app/statements.h"
#include "platform/http.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/signature.h"
#include "platform/textfile.h"
#include "shell/korveldlg.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>

namespace updatecheck {

std::optional<long> parseVersion(const QByteArray& bytes) {
    // The first line as a 1023-byte line buffer takes it: up to 1022 bytes, the line feed included.
    qsizetype end = bytes.indexOf('\n');
    end = end < 0 ? bytes.size() : end + 1;
    const QByteArray line = bytes.left(std::min<qsizetype>(end, 1022));
    if (line.size() != 8)
        return std::nullopt;
    for (char c : line)
        if (c < '0' || c > '9')
            return std::nullopt;
    return line.toLong();
}

QString hostUrl(const QString& host) {
    static const QRegularExpression form(
        QStringLiteral("^([A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?)(:(\\d{1,5}))?$"));
    const QRegularExpressionMatch m = form.match(host.trimmed());
    if (!m.hasMatch())
        return QString();
    const int port = m.captured(4).isEmpty() ? 8989 : m.captured(4).toInt();
    if (port < 1 || port > 65535)
        return QString();
    return QStringLiteral("http://%1:%2").arg(m.captured(1)).arg(port);
}

} // namespace updatecheck

namespace {

using namespace updatecheck;

// Sizes of what the server may send, and how long it may take.
constexpr qint64 kVersionMax = 4096;
constexpr qint64 kSignatureMax = 1024;
constexpr qint64 kUpdaterMax = qint64(64) << 20;
constexpr long kConnectTimeoutMs = 10000;
constexpr long kVersionTimeoutMs = 30000;
constexpr long kUpdaterTimeoutMs = 300000;

QString inProgram(const QString& name) {
    return paths::inProgram(name);
}

// The version in a local copy: nullopt when it holds none, and `opened` false when it cannot be read.
std::optional<long> readVersion(const QString& path, bool* opened = nullptr) {
    QFile f(path);
    const bool ok = f.open(QIODevice::ReadOnly);
    if (opened)
        *opened = ok;
    return ok ? parseVersion(f.read(1023)) : std::nullopt;
}

// Copies `from` over `to` through the checked replace, so a half-written program is never there.
bool replaceFile(const QString& from, const QString& to, bool executable) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    textfile::Replacement out(to, true);
    if (executable)
        out.setExecutable();
    while (!in.atEnd()) {
        const QByteArray block = in.read(1 << 16);
        if (block.isEmpty() || !out.write(block))
            return false;
    }
    return out.commit();
}

// The hosts and the updater's key are settings of cfg.ini, read once per run (`read` is set then); a host
// that is not a plain name (with a port) is left out. False when no host is usable: there is nothing to
// connect to.
bool readUpdateSettings(bool& read, const QString& cfg, QStringList& hosts, QByteArray& key) {
    if (!read) {
        const profile::Snapshot settings(cfg);
        QStringList urls;
        for (const char* name : {"Host1", "Host2", "Host3"})
            urls << hostUrl(settings.getString(QStringLiteral("Update"), QLatin1String(name), QString()));
        if (std::all_of(urls.cbegin(), urls.cend(), [](const QString& h) { return h.isEmpty(); }))
            return false;
        hosts = urls;
        key = signature::publicKeyFromText(
            settings.getString(QStringLiteral("Update"), QStringLiteral("PublicKey"), QString()));
        read = true;
    }
    return true;
}

} // namespace

int CKorvelDlg::OpenInternetSession() {
    if (!readUpdateSettings(m_hInternet, cfgPath(), m_arrUpdateHost, m_updateKey))
        return -1;
    return http::openSession() ? 0 : -1;
}

int CKorvelDlg::DownloadFile(const QString& url, const QString& localPath, qint64 maxBytes,
                             const std::atomic<bool>& stop, bool* answered) {
    if (answered)
        *answered = false;
    if (url.isEmpty())
        return -1;
    // A download that fails leaves the local copy as it was.
    textfile::Replacement file(localPath, false);
    if (!file.isOpen())
        return -1;
    const bool big = maxBytes > kVersionMax;
    const http::Limits limits{kConnectTimeoutMs, big ? kUpdaterTimeoutMs : kVersionTimeoutMs, maxBytes};
    const http::Result r = http::get(
        url, limits, [&file](const char* data, size_t n) { return file.write(data, qsizetype(n)); }, &stop);
    if (answered)
        *answered = r.status != 0;
    return r.ok && file.commit() ? 0 : -1;
}

bool CKorvelDlg::updating() const {
    return m_updateOnLoad || m_updateDelay.isActive() || (m_pUpdateJob && !m_pUpdateJob->finished());
}

bool CKorvelDlg::startUpdateWorker(UpdateWorker fn) {
    // The start-up check still waiting for its time becomes this check: its worker, when it starts, is
    // this one, and the learner hears what it finds. Once a worker runs, the click does nothing.
    if (m_updateOnLoad || m_updateDelay.isActive()) {
        scheduleUpdateWorker(fn);
        return true;
    }
    if (updating())
        return false;
    launchUpdateWorker(fn);
    return true;
}

void CKorvelDlg::scheduleUpdateWorker(UpdateWorker fn) {
    disconnect(&m_updateDelay, nullptr, this, nullptr);
    m_updateDelay.callOnTimeout(this, [this, fn] { launchUpdateWorker(fn); });
}

void CKorvelDlg::launchUpdateWorker(UpdateWorker fn) {
    // The worker before this one has returned: replacing its job only drops what it delivered and has not
    // been handled yet, which nothing waits for any more.
    m_pUpdateJob = std::make_unique<BackgroundJob>(
        this, [this, fn](const BackgroundJob::Control& job) { (this->*fn)(job); });
}

void CKorvelDlg::stopUpdateWorker() {
    disconnect(m_updateOnLoad);
    m_updateOnLoad = {};
    m_updateDelay.stop();
    m_pUpdateJob.reset();
}

void CKorvelDlg::StartupCheck() {
    if (!readUpdateSettings(m_hInternet, cfgPath(), m_arrUpdateHost, m_updateKey))
        return;
    // The check is under way from now on (a click on the update button meanwhile makes it the learner's), but
    // its worker, which loads the HTTP library and its many dependencies, starts only a while after the home
    // strip has loaded, once the strip is drawn and the start has settled: the learner's first screen
    // never shares the processor with it, and a version notice a moment later loses nothing.
    if (!updating()) {
        m_updateDelay.setSingleShot(true);
        m_updateDelay.setInterval(kStartupCheckDelayMs);
        scheduleUpdateWorker(&CKorvelDlg::StartupUpdateThread);
        if (m_pHome->isLoaded()) {
            m_updateDelay.start();
        } else {
            m_updateOnLoad = connect(
                m_pHome, &PageHost::pageLoaded, this,
                [this] {
                    m_updateOnLoad = {};
                    m_updateDelay.start();
                },
                Qt::SingleShotConnection);
        }
    }
    Globals::WriteLog(QStringLiteral("CKorvelDlg::StartupCheck()!"));
}

bool CKorvelDlg::updateWorkerStarted() const {
    return m_pUpdateJob != nullptr;
}

int CKorvelDlg::OnButtonUpdate(const PageElement*) {
    // A click before the start has gone on to the course finds the start-up check under way, as after it.
    ensureCourseLoaded();
    if (OpenInternetSession() != 0) {
        messageBox(this, QStringLiteral("更新初始化失败，请与技术支持联系!"));
        return 0;
    }
    startUpdateWorker(&CKorvelDlg::ManualUpdateThread);
    return 0;
}

void CKorvelDlg::StartupUpdateThread(const BackgroundJob::Control& job) {
    if (!http::openSession())
        return;
    const QString path = QString::fromLatin1(Globals::GetModuleCode());
    paths::makeFolders(inProgram(kFolder));
    const QString local = inProgram(kVersionFile);
    bool fetched = false;
    for (int i = 0; i < 2 && !fetched && !job.stopping(); ++i)
        fetched = DownloadFile(m_arrUpdateHost[i].isEmpty()
                                   ? QString()
                                   : m_arrUpdateHost[i] + QStringLiteral("/update/%1/version.txt").arg(path),
                               local, kVersionMax, job.stopFlag()) == 0;
    if (!fetched || job.stopping())
        return;
    const std::optional<long> version = readVersion(local);
    if (version && Globals::s_nVersion < *version)
        reportUpdate(job, WM_UPDATENOTICE);
}

void CKorvelDlg::ManualUpdateThread(const BackgroundJob::Control& job) {
    const QString module = QString::fromLatin1(Globals::GetModuleCode());
    paths::makeFolders(inProgram(kFolder));

    // The first host that answers at all is the one used: an answer that is no version file (an error
    // status, a redirect, a body too long) is a version file that cannot be read, not a host that is down.
    QString host;
    bool fetched = false;
    const QString auVersion = inProgram(kUpdaterVersionFile);
    for (const QString& h : std::as_const(m_arrUpdateHost)) {
        if (job.stopping())
            return;
        bool answered = false;
        fetched = DownloadFile(h.isEmpty() ? QString() : h + QStringLiteral("/update/AutoUpdate/version.txt"),
                               auVersion, kVersionMax, job.stopFlag(), &answered) == 0;
        if (fetched || answered) {
            host = h;
            break;
        }
    }
    if (job.stopping())
        return;
    if (host.isEmpty()) {
        reportUpdate(job, WM_UPDATEERROR, 1);
        return;
    }
    if (!fetched) {
        reportUpdate(job, WM_UPDATEERROR, 2);
        return;
    }
    bool opened = false;
    const std::optional<long> updaterVersion = readVersion(auVersion, &opened);
    if (!opened) {
        reportUpdate(job, WM_UPDATEERROR, UPDATE_FILEERROR);
        return;
    }
    if (!updaterVersion) {
        reportUpdate(job, WM_UPDATEERROR, 2);
        return;
    }

    if (Globals::s_nUpdaterVersion < *updaterVersion) {
        // Downloaded beside its final name and installed only once its signature holds.
        paths::makeFolders(inProgram(kUpdaterFolder));
        const QString download = inProgram(kUpdaterDownload);
        const QString partial = download + QStringLiteral(".part");
        const QString partialSig = download + kSignatureSuffix + QStringLiteral(".part");
        const QString url = host + QStringLiteral("/update/AutoUpdate/AutoUpdate.exe");
        const bool ok =
            DownloadFile(url, partial, kUpdaterMax, job.stopFlag()) == 0 &&
            DownloadFile(url + kSignatureSuffix, partialSig, kSignatureMax, job.stopFlag()) == 0 &&
            signature::verifyFile(partial, partialSig, m_updateKey);
        const QString installed = inProgram(kUpdater);
        const QString installedSig = installed + kSignatureSuffix;
        bool installedOk = ok && replaceFile(partial, download, false) &&
                           replaceFile(partialSig, download + kSignatureSuffix, false);
        if (installedOk) {
            const std::optional<QByteArray> oldSig = textfile::readBytes(installedSig);
            installedOk =
                replaceFile(partialSig, installedSig, false) && replaceFile(partial, installed, true);
            // The updater there before stays, and with its own signature it can still be started.
            if (!installedOk && (!oldSig || !textfile::replaceBytes(installedSig, *oldSig, true)))
                QFile::remove(installedSig);
        }
        QFile::remove(partial);
        QFile::remove(partialSig);
        if (job.stopping())
            return;
        if (!installedOk) {
            reportUpdate(job, WM_UPDATEERROR, 3);
            return;
        }
        reportUpdate(job, WM_UPDATERINSTALLED, 0, *updaterVersion);
    }

    const QString local = inProgram(kVersionFile);
    if (DownloadFile(host + QStringLiteral("/update/%1/version.txt").arg(module), local, kVersionMax,
                     job.stopFlag()) != 0) {
        if (!job.stopping())
            reportUpdate(job, WM_UPDATEERROR, 4);
        return;
    }
    const std::optional<long> version = readVersion(local);
    if (!version) {
        reportUpdate(job, WM_UPDATEERROR, 4);
        return;
    }
    reportUpdate(job, WM_UPDATERESULT, Globals::s_nVersion < *version ? 1 : 0);
}

void CKorvelDlg::reportUpdate(const BackgroundJob::Control& job, int msg, quintptr wParam, qintptr lParam) {
    job.deliver([this, msg, wParam, lParam] { handleUpdateMessage(CWndMessage(msg, wParam, lParam)); });
}

bool CKorvelDlg::handleUpdateMessage(const CWndMessage& msg) {
    switch (msg.m_nMsg) {
    case WM_UPDATEERROR:
        OnUpdateError(msg.m_wParam, msg.m_lParam);
        return true;
    case WM_UPDATERESULT:
        OnUpdateResult(msg.m_wParam, msg.m_lParam);
        return true;
    case WM_UPDATENOTICE:
        messageBox(this, QStringLiteral("目前有更新的版本可以下载。\r\n您可以点击“我要升级”进行更新！"));
        return true;
    case WM_UPDATERINSTALLED:
        Globals::ExecuteSQL(statements::kUpdaterVersionRemoval, {QStringLiteral("autoupdate.exe")});
        Globals::ExecuteSQL(statements::kUpdaterVersion,
                            {QStringLiteral("autoupdate.exe"), QString(), qlonglong(msg.m_lParam)});
        return true;
    default:
        return false;
    }
}

int CKorvelDlg::OnUpdateResult(quintptr wParam, qintptr) {
    if (!wParam) {
        messageBox(this, QStringLiteral("您当前版本是最新版本，不需要升级!"));
        return 0;
    }
    // The updater is started only as it was signed: checked again now, as it lies in the program folder,
    // and before the learner is told that the program will end for it.
    const QString updater = inProgram(kUpdater);
    if (!signature::verifyFile(updater, updater + kSignatureSuffix, m_updateKey)) {
        messageBox(this, QStringLiteral("升级程序不存在或未通过校验，不能升级，请与技术支持联系!"));
        return 0;
    }
    messageBox(this, QStringLiteral("程序升级时需退出，请升级完成后再启动！"));
    if (!process::startDetached(updater, Globals::s_strAppPath)) {
        messageBox(this, QStringLiteral("升级程序启动失败，请与技术支持联系!"));
        return 0;
    }
    // The program ends through its normal exit, as closing the window does.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return 0;
}

int CKorvelDlg::OnUpdateError(quintptr wParam, qintptr) {
    if (wParam == 1)
        return 0;
    if (wParam == UPDATE_FILEERROR)
        messageBox(this, QStringLiteral("文件创建失败!"));
    else
        messageBox(this, QStringLiteral("获取版本信息失败，错误码（%1），请与技术支持联系!").arg(wParam));
    return 0;
}
