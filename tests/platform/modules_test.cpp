// The modules loaded on first use: what the video graph, the HTTP requests and the signature check do when
// their module is missing or broken, and that they work again once it can be loaded.
#include "platform/http.h"
#include "platform/mediaplayer.h"
#include "platform/mjpegavi.h"
#include "platform/module.h"
#include "platform/signature.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The first test vector of the Ed25519 definition: an empty message signed.
const QByteArray kPublicKey =
    QByteArray::fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
const QByteArray kSignature =
    QByteArray::fromHex("e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555f"
                        "b8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b");

// Points the loader at a folder of the test's own for as long as it lives.
struct ModuleFolder {
    explicit ModuleFolder(const QString& dir) { module::setFolder(dir); }
    ~ModuleFolder() { module::setFolder(QStringLiteral(VELMORA_BIN_DIR)); }
};

// What each service gives with the modules as they are now: a clip played, a request, a signature.
struct Outcome {
    bool rendered;
    bool session;
    bool requestOk;
    bool sinkCalled;
    QString requestError;
    bool verified;
};

QStringList g_warnings;

void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg)
        g_warnings << text;
}

Outcome useModules(const QString& clip) {
    Outcome o{};
    QWidget area;
    area.resize(160, 120);
    MediaPlayer player;
    o.rendered = player.render(clip, &area);
    if (!o.rendered) {
        // Nothing is loaded: every control refuses, nothing is reported.
        EXPECT_FALSE(player.isOpen());
        EXPECT_FALSE(player.run());
        EXPECT_FALSE(player.pause());
        EXPECT_EQ(player.state(), MediaPlayer::Stopped);
        qint64 t = 0;
        int v = 0;
        EXPECT_FALSE(player.duration(t));
        EXPECT_FALSE(player.volume(v));
        EXPECT_FALSE(player.getEvent(v));
    }
    o.session = http::openSession();
    // Port 1 of this machine: refused at once when the library runs.
    const http::Result r = http::get(QStringLiteral("http://127.0.0.1:1/"), http::Limits{2000, 2000},
                                     [&o](const char*, size_t) { return o.sinkCalled = true; });
    o.requestOk = r.ok;
    o.requestError = r.error;
    o.verified = signature::verify(QByteArray(), kSignature, kPublicKey);
    return o;
}

TEST(Modules, WithoutItsModuleAFeatureFailsAsItsLibraryWouldAndWorksOnceTheModuleIsThere) {
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip.avi"));
    {
        QImage bg(64, 48, QImage::Format_RGB32);
        bg.fill(Qt::blue);
        QFile f(clip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(mjpegavi::clip(bg, 1, 4));
    }

    QTemporaryDir empty, garbage, wrong;
    for (const char* name : {"libvelmora_media.so", "libvelmora_net.so"}) {
        QFile f(garbage.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x7f"
                "ELF and nothing a loader can use");
    }
    // Each module in the other's place: a real library without the entry point asked for.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_BIN_DIR "/libvelmora_net.so"),
                            wrong.filePath(QStringLiteral("libvelmora_media.so"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_BIN_DIR "/libvelmora_media.so"),
                            wrong.filePath(QStringLiteral("libvelmora_net.so"))));

    const struct {
        const char* name;
        QString folder;
        const char* logged; // what the warning log says of each module
    } broken[] = {{"missing", empty.path(), "is missing"},
                  {"not a library", garbage.path(), ""},
                  {"no entry point", wrong.path(), "has no entry point"},
                  {"from another build", QStringLiteral(VELMORA_STALE_MODULES_DIR),
                   "was built for interface an older build, this program needs"}};
    for (const auto& c : broken) {
        SCOPED_TRACE(c.name);
        const ModuleFolder folder(c.folder);
        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
        const Outcome o = useModules(clip);
        qInstallMessageHandler(previous);
        for (const char* name : {"module velmora_media: ", "module velmora_net: "}) {
            const auto logged = std::find_if(g_warnings.cbegin(), g_warnings.cend(), [&](const QString& w) {
                return w.startsWith(QLatin1String(name)) && w.contains(QLatin1String(c.logged));
            });
            EXPECT_NE(logged, g_warnings.cend()) << name << g_warnings.join(u'\n').toStdString();
        }
        EXPECT_FALSE(o.rendered);
        EXPECT_FALSE(o.session);
        EXPECT_FALSE(o.requestOk);
        EXPECT_FALSE(o.sinkCalled);
        EXPECT_FALSE(o.requestError.isEmpty());
        EXPECT_FALSE(o.verified);
    }

    // The usual places: the build tree's program folder holds both modules.
    const Outcome o = useModules(clip);
    EXPECT_TRUE(o.rendered);
    EXPECT_TRUE(o.session);
    EXPECT_FALSE(o.requestOk) << "nothing listens on port 1";
    EXPECT_NE(o.requestError, QStringLiteral("the HTTP library cannot be loaded"));
    EXPECT_TRUE(o.verified);
    QByteArray changed = kSignature;
    changed[10] = char(changed[10] ^ 1);
    EXPECT_FALSE(signature::verify(QByteArray(), changed, kPublicKey));
}

} // namespace
