// File-list archives: the list at the end of the file is read backwards and checked before any use.
#include "app/extractfiles.h"

#include "app/globals.h"
#include "app/records.h"
#include "platform/codepage.h"
#include "platform/msgbox.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <limits>

namespace {

constexpr char kTrailer[] = "This is a file list .";
constexpr qint64 kTrailerLength = sizeof(kTrailer) - 1;
// Smallest entry: offset, size, flags, an empty name and its length.
constexpr qint64 kMinEntry = 4 + 4 + 1 + 4;
constexpr quint32 kMaxName = 260;

// A name may hold folders (never created) but must stay inside its folder.
bool confinedName(const QString& name) {
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    if (name.size() >= 2 && name[1] == QLatin1Char(':'))
        return false;
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = n.split(QLatin1Char('/'));
    if (parts.size() > CExtractFiles::kMaxDepth)
        return false;
    for (const QString& p : parts)
        if (p == QLatin1String(".."))
            return false;
    return true;
}

// The archive's file name without its folder and its last four characters ("Menu_PlixMain").
QString archiveStem(const QString& path) {
    QString normalized = path;
    normalized.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString name = QFileInfo(normalized).fileName();
    name.chop(4);
    return name;
}

// Text-mode write of the description: a bare LF becomes CR LF; an existing CR LF stays as it is.
QByteArray toTextMode(const QByteArray& bytes) {
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 16 + 2);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            out.append('\r');
        out.append(bytes[i]);
    }
    return out;
}

// A whole picture in a format Qt knows, with a sensible size in its header; no pixels are decoded.
bool readablePicture(QByteArray bytes) {
    if (!isWholePicture(bytes))
        return false;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return false;
    const QSize size = reader.size();
    return size.isValid() && !size.isEmpty();
}

} // namespace

// The whole archive, read at once. Not mapped: mapping, faulting in and unmapping every page of a
// pack costs far more than one read of it.
struct CExtractFiles::Bytes {
    QByteArray bytes;
    const uchar* data = nullptr;
    qint64 size = 0;
    QString stem; // archiveStem() of the path, made once rather than once per picture

    bool open(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QByteArray all = file.readAll();
        if (all.size() != file.size())
            return false;
        use(all, path);
        return true;
    }
    void use(const QByteArray& all, const QString& path) {
        bytes = all;
        data = reinterpret_cast<const uchar*>(bytes.constData());
        size = bytes.size();
        stem = archiveStem(path);
    }
    quint32 u32(qint64 pos) const {
        return quint32(data[pos]) | quint32(data[pos + 1]) << 8 | quint32(data[pos + 2]) << 16 |
               quint32(data[pos + 3]) << 24;
    }
    QByteArray slice(qint64 pos, qint64 len) const {
        return QByteArray(reinterpret_cast<const char*>(data + pos), len);
    }
};

CExtractFiles::CExtractFiles(const QString& path) : m_strPath(path) {}

bool CExtractFiles::Fail(const QString& why) {
    m_strError = why;
    return false;
}

bool CExtractFiles::ReadString(const Bytes& file, qint64& pos, qint64 lowest, QByteArray& text) {
    if (pos - 4 < lowest)
        return Fail(QStringLiteral("name length outside the list"));
    const quint32 len = file.u32(pos - 4);
    if (len >= kMaxName)
        return Fail(QStringLiteral("name of %1 bytes").arg(len));
    if (pos - 4 - qint64(len) < lowest)
        return Fail(QStringLiteral("name outside the list"));
    pos -= 4 + qint64(len);
    text = file.slice(pos, len);
    return true;
}

