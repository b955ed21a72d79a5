// The course's settings file, learning-record template and video folder.
#include "samplecourse/generator.h"

#include "app/db.h"
#include "platform/mjpegavi.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Settings the program rewrites when it closes: written once, never over the learner's choices. The
// update hosts point at a server on this machine; with no public key, no downloaded updater is trusted.
void writeSettings(samplecourse::Course& course) {
    course.writeTextOnce(QStringLiteral("cfg.ini"), QStringLiteral("[Home]\n"
                                                                   "CustomerID=0\n"
                                                                   "[ExerPlay]\n"
                                                                   "AutoNext=0\n"
                                                                   "AutoHelp=0\n"
                                                                   "SlideInterval=5\n"
                                                                   "[Test]\n"
                                                                   "NeedLogin=0\n"
                                                                   "ShowHelp=0\n"
                                                                   "[Update]\n"
                                                                   "Host1=127.0.0.1:8989\n"
                                                                   "Host2=\n"
                                                                   "Host3=\n"
                                                                   "PublicKey=\n"));
}

// The empty learning-record database a first start copies to oprecord.mdb.
void writeTemplate(samplecourse::Course& course) {
    QTemporaryDir scratch;
    const QString built = scratch.path() + QStringLiteral("/0001.dat");
    QString error;
    if (!scratch.isValid() || !Db::createTemplate(built, &error)) {
        course.fail(QStringLiteral("cannot build the database template: %1").arg(error));
        return;
    }
    QFile f(built);
    if (!f.open(QIODevice::ReadOnly)) {
        course.fail(QStringLiteral("cannot read the database template"));
        return;
    }
    course.writeBytes(QStringLiteral("dat/tmdb/0001.dat"), f.readAll());
}

// Short lessons the player plays: a picture with the lesson's name and the running time.
void makeVideoFolder(samplecourse::Course& course) {
    course.makeDir(QStringLiteral("dat/video"));
    const struct {
        const char* file;
        int seconds;
        const char16_t* label;
    } clips[] = {{"lesson.1-1.avi", 3, u"第一课"},
                 {"lesson.1-2.avi", 10, u"第二课"},
                 {"lesson.2-1.avi", 5, u"第三课"},
                 {"lesson.2-2.avi", 8, u"第四课"}};
    for (const auto& c : clips)
        course.writeBytes(
            QStringLiteral("dat/video/") + QLatin1String(c.file),
            mjpegavi::clip(samplecourse::placeholder(QSize(160, 120), QString::fromUtf16(c.label)), c.seconds,
                           4));
}

const samplecourse::RegisterStep settings("cfg.ini", &writeSettings);
const samplecourse::RegisterStep dbTemplate("template", &writeTemplate);
const samplecourse::RegisterStep videos("video", &makeVideoFolder);

} // namespace
