// The "skin:" URL scheme: confined lookup, code-page conversion and conditional-comment resolution.
#include "platform/skinscheme.h"

#include "platform/codepage.h"
#include "platform/paths.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QRegularExpression>
#include <QThreadPool>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <memory>

namespace skinscheme {
namespace {

std::function<QString()>& rootSource() {
    static std::function<QString()> source;
    return source;
}

QString withForwardSlashes(QString s) {
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s;
}

// The version the pages' conditional comments are evaluated for: the engine the pages were written
// for shows their second (PNG) variant of each image button.
constexpr double kEngineVersion = 7.0;

// One condition of the forms "IE", "!IE", "IE 7", "lte IE 6", "!gte IE 7"; anything else is false.
bool conditionHolds(const QString& condition) {
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(!)?\s*(lt|lte|gt|gte)?\s*IE(?:\s+(\d+(?:\.\d+)?))?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m = re.match(condition);
    if (!m.hasMatch())
        return false;
    bool result = true;
    if (m.capturedLength(3) > 0) {
        double v = m.captured(3).toDouble();
        QString op = m.captured(2).toLower();
        if (op == QLatin1String("lt"))
            result = kEngineVersion < v;
        else if (op == QLatin1String("lte"))
            result = kEngineVersion <= v;
        else if (op == QLatin1String("gt"))
            result = kEngineVersion > v;
        else if (op == QLatin1String("gte"))
            result = kEngineVersion >= v;
        else
            result = static_cast<int>(kEngineVersion) == static_cast<int>(v);
    }
    return m.capturedLength(1) > 0 ? !result : result;
}

// The charset a text file declares (meta tag, CSS @charset, or a UTF-8 byte-order mark), lower-case;
// empty when it declares none.
QByteArray declaredCharset(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return "utf-8";
    static const QRegularExpression re(
        QStringLiteral(R"((?:charset\s*=\s*["']?|@charset\s+["'])([A-Za-z0-9_\-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m = re.match(QString::fromLatin1(bytes.left(1024)));
    return m.hasMatch() ? m.captured(1).toLower().toLatin1() : QByteArray();
}

QByteArray mimeOf(const QString& suffix) {
    static const QHash<QString, QByteArray> types = {
        {QStringLiteral("htm"), "text/html"},    {QStringLiteral("html"), "text/html"},
        {QStringLiteral("css"), "text/css"},     {QStringLiteral("js"), "text/javascript"},
        {QStringLiteral("txt"), "text/plain"},   {QStringLiteral("jpg"), "image/jpeg"},
        {QStringLiteral("jpeg"), "image/jpeg"},  {QStringLiteral("png"), "image/png"},
        {QStringLiteral("gif"), "image/gif"},    {QStringLiteral("bmp"), "image/bmp"},
        {QStringLiteral("ico"), "image/x-icon"}, {QStringLiteral("svg"), "image/svg+xml"},
    };
    return types.value(suffix.toLower(), "application/octet-stream");
}

} // namespace

QByteArray schemeName() {
    return QByteArrayLiteral("skin");
}

void registerScheme() {
    static bool done = false;
    if (done)
        return;
    done = true;
    QWebEngineUrlScheme scheme(schemeName());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                    QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void setRootSource(std::function<QString()> source) {
    rootSource() = std::move(source);
}

QString root() {
    if (!rootSource())
        return QString();
    QString r = withForwardSlashes(rootSource()());
    while (r.size() > 1 && r.endsWith(QLatin1Char('/')))
        r.chop(1);
    return r;
}

QUrl urlFor(const QString& relativeName) {
    QString rel = withForwardSlashes(relativeName);
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    QUrl url;
    url.setScheme(QString::fromLatin1(schemeName()));
    url.setPath(QLatin1Char('/') + rel);
    return url;
}

std::optional<QString> relativeNameOf(const QString& pathOrFileUrl) {
    QString path = pathOrFileUrl;
    // The program hands over "file://" followed by the plain path, without percent-encoding.
    if (path.startsWith(QLatin1String("file://"), Qt::CaseInsensitive))
        path = path.mid(7);
    path = withForwardSlashes(path);
    const QString base = root();
    if (base.isEmpty() || !path.startsWith(base + QLatin1Char('/')))
        return std::nullopt;
    QString rel = path.mid(base.size() + 1);
    if (rel.isEmpty() || !paths::resolve(base, rel))
        return std::nullopt;
    return rel;
}

std::optional<QString> fileFor(const QUrl& url) {
    if (url.scheme().compare(QString::fromLatin1(schemeName()), Qt::CaseInsensitive) != 0 ||
        !url.host().isEmpty())
        return std::nullopt;
    QString rel = url.path(QUrl::FullyDecoded);
    if (rel.contains(QChar(0)))
        return std::nullopt;
    if (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    const QString base = root();
    if (base.isEmpty() || rel.isEmpty())
        return std::nullopt;
    return paths::resolve(base, rel);
}

QString resolveConditionalComments(const QString& html) {
    // Hidden form "<!--[if c]>...<![endif]-->" and revealed form "<![if c]>...<![endif]>".
    static const QRegularExpression opener(QStringLiteral(R"(<!(--)?\[if\s([^\]]*)\]>)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(html.size());
    qsizetype pos = 0;
    while (true) {
        QRegularExpressionMatch m = opener.match(html, pos);
        if (!m.hasMatch())
            break;
        out += QStringView(html).mid(pos, m.capturedStart() - pos);
        const bool hidden = m.capturedLength(1) > 0;
        const QString closer = hidden ? QStringLiteral("<![endif]-->") : QStringLiteral("<![endif]>");
        const qsizetype bodyStart = m.capturedEnd();
        qsizetype close = html.indexOf(closer, bodyStart, Qt::CaseInsensitive);
        qsizetype bodyEnd = close < 0 ? html.size() : close;
        if (conditionHolds(m.captured(2)))
            out += QStringView(html).mid(bodyStart, bodyEnd - bodyStart);
        pos = close < 0 ? html.size() : close + closer.size();
    }
    out += QStringView(html).mid(pos);
    return out;
}

Reply prepare(const QString& fileName, const QByteArray& bytes) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    Reply reply;
    reply.contentType = mimeOf(suffix);
    if (!reply.contentType.startsWith("text/")) {
        reply.body = bytes;
        return reply;
    }
    const QByteArray charset = declaredCharset(bytes);
    QString text;
    if (charset == "utf-8" || charset == "utf8") {
        text = QString::fromUtf8(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    } else {
        // No declaration, or one of the Chinese code pages (gb2312, gbk, gb18030): all decode as GBK.
        text = codepage::fromGbk(bytes);
    }
    if (reply.contentType == "text/html")
        text = resolveConditionalComments(text);
    reply.body = text.toUtf8();
    reply.contentType += "; charset=utf-8";
    return reply;
}

bool isLargeFile(const QString& file) {
    return QFileInfo(file).size() >= (256 << 10);
}

bool isLargeDocument(const QUrl& url) {
    const std::optional<QString> file = fileFor(url);
    return file && isLargeFile(*file);
}

namespace {

void answer(QWebEngineUrlRequestJob* job, const Reply& reply) {
    auto* buffer = new QBuffer(job);
    buffer->setData(reply.body);
    buffer->open(QIODevice::ReadOnly);
    job->reply(reply.contentType, buffer);
}

std::optional<Reply> readAndPrepare(const QString& file) {
    QFile f(file);
    if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return prepare(file, f.readAll());
}

} // namespace

void Handler::requestStarted(QWebEngineUrlRequestJob* job) {
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    std::optional<QString> file = fileFor(job->requestUrl());
    if (!file) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // Large pages are read, decoded and resolved on a thread of the pool: the window goes on answering
    // while a page of many megabytes is prepared. Smaller files are answered at once, which is quicker
    // than the hop.
    if (!isLargeFile(*file)) {
        const std::optional<Reply> reply = readAndPrepare(*file);
        if (reply)
            answer(job, *reply);
        else
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The job goes away when the browser drops the request; the handler lives as long as the profile.
    QThreadPool::globalInstance()->start(
        [path = *file, guard = QPointer<QWebEngineUrlRequestJob>(job), this] {
            std::shared_ptr<const std::optional<Reply>> reply =
                std::make_shared<const std::optional<Reply>>(readAndPrepare(path));
            QMetaObject::invokeMethod(
                this,
                [guard, reply] {
                    if (!guard)
                        return;
                    if (*reply)
                        answer(guard, **reply);
                    else
                        guard->fail(QWebEngineUrlRequestJob::UrlNotFound);
                },
                Qt::QueuedConnection);
        });
}

} // namespace skinscheme
