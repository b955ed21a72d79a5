// Fuzz target: file-list archives read, then extracted as a picture pack and as a question archive.
#include "app/extractfiles.h"
#include "app/globals.h"
#include "app/records.h"
#include "tests/fuzz/fuzzsupport.h"

#include <QFile>
#include <QPixmap>
#include <QStringList>

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzsupport::Environment& env = fuzzsupport::environment();
    const QString pack = env.programDir + QStringLiteral("/dat/common/Fuzz_Pack.dat");
    fuzzsupport::writeFile(pack, data, size);

    // As start-up reads a picture pack, without the list: it must give what reading the list and
    // extracting it below gives, store and all. Both read the lists alike; what they make of them (the
    // order of the pictures and descriptions, the pack stored, where a failure stops) is what is compared.
    CKM startUp;
    Globals::s_pCurKM = &startUp;
    CExtractFiles packReader(pack);
    const CExtractFiles::PackLoad load = packReader.LoadPack();
    Globals::s_pCurKM = nullptr;
    const auto keysAndBytes = [](const CKM& store) {
        QStringList out;
        for (const CKM::RawImage& image : store.RawImages())
            out << image.key + QLatin1Char('=') + QString::fromLatin1(image.record->m_hData.toBase64());
        out.sort();
        return out;
    };

    CExtractFiles reader(pack);
    std::vector<FileInfo> list;
    const bool read = reader.ReadFileList(list);
    check(read == (load != CExtractFiles::PackLoad::Unreadable),
          "the pack read without its list reads otherwise");
    if (!read)
        check(packReader.lastError() == reader.lastError(), "the pack read without its list fails otherwise");
    if (read) {
        for (const FileInfo& e : list)
            check(e.m_nOffset >= 0 && e.m_nSize >= 0 && quint64(e.m_nOffset) + quint64(e.m_nSize) <= size,
                  "an accepted entry lies outside the archive");

        // As a picture pack: raw bytes into the subject's store, decoded when asked for.
        CKM subject;
        Globals::s_pCurKM = &subject;
        reader.m_bKeepRaw = true;
        const bool extracted = reader.ExtractFiles(list, QStringLiteral("notused"));
        check(extracted == (load == CExtractFiles::PackLoad::Loaded) &&
                  packReader.lastError() == reader.lastError(),
              "the pack read without its list extracts otherwise");
        check(keysAndBytes(startUp) == keysAndBytes(subject),
              "the pack read without its list stores otherwise");
        for (const CKM::RawImage& image : subject.RawImages()) {
            check(image.key.startsWith(QStringLiteral("fuzz_pack\\")), "a picture key without its pack");
            if (QPixmap* picture = subject.GetImage(image.key))
                check(!picture->isNull(), "a null picture handed out");
        }
        subject.ReleaseImages();
        Globals::s_pCurKM = nullptr;

        // As a question archive: pictures whose headers read handed to the question, decoded when shown.
        CExtractFiles question(pack);
        std::vector<std::unique_ptr<CDBImage>> pictures;
        question.m_pfnAddPicture = [&pictures](std::unique_ptr<CDBImage> image) {
            check(!image->m_hBitmap && !image->m_hData.isEmpty(),
                  "a question picture handed out without its bytes");
            pictures.push_back(std::move(image));
        };
        question.ExtractFiles(list, QStringLiteral("notused"));
        for (const std::unique_ptr<CDBImage>& image : pictures)
            if (auto picture = decodePicture(image->m_hData))
                check(!picture->isNull(), "a null picture decoded");
    }

    // Whatever the archive holds, the only file written is the course description of the skin folder.
    check(fuzzsupport::entries(env.workDir).isEmpty(), "something was written into the current folder");
    check(fuzzsupport::entries(env.programDir) ==
              QStringList({QStringLiteral("dat"), QStringLiteral("pf_blue")}),
          "something was written into the program folder");
    check(fuzzsupport::entries(env.programDir + QStringLiteral("/dat/common")) ==
              QStringList(QStringLiteral("Fuzz_Pack.dat")),
          "something was written beside the archive");
    const QStringList skin = fuzzsupport::entries(env.programDir + QStringLiteral("/pf_blue"));
    check(skin.isEmpty() || skin == QStringList(QStringLiteral(".course.dat")),
          "something other than the course description was written into the skin folder");
    QFile::remove(env.programDir + QStringLiteral("/pf_blue/.course.dat"));
    return 0;
}
