// A hidden page host lets its large document go: the renderer all pages share then frees what the document
// held, which it does not do while the document stays, shown or not.
#include "platform/pagehost.h"
#include "platform/skinscheme.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

void PageHost::releaseHiddenDocument() {
    // The page asked for, whether it has arrived or is still arriving.
    if (!m_view || !m_pendingUrl.isEmpty() || !skinscheme::isLargeDocument(requestedUrl()))
        return;
    // Once the event at hand is done: a handler that hides the host and shows it again keeps its page.
    QTimer::singleShot(0, this, [this] {
        if (!m_view || !isHidden() || !m_pendingUrl.isEmpty())
            return;
        // Noted as the page to show, as if it had been asked for while hidden: a show that no navigation
        // follows loads it again.
        m_pendingUrl = requestedUrl();
        m_loaded = false;
        m_finished = false;
        m_bridgeWatch.stop();
        m_view->page()->load(QUrl(QStringLiteral("about:blank")));
    });
}

void PageHost::collectReleasedDocument() {
    // The engine collects garbage only when asked or when its heap fills up (see setPageEngineSwitches):
    // what the large document held is collected now, from the page that took its place, while little else
    // lives. Twice: what the first collection finalizes is freed by the second.
    m_view->page()->runJavaScript(
        QStringLiteral("typeof %1 == 'function' && (%1(), %1())").arg(QLatin1String(kPageCollectorName)),
        QWebEngineScript::ApplicationWorld);
}
