// The "skin:" URL scheme: serves the files of the skin folder to the embedded browser, nothing else.
#pragma once

#include <QByteArray>
#include <QString>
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
// such a file is prepared away from the user-interface thread, and its page is laid out once it has
// all arrived instead of after each piece the engine receives.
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

// The handler installed on the browser profile.
class Handler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override;
};

} // namespace skinscheme