bool CExtractFiles::ReadEntry(const Bytes& file, qint64& pos, qint64 lowest, FileInfo& entry) {
    QByteArray name;
    if (!ReadString(file, pos, lowest, name))
        return false;
    if (pos - 9 < lowest)
        return Fail(QStringLiteral("entry outside the list"));
    entry.m_strName = codepage::fromGbk(name);
    entry.m_byFlags = file.data[pos - 1];
    const quint32 size = file.u32(pos - 5);
    const quint32 offset = file.u32(pos - 9);
    pos -= 9;
    if (!confinedName(entry.m_strName))
        return Fail(QStringLiteral("entry name leaves its folder: %1").arg(entry.m_strName));
    // Offsets are relative until the list's base is known; both fit an int once checked.
    entry.m_nSize = size > quint32(std::numeric_limits<int>::max()) ? -1 : int(size);
    entry.m_nOffset = offset > quint32(std::numeric_limits<int>::max()) ? -1 : int(offset);
    if (entry.m_nSize < 0 || entry.m_nOffset < 0)
        return Fail(QStringLiteral("entry offset or size out of range"));
    return true;
}

bool CExtractFiles::ReadList(const Bytes& file, qint64 listEnd, qint64 lowest, std::vector<FileInfo>& list,
                             qint64* listStart) {
    list.clear();
    if (listEnd - 8 < lowest)
        return Fail(QStringLiteral("no room for the list header"));
    const quint32 count = file.u32(listEnd - 4);
    const qint64 base = file.u32(listEnd - 8);
    qint64 pos = listEnd - 8;
    if (qint64(count) > (pos - lowest) / kMinEntry)
        return Fail(QStringLiteral("entry count %1 does not fit the list").arg(count));
    if (qint64(count) > m_nEntriesLeft)
        return Fail(QStringLiteral("directories share their entries"));
    m_nEntriesLeft -= count;
    list.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        FileInfo entry;
        if (!ReadEntry(file, pos, lowest, entry)) {
            list.clear();
            return false;
        }
        list.push_back(entry);
    }
    // Every entry's data must lie in the data area below the list.
    for (FileInfo& e : list) {
        const qint64 start = qint64(e.m_nOffset) + base;
        if (start < lowest || start + e.m_nSize > pos) {
            // The message is made before clear() destroys the entry it names.
            Fail(QStringLiteral("data of %1 lies outside the data area").arg(e.m_strName));
            list.clear();
            return false;
        }
        e.m_nOffset = int(start);
    }
    if (listStart)
        *listStart = pos;
    return true;
}

bool CExtractFiles::CheckTree(const Bytes& file, const std::vector<FileInfo>& list, qint64 limit, int depth) {
    for (const FileInfo& e : list) {
        if (e.m_nOffset < 0 || e.m_nSize < 0 || qint64(e.m_nOffset) + e.m_nSize > limit)
            return Fail(QStringLiteral("data of %1 lies outside the archive").arg(e.m_strName));
        if (!e.isDirectory())
            continue;
        if (depth >= kMaxDepth)
            return Fail(QStringLiteral("directories nested deeper than %1").arg(kMaxDepth));
        std::vector<FileInfo> children;
        qint64 childLimit = 0;
        if (!ReadList(file, qint64(e.m_nOffset) + e.m_nSize, e.m_nOffset, children, &childLimit))
            return false;
        if (!CheckTree(file, children, childLimit, depth + 1))
            return false;
    }
    return true;
}

bool CExtractFiles::ReadFileList(std::vector<FileInfo>& list) {
    m_strError.clear();
    m_aArchive.clear();
    list.clear();
    Bytes file;
    if (!file.open(m_strPath))
        return Fail(QStringLiteral("cannot open %1").arg(m_strPath));
    const qint64 trailerEnd = file.size - 4;
    if (trailerEnd < kTrailerLength || file.u32(trailerEnd) != kTrailerLength ||
        file.slice(trailerEnd - kTrailerLength, kTrailerLength) != QByteArray(kTrailer))
        return Fail(QStringLiteral("no file list trailer"));
    m_nEntriesLeft = file.size / kMinEntry;
    std::vector<FileInfo> read;
    qint64 listStart = 0;
    if (!ReadList(file, trailerEnd - kTrailerLength, 0, read, &listStart))
        return false;
    if (!CheckTree(file, read, listStart, 0))
        return false;
    list = std::move(read);
    m_aArchive = file.bytes;
    return true;
}

