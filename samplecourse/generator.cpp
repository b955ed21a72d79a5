// The generator's output folder, the registries of steps and packs, and placeholder pictures.
#include "samplecourse/generator.h"

#include "app/archivewriter.h"
#include "platform/textfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <algorithm>
#include <map>
#include <string>

namespace samplecourse {

namespace {

// Collects step and pack generators registered at static initialisation into name-ordered maps,
// notes names registered twice, and writes the course into a folder. generate first turns each
// noted clash into a Course error, then runs every step in name order, then builds each pack,
// joins its entries with ArchiveWriter and writes dat/common/<name>.dat. Course only rewrites a
// file whose bytes differ, and it collects problems in its error list instead of stopping. The
// registries are function-local statics, so they exist before the first registration whatever
// order files initialise in.
std::map<std::string, StepFn>& steps() {
    static std::map<std::string, StepFn> registry;
    return registry;
}

std::map<std::string, PackFn>& packs() {
    static std::map<std::string, PackFn> registry;
    return registry;
}

// Names registered twice (a pack made by two generators would silently lose one of them).
QStringList& clashes() {
    static QStringList names;
    return names;
}

// Saves into an in-memory buffer; a quality of -1 leaves the choice to Qt's default for the
// format.
QByteArray encode(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, format, quality);
    return bytes;
}

} // namespace

RegisterStep::RegisterStep(const char* name, StepFn fn) {
    if (!steps().emplace(name, fn).second)
        clashes() << QStringLiteral("step %1").arg(QString::fromUtf8(name));
}

// The name is compared lowercased against every existing key, so "Menu" after "menu" is noted as a
// clash. The map itself is case-sensitive, so both entries are still stored.
RegisterPack::RegisterPack(const char* packName, PackFn fn) {
    // The program finds packs case-insensitively: two spellings of one name are one pack.
    const QString name = QString::fromUtf8(packName).toLower();
    for (const auto& [existing, _] : packs())
        if (QString::fromStdString(existing).toLower() == name)
            clashes() << QStringLiteral("pack %1").arg(QString::fromUtf8(packName));
    packs().emplace(packName, fn);
}

Course::Course(const QString& root) : m_root(QDir::cleanPath(root)) {}

QString Course::path(const QString& rel) const {
    return m_root + QLatin1Char('/') + rel;
}

void Course::makeDir(const QString& rel) {
    if (!QDir().mkpath(path(rel)))
        fail(QStringLiteral("cannot create folder %1").arg(rel));
}

// When the file is missing, open fails and the code goes on to write it. The size check skips
// reading files that cannot match.
void Course::writeBytes(const QString& rel, const QByteArray& bytes) {
    const QString file = path(rel);
    QFile existing(file);
    if (existing.open(QIODevice::ReadOnly) && existing.size() == bytes.size() && existing.readAll() == bytes)
        return;
    // The file is closed before replaceBytes so it is not held open while it is replaced.
    existing.close();
    QDir().mkpath(QFileInfo(file).path());
    if (!textfile::replaceBytes(file, bytes, false))
        fail(QStringLiteral("cannot write %1").arg(rel));
}

void Course::writeText(const QString& rel, const QString& text) {
    writeBytes(rel, textfile::toDisk(text));
}

// Only existence is checked, so a file that is already there keeps its content even when the text
// differs.
void Course::writeTextOnce(const QString& rel, const QString& text) {
    if (!QFileInfo::exists(path(rel)))
        writeText(rel, text);
}

void Pack::addPicture(const QString& file, const QImage& image) {
    m_entries.push_back({file, toJpeg(image)});
}

void Pack::addFile(const QString& name, const QByteArray& bytes) {
    m_entries.push_back({name, bytes});
}

// Clashes only add errors, so steps and packs still run and the caller sees every problem at once.
void generate(Course& course) {
    for (const QString& clash : clashes())
        course.fail(QStringLiteral("%1 is made by two generators; give it one").arg(clash));
    for (const auto& [name, fn] : steps())
        fn(course);
    for (const auto& [name, fn] : packs()) {
        Pack pack;
        fn(pack);
        ArchiveWriter writer;
        for (const Pack::Entry& e : pack.entries())
            writer.addFile(e.name, e.bytes);
        course.writeBytes(QStringLiteral("dat/common/%1.dat").arg(QString::fromStdString(name)),
                          writer.build());
    }
}

QImage placeholder(QSize size, const QString& label, QColor background) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter p(&image);
    p.setPen(QPen(background.darker(170), 1));
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    QFont font(QStringLiteral("WenQuanYi Zen Hei"));
    // The pixel size is one third of the height, kept within 9 to 28. For example, height 60 gives
    // 20, and height 120 gives 40, which is clamped to 28.
    font.setPixelSize(std::clamp(size.height() / 3, 9, 28));
    p.setFont(font);
    p.setPen(QColor(0x20, 0x30, 0x50));
    p.drawText(image.rect().adjusted(3, 1, -3, -1), Qt::AlignCenter | Qt::TextWordWrap, label);
    p.end();
    return image;
}

QByteArray toJpeg(const QImage& image) {
    return encode(image, "JPG", 90);
}

QByteArray toPng(const QImage& image) {
    return encode(image, "PNG", -1);
}

QByteArray toBmp(const QImage& image) {
    // Converted to 24-bit RGB first, so the BMP carries no alpha channel.
    return encode(image.convertToFormat(QImage::Format_RGB888), "BMP", -1);
}

} // namespace samplecourse
