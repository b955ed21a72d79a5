// Writes the seed archives of the archive fuzz target: small, well-formed, one of each shape.
#include "app/archivewriter.h"
#include "tests/course/coursefixture.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

bool write(const QString& folder, const char* name, const ArchiveWriter& archive) {
    const bool ok = archive.write(folder + QLatin1Char('/') + QLatin1String(name));
    if (!ok)
        std::fprintf(stderr, "cannot write %s\n", name);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QByteArray picture = coursetest::jpeg(4, 3, QColor(255, 238, 255));

    // A picture pack behind a header, so that the list's base is not zero.
    ArchiveWriter pack;
    pack.setLeadingBytes("PACK");
    pack.addFile(QStringLiteral("bk_01.jpg"), picture);
    pack.addFile(QStringLiteral("BTN_OK_OUT.JPG"), coursetest::jpeg(2, 2, Qt::blue));
    pack.addFile(QStringLiteral("readme.txt"), "not a picture");
    pack.addFile(QStringLiteral("broken.jpg"), picture.left(picture.size() / 2));

    // A question archive: its course description and a frame picture.
    ArchiveWriter question;
    question.addFile(QStringLiteral("course.ini"),
                     "[Course]\nbackG_1=1001\\bk_1.jpg\nfocus_1=10,20,30,40\nTISHI_1=1\nTISHI_1_LC=1\n"
                     "TISHI_1_LINE_1=Click the cell\n");
    question.addFile(QStringLiteral("bk_1.jpg"), picture);

    // Directories, one inside the other.
    ArchiveWriter tree;
    ArchiveWriter& img = tree.addDirectory(QStringLiteral("img"));
    img.addFile(QStringLiteral("a.jpg"), picture);
    img.addDirectory(QStringLiteral("sub")).addFile(QStringLiteral("b.jpg"), picture);
    tree.addFile(QStringLiteral("c.jpg"), picture);

    ArchiveWriter empty;

    const bool ok = write(folder, "pack.dat", pack) && write(folder, "question.dat", question) &&
                    write(folder, "directories.dat", tree) && write(folder, "empty.dat", empty);
    return ok ? 0 : 1;
}