bool CExtractFiles::ExtractFiles(const std::vector<FileInfo>& list, const QString& outputFolder) {
    m_strError.clear();
    if (m_strPath.isEmpty() || !QFileInfo(m_strPath).isFile())
        return Fail(QStringLiteral("no archive %1").arg(m_strPath));
    Bytes file;
    if (!m_aArchive.isNull())
        file.use(m_aArchive, m_strPath);
    else if (!file.open(m_strPath))
        return Fail(QStringLiteral("cannot open %1").arg(m_strPath));
    // The list may come from anywhere: nothing outside the file is ever touched.
    for (const FileInfo& e : list)
        if (e.m_nOffset < 0 || e.m_nSize < 0 || qint64(e.m_nOffset) + e.m_nSize > file.size)
            return Fail(QStringLiteral("data of %1 lies outside the archive").arg(e.m_strName));
    m_nEntriesLeft = file.size / kMinEntry;
    return ProcessList(file, list, outputFolder, 0);
}

bool CExtractFiles::ProcessList(const Bytes& file, const std::vector<FileInfo>& list,
                                const QString& outputFolder, int depth) {
    for (const FileInfo& e : list) {
        const bool ok = e.isDirectory() ? ExtractDirectory(file, outputFolder, e, depth + 1)
                                        : ExtractEntry(file, outputFolder, e);
        if (!ok)
            return false;
    }
    return true;
}

bool CExtractFiles::ExtractEntry(const Bytes& file, const QString& outputFolder, const FileInfo& entry) {
    if (outputFolder.isEmpty() || entry.isDirectory())
        return Fail(QStringLiteral("no output folder"));
    const QString lower = codepage::asciiLower(entry.m_strName);
    if (lower.contains(QLatin1String(".ini"))) {
        const QByteArray bytes = file.slice(entry.m_nOffset, entry.m_nSize);
        // A handover file, rewritten at every question load: no need for a synced temporary file,
        // whose flush to disk costs more than the whole rest of the extraction. A failed write
        // leaves no partial description behind.
        QFile out(Globals::SkinPath(QStringLiteral(".course.dat")));
        const QByteArray text = toTextMode(bytes);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size() ||
            !out.flush()) {
            out.remove();
            messageBox(nullptr, QStringLiteral("创建course.dat失败，请与技术支持联系！"));
            return Fail(QStringLiteral("cannot write .course.dat"));
        }
        return true;
    }
    if (!lower.contains(QLatin1String(".jpg")))
        return true;

    auto image = std::make_unique<CDBImage>();
    if (m_bKeepRaw) {
        CKM* store = Globals::s_pCurKM;
        if (!store)
            return Fail(QStringLiteral("no subject holds the image store"));
        image->m_strName = codepage::asciiLower(file.stem) + QLatin1Char('\\') + lower;
        image->m_hData = file.slice(entry.m_nOffset, entry.m_nSize);
        addImageRecord(store->m_mapImage, store->m_arrImage, std::move(image));
        return true;
    }
    // A question shows one frame at a time: its pictures are decoded when first shown. Only the header
    // is read here, so that what is not a picture at all still fails the load.
    QByteArray bytes = file.slice(entry.m_nOffset, entry.m_nSize);
    if (!readablePicture(bytes))
        return Fail(QStringLiteral("picture %1 cannot be decoded").arg(entry.m_strName));
    image->m_strName = file.stem + QLatin1Char('\\') + lower;
    image->m_hData = std::move(bytes);
    if (m_pfnAddPicture)
        m_pfnAddPicture(std::move(image));
    return true;
}

bool CExtractFiles::ExtractDirectory(const Bytes& file, const QString& outputFolder, const FileInfo& entry,
                                     int depth) {
    if (depth > kMaxDepth)
        return Fail(QStringLiteral("directories nested deeper than %1").arg(kMaxDepth));
    QString folder = outputFolder;
    if (!folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('\\');
    folder += entry.m_strName;
    std::vector<FileInfo> children;
    if (!ReadList(file, qint64(entry.m_nOffset) + entry.m_nSize, entry.m_nOffset, children, nullptr))
        return false;
    return ProcessList(file, children, folder, depth);
}
