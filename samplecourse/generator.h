// The sample course generator's building blocks: the output folder, picture packs and the registries.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace samplecourse {

// The program folder the course is written into. Files are only rewritten when their bytes change,
// so a regenerated course keeps the times of everything that stayed the same.
class Course {
public:
    explicit Course(const QString& root);

    QString root() const { return m_root; }
    // Absolute path of a '/'-separated name inside the course.
    QString path(const QString& rel) const;

    void writeBytes(const QString& rel, const QByteArray& bytes);
    // Text as the program's own files hold it: GBK, lines ended by CR LF.
    void writeText(const QString& rel, const QString& text);
    // Writes only when the file does not exist yet (files the program itself changes later).
    void writeTextOnce(const QString& rel, const QString& text);
    void makeDir(const QString& rel);

    // Problems met so far; the generator fails when there is any.
    void fail(const QString& why) { m_errors << why; }
    const QStringList& errors() const { return m_errors; }

private:
    QString m_root;
    QStringList m_errors;
};

// The entries of one picture pack, written as dat/common/<name>.dat in the archive format.
class Pack {
public:
    // A JPEG picture of the pack; `file` is its entry name (e.g. "bk_finish.jpg").
    void addPicture(const QString& file, const QImage& image);
    // Any other entry, stored as it is.
    void addFile(const QString& name, const QByteArray& bytes);

    struct Entry {
        QString name;
        QByteArray bytes;
    };
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

using StepFn = void (*)(Course&);
using PackFn = void (*)(Pack&);

// Registration from the file that defines a generator, at static initialisation:
//   static const samplecourse::RegisterPack registration("menu_smenu", &buildMenuSmenu);
// Steps run in name order, then every pack is built and written in name order. A name has one
// generator: a second registration (for packs, in any case) fails the generation.
struct RegisterStep {
    RegisterStep(const char* name, StepFn fn);
};
struct RegisterPack {
    RegisterPack(const char* packName, PackFn fn);
};

// Runs every registered step and pack generator into `course`.
void generate(Course& course);

// A clearly labelled placeholder picture: a framed area with the label in the middle. Labels may hold
// several lines ('\n').
QImage placeholder(QSize size, const QString& label, QColor background = QColor(0xdd, 0xe6, 0xf2));
QByteArray toJpeg(const QImage& image);
QByteArray toPng(const QImage& image);
QByteArray toBmp(const QImage& image);

} // namespace samplecourse
