// The "skin:" URL scheme: confined lookup, code-page conversion and conditional-comment resolution.
#include "platform/skinscheme.h"

#include "platform/codepage.h"
#include "platform/paths.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <algorithm>
#include <cstring>
#include <utility>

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

namespace {

// Hidden form "<!--[if c]>...<![endif]-->" and revealed form "<![if c]>...<![endif]>".
const QRegularExpression& blockOpener() {
    static const QRegularExpression opener(QStringLiteral(R"(<!(--)?\[if\s([^\]]*)\]>)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return opener;
}

} // namespace

QString resolveConditionalComments(const QString& html) {
    ConditionalComments resolver;
    QString out = resolver.feed(html);
    return out + resolver.finish();
}

QString ConditionalComments::feed(QStringView piece) {
    m_pending += piece;
    return take(false);
}

QString ConditionalComments::finish() {
    return take(true);
}

QString ConditionalComments::take(bool last) {
    QString out;
    qsizetype pos = 0;
    const qsizetype size = m_pending.size();
    while (pos < size) {
        if (!m_inBlock) {
            // Before the last piece, a block start that runs into the end of the text so far may still
            // be completed by the next piece: the text from there waits.
            const QRegularExpressionMatch m = blockOpener().match(
                m_pending, pos,
                last ? QRegularExpression::NormalMatch : QRegularExpression::PartialPreferFirstMatch);
            if (m.hasMatch()) {
                out += QStringView(m_pending).mid(pos, m.capturedStart() - pos);
                const bool hidden = m.capturedLength(1) > 0;
                m_closer = hidden ? QStringLiteral("<![endif]-->") : QStringLiteral("<![endif]>");
                m_shown = conditionHolds(m.captured(2));
                m_inBlock = true;
                pos = m.capturedEnd();
                continue;
            }
            const qsizetype waitFrom = m.hasPartialMatch() ? m.capturedStart() : size;
            out += QStringView(m_pending).mid(pos, waitFrom - pos);
            pos = waitFrom;
            break;
        }
        const qsizetype close = m_pending.indexOf(m_closer, pos, Qt::CaseInsensitive);
        if (close >= 0) {
            if (m_shown)
                out += QStringView(m_pending).mid(pos, close - pos);
            pos = close + m_closer.size();
            m_inBlock = false;
            continue;
        }
        // An unclosed block runs to the end of the text; before that, the end of this piece may hold the
        // start of its closer (and the pair of a character cut in two stays together).
        qsizetype waitFrom = last ? size : std::max(pos, size - (m_closer.size() - 1));
        if (!last && waitFrom > pos && m_pending.at(waitFrom - 1).isHighSurrogate())
            --waitFrom;
        if (m_shown)
            out += QStringView(m_pending).mid(pos, waitFrom - pos);
        pos = waitFrom;
        break;
    }
    m_pending.remove(0, pos);
    if (last)
        m_pending.clear();
    return out;
}

ServedText::ServedText(const QString& fileName, QByteArrayView head) {
    m_type = mimeOf(QFileInfo(fileName).suffix());
    m_text = m_type.startsWith("text/");
    m_html = m_type == "text/html";
    const QByteArray charset =
        declaredCharset(head.first(std::min<qsizetype>(head.size(), 1024)).toByteArray());
    // No declaration, or one of the Chinese code pages (gb2312, gbk, gb18030): all decode as GBK.
    m_gbk = charset != "utf-8" && charset != "utf8";
}

QByteArray ServedText::contentType() const {
    return m_text ? m_type + "; charset=utf-8" : m_type;
}

QByteArray ServedText::serve(const QString& text) {
    return (m_html ? m_comments.feed(text) : text).toUtf8();
}

QByteArray ServedText::feed(QByteArrayView bytes) {
    if (!m_text)
        return bytes.toByteArray();
    if (!m_gbk)
        return serve(m_utf8.decode(bytes));
    if (!m_cut.isEmpty()) {
        m_cut += bytes;
        const QByteArray joined = std::exchange(m_cut, QByteArray());
        return feed(joined);
    }
    size_t used = 0;
    const QString text = codepage::fromGbkPrefix(std::string_view(bytes.data(), size_t(bytes.size())), &used);
    m_cut = bytes.sliced(qsizetype(used)).toByteArray();
    return serve(text);
}

QByteArray ServedText::finish() {
    if (!m_text)
        return QByteArray();
    QString text =
        m_gbk ? codepage::fromGbk(std::exchange(m_cut, QByteArray())) : m_utf8.decode(QByteArrayView());
    QByteArray out = serve(text);
    if (m_html)
        out += m_comments.finish().toUtf8();
    return out;
}

Reply prepare(const QString& fileName, const QByteArray& bytes) {
    ServedText text(fileName, bytes);
    Reply reply;
    reply.contentType = text.contentType();
    if (text.isText()) {
        reply.body = text.feed(bytes);
        reply.body += text.finish();
    } else {
        reply.body = bytes;
    }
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

// Each piece read from a large text file: small enough to keep memory flat, large enough that the engine
// rarely has to ask twice to fill its pipe.
constexpr qint64 kPieceBytes = 256 << 10;

// A large text file served as it is read. The engine pulls it on its own I/O thread while the request
// lives, and it belongs to the request's job: nothing about it outlives the request, and the window's
// thread never holds the file.
class StreamedText final : public QIODevice {
public:
    StreamedText(const QString& path, QObject* parent) : QIODevice(parent), m_file(path) {}

    bool start() {
        if (!m_file.open(QIODevice::ReadOnly))
            return false;
        m_text.emplace(m_file.fileName(), m_file.peek(1024));
        return QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    QByteArray contentType() const { return m_text->contentType(); }

    bool isSequential() const override { return true; }
    // Not the length: what the file becomes is known only once it has been read.
    qint64 bytesAvailable() const override { return m_out.size() - m_outAt + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return m_ended && m_outAt == m_out.size(); }
    void close() override {
        m_file.close();
        QIODevice::close();
    }

protected:
    qint64 readData(char* data, qint64 maxlen) override {
        if (!fill(maxlen))
            return -1;
        // The end of a sequential device, as a socket reports it: the engine takes -1 at the end for the
        // end of the document (0 would make it wait for more).
        if (atEnd())
            return -1;
        const qint64 n = std::min<qint64>(maxlen, m_out.size() - m_outAt);
        std::memcpy(data, m_out.constData() + m_outAt, size_t(n));
        m_outAt += n;
        // Some engines ask atEnd() after each read instead: the end is found before they ask.
        if (m_outAt == m_out.size() && !fill(1))
            return -1;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Reads and converts until `want` bytes wait or the file has ended; false on a read error.
    bool fill(qint64 want) {
        while (!m_ended && m_out.size() - m_outAt < want) {
            // What the engine has read goes before more is added, or the whole page would pile up here.
            m_out.remove(0, m_outAt);
            m_outAt = 0;
            const QByteArray piece = m_file.read(kPieceBytes);
            if (piece.isEmpty() && m_file.error() != QFileDevice::NoError)
                return false;
            if (piece.isEmpty()) {
                m_out += m_text->finish();
                m_ended = true;
                m_file.close();
            } else {
                m_out += m_text->feed(piece);
            }
        }
        return true;
    }

    QFile m_file;
    std::optional<ServedText> m_text;
    QByteArray m_out; // converted, not read by the engine yet from m_outAt on
    qsizetype m_outAt = 0;
    bool m_ended = false;
};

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
    if (!QFileInfo(*file).isFile()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // Small files are answered at once, whole. A large page (a list or report of many thousand rows) is
    // streamed: the engine reads it on its own thread, piece by piece, so neither the window's thread nor
    // the memory of this process ever carries the whole page; the job owns what reads it.
    if (!isLargeFile(*file)) {
        QFile f(*file);
        if (!f.open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        const Reply reply = prepare(*file, f.readAll());
        auto* buffer = new QBuffer(job);
        buffer->setData(reply.body);
        buffer->open(QIODevice::ReadOnly);
        job->reply(reply.contentType, buffer);
        return;
    }
    if (!mimeOf(QFileInfo(*file).suffix()).startsWith("text/")) {
        auto* f = new QFile(*file, job);
        if (!f->open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        job->reply(mimeOf(QFileInfo(*file).suffix()), f);
        return;
    }
    auto* stream = new StreamedText(*file, job);
    if (!stream->start()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    job->reply(stream->contentType(), stream);
}

} // namespace skinscheme
