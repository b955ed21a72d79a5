// The program's terminal output: the toolkit's and the browser engine's own reports go to the run log.
#include "app/terminaloutput.h"

#include "app/globals.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QStringList>
#include <mutex>

namespace {

QtMessageHandler g_terminal = nullptr; // the toolkit's own handler, which prints on the terminal
bool g_userRules = false;              // the user chose which messages to see

// Lines for the run log, from any thread; the user-interface thread writes them, as it writes every other
// line of the log.
std::mutex g_mutex;
QStringList g_waiting;
bool g_writePosted = false;

void writeWaiting() {
    QStringList lines;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        lines.swap(g_waiting);
        g_writePosted = false;
    }
    for (const QString& line : lines)
        Globals::WriteLog(line);
}

// Asks the user-interface thread to write the waiting lines; before the application object exists they
// wait for it (see routeTerminalOutput).
void postWrite() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QCoreApplication::closingDown())
        return;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_writePosted || g_waiting.isEmpty())
            return;
        g_writePosted = true;
    }
    QMetaObject::invokeMethod(app, &writeWaiting, Qt::QueuedConnection);
}

const char* kindOf(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "";
}

void route(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // A fatal message ends the program as soon as this returns: it is printed, not queued.
    if (g_terminal && (g_userRules || type == QtCriticalMsg || type == QtFatalMsg))
        g_terminal(type, context, message);
    if (type == QtFatalMsg)
        return;
    const QString category = QLatin1String(context.category ? context.category : "default");
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_waiting << QStringLiteral("Qt %1 (%2): %3")
                         .arg(QLatin1String(kindOf(type)), category, message.simplified());
    }
    postWrite();
}

// The engine's error lines concern its own internals (a renderer that spoke to a page already gone, a
// graphics context it tries again): fatal ones only, unless the user asked for its log.
void quietEngineLog() {
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains("--log-level") || flags.contains("--enable-logging"))
        return;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --log-level=3").trimmed());
}

} // namespace

void routeTerminalOutput() {
    g_userRules =
        qEnvironmentVariableIsSet("QT_LOGGING_RULES") || qEnvironmentVariableIsSet("QT_LOGGING_CONF");
    // Rules set here rank below the user's QT_LOGGING_RULES and QT_LOGGING_CONF.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webengine*.info=false"));
    quietEngineLog();
    g_terminal = qInstallMessageHandler(route);
    // What was said before the application object existed is written once it runs its events.
    qAddPreRoutine([] { postWrite(); });
}
