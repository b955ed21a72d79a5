// The "skin:" URL scheme: serves the files of the skin folder to the embedded browser, nothing else.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>
#include <functional>
#include <optional>

namespace skinscheme {

// The scheme name ("skin"); pages live at skin:/<name relative to the skin folder>.
QByteArray schemeName();

// Registers the scheme with the engine. Must run before the first browser object exists; repeated
// calls do nothing.
void registerScheme();

// Where the skin folder is: asked on every request, so it follows the program folder.
void setRootSource(std::function<QString()> source);
QString root();

// The URL of a file of the skin folder, from its name relative to the folder ('/' or '\' separated).
QUrl urlFor(const QString& relativeName);

// The skin-folder name of an absolute path ('/' or '\' separated) or "file://" URL; nullopt when the
// path does not lie inside the skin folder.
std::optional<QString> relativeNameOf(const QString& pathOrFileUrl);

// The file a skin: URL names, resolved case-insensitively inside the skin folder; nullopt when the URL
// is not a skin: URL or would leave the folder.
std::optional<QString> fileFor(const QUrl& url);

// True for a file of the skin folder of 256 KB or more (a generated list or report of a long record):
// such a file is served as it is read, piece by piece, away from the user-interface thread, and its page
// is laid out once it has all arrived instead of after each piece the engine receives.
bool isLargeFile(const QString& file);
bool isLargeDocument(const QUrl& url);

// The bytes a file is served with and their content type.
struct Reply {
    QByteArray contentType;
    QByteArray body;
};

// Prepares a file's bytes for the browser: text is decoded from the Chinese code page (unless it says
// it is UTF-8) and served as UTF-8; HTML has its conditional comments resolved as a version-7 engine
// would.
Reply prepare(const QString& fileName, const QByteArray& bytes);

// Resolves the "<!--[if ...]>" blocks of an HTML text: blocks whose condition holds for a version-7
// engine are unwrapped, the others dropped.
QString resolveConditionalComments(const QString& html);

// The same for a text that arrives piece by piece: what feed() returns for each piece in turn, followed by
// what finish() returns, is what resolveConditionalComments() makes of the whole text. Only the part that
// may still turn out to be a block's start or end is held back.
class ConditionalComments {
public:
    QString feed(QStringView piece);
    QString finish();

private:
    QString take(bool last);

    QString m_pending;
    bool m_inBlock = false;
    bool m_shown = false; // the open block's condition holds
    QString m_closer;     // what ends the open block
};

// A file's bytes, read piece by piece, turned into what the browser is served (see prepare()): each piece
// is decoded, resolved and encoded as it comes, a character or a block start cut by a piece's end waiting
// for the next piece.
class ServedText {
public:
    // `head`: the file's first bytes (a kilobyte is enough), where a charset is declared.
    ServedText(const QString& fileName, QByteArrayView head);
    QByteArray contentType() const;
    // False for files served as they are (pictures and the like).
    bool isText() const { return m_text; }
    QByteArray feed(QByteArrayView bytes);
    QByteArray finish();

private:
    QByteArray serve(const QString& text);

    QByteArray m_type;
    bool m_text = false;
    bool m_html = false;
    bool m_gbk = false;
    QStringDecoder m_utf8{QStringDecoder::Utf8};
    QByteArray m_cut; // the start of a GBK character the last piece ended in
    ConditionalComments m_comments;
};

// The handler installed on the browser profile.
class Handler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override;
};

} // namespace skinscheme
