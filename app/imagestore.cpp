// The subject's image store: raw picture bytes of the packs by name, decoded on demand.
#include "app/extractfiles.h"
#include "app/globals.h"
#include "app/records.h"
#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <algorithm>

namespace {

quint32 le(const QByteArray& b, qsizetype at, int bytes) {
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | quint8(b[at + i]);
    return v;
}

} // namespace

// Qt's decoders make a picture of a file cut short, filling the rest; course pictures must be whole.
bool isWholePicture(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xD8")) {
        // A whole JPEG ends its last scan with the end-of-image marker: a scan starts before the last
        // end marker and none after it. Searched from the ends, not through the whole scan data.
        const qsizetype end = bytes.lastIndexOf("\xFF\xD9");
        return end >= 0 && bytes.indexOf("\xFF\xDA") >= 0 && bytes.indexOf("\xFF\xDA", end) < 0;
    }
    if (bytes.startsWith("BM") && bytes.size() >= 54) {
        const quint32 compression = le(bytes, 30, 4);
        if (compression != 0 && compression != 3)
            return true;
        const qint64 width = qint32(le(bytes, 18, 4));
        const qint64 height = qAbs(qint64(qint32(le(bytes, 22, 4))));
        const qint64 stride = (width * qint64(le(bytes, 28, 2)) + 31) / 32 * 4;
        // Divided rather than multiplied: a header's width and height may make any product.
        const qint64 room = bytes.size() - qint64(le(bytes, 10, 4));
        return room >= 0 && (stride <= 0 || height <= room / stride);
    }
    return true;
}

std::unique_ptr<QPixmap> decodePicture(const QByteArray& bytes) {
    if (!isWholePicture(bytes))
        return nullptr;
    // Every image plug-in is loaded to find the one that reads the bytes unless the format is named and
    // looked up alone: course pictures are JPEG or BMP, which their first bytes tell.
    const char* format = bytes.startsWith("\xFF\xD8") ? "jpg" : bytes.startsWith("BM") ? "bmp" : nullptr;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(format == nullptr);
    QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    auto pixmap = std::make_unique<QPixmap>(QPixmap::fromImage(std::move(image)));
    if (pixmap->isNull())
        return nullptr;
    return pixmap;
}

void addImageRecord(QHash<QString, CDBImage*>& map, std::vector<std::unique_ptr<CDBImage>>& list,
                    std::unique_ptr<CDBImage> image) {
    map.insert(image->m_strName, image.get());
    list.push_back(std::move(image));
}

quint32 CImagePack::HashKey(QStringView name) {
    const char16_t* const c = name.utf16();
    const qsizetype n = name.size();
    quint64 h = HashStart(size_t(n));
    for (qsizetype at = 0; at < n; at += 8) {
        quint64 word = 0;
        for (qsizetype k = 0; k < 8 && at + k < n; ++k)
            word |= quint64(quint8(c[at + k])) << (8 * k);
        h = HashStep(h, word);
    }
    return HashEnd(h);
}

void CImagePack::BuildIndex(const quint32* hashes) {
    size_t count = 16;
    while (count < 2 * m_nRecords)
        count *= 2;
    m_arrSlots = std::make_unique<Slot[]>(count);
    m_nMask = count - 1;
    for (size_t i = 0; i < m_nRecords; ++i) {
        const QStringView key = m_arrRecords[i].m_strName;
        const quint32 hash = hashes[i];
        for (size_t at = hash & m_nMask;; at = (at + 1) & m_nMask) {
            Slot& slot = m_arrSlots[at];
            if (slot.record == 0 ||
                (slot.hash == hash && QStringView(m_arrRecords[slot.record - 1].m_strName) == key)) {
                slot = {hash, quint32(i + 1)};
                break;
            }
        }
    }
}

CDBImage* CImagePack::Find(QStringView key) const {
    if (!m_arrSlots || m_nRecords == 0)
        return nullptr;
    // A key of another pack is told at its first characters.
    if (key.size() < m_nPrefix ||
        key.first(m_nPrefix) != QStringView(m_arrRecords[0].m_strName).first(m_nPrefix))
        return nullptr;
    const quint32 hash = HashKey(key.sliced(m_nPrefix));
    for (size_t at = hash & m_nMask;; at = (at + 1) & m_nMask) {
        const Slot& slot = m_arrSlots[at];
        if (slot.record == 0)
            return nullptr;
        if (slot.hash == hash && QStringView(m_arrRecords[slot.record - 1].m_strName) == key)
            return &m_arrRecords[slot.record - 1];
    }
}

const CDBImage* CKM::FindRaw(const QString& key) const {
    if (const CDBImage* single = m_mapImage.value(key))
        return single;
    for (auto pack = m_arrPack.rbegin(); pack != m_arrPack.rend(); ++pack)
        if (const CDBImage* found = (*pack)->Find(key))
            return found;
    return nullptr;
}

std::vector<const CDBImage*> CKM::RawImages() const {
    std::vector<const CDBImage*> out;
    for (auto it = m_mapImage.cbegin(); it != m_mapImage.cend(); ++it)
        out.push_back(it.value());
    for (const auto& pack : m_arrPack)
        for (size_t i = 0; i < pack->m_nRecords; ++i) {
            const CDBImage* record = &pack->m_arrRecords[i];
            if (FindRaw(record->m_strName) == record)
                out.push_back(record);
        }
    return out;
}

void CKM::LoadImagePacks() {
    if (Globals::s_strAppPath.isEmpty())
        return;
    auto folder = paths::resolve(Globals::s_strAppPath, QStringLiteral("dat\\common"));
    if (!folder || !paths::dirExists(*folder))
        return;
    // Name order, so that a key present in two packs always resolves the same way.
    QStringList packs = QDir(*folder).entryList(QDir::Files);
    packs.erase(std::remove_if(packs.begin(), packs.end(),
                               [](const QString& n) {
                                   return !codepage::asciiLower(n).endsWith(QLatin1String(".dat"));
                               }),
                packs.end());
    std::sort(packs.begin(), packs.end());
    for (const QString& pack : packs) {
        CExtractFiles reader(paths::join(*folder, pack));
        std::vector<FileInfo> list;
        if (!reader.ReadFileList(list)) {
            // One damaged pack must not blank the pictures of every pack after it.
            Globals::WriteLog(pack + QStringLiteral(": ") + reader.lastError());
            messageBox(nullptr, QStringLiteral("读取文件列表失败，请与技术支持联系！"));
            continue;
        }
        reader.m_bKeepRaw = true;
        if (!reader.ExtractFiles(list, QStringLiteral("notused"))) {
            Globals::WriteLog(pack + QStringLiteral(": ") + reader.lastError());
            messageBox(nullptr, QStringLiteral("Extra files error ."));
        }
    }
}

QPixmap* CKM::GetImage(const QString& name) {
    const QString key = codepage::asciiLower(name);
    if (CDBImage* handed = m_mapPicture.value(key))
        return handed->m_hBitmap.get();
    const CDBImage* raw = FindRaw(key);
    if (!raw)
        return nullptr;
    auto pixmap = decodePicture(raw->m_hData);
    if (!pixmap)
        return nullptr;
    auto picture = std::make_unique<CDBImage>();
    // A copy of its own: the store's key is a view into its pack.
    picture->m_strName = QString(raw->m_strName.constData(), raw->m_strName.size());
    picture->m_hBitmap = std::move(pixmap);
    QPixmap* out = picture->m_hBitmap.get();
    addImageRecord(m_mapPicture, m_arrPicture, std::move(picture));
    return out;
}

void CKM::ReleaseImages() {
    m_mapPicture.clear();
    m_arrPicture.clear();
}

void CKM::FreeImageStore() {
    m_mapImage.clear();
    m_arrImage.clear();
    m_arrPack.clear();
}

std::unique_ptr<QPixmap> Globals::LoadBitmapFile(const QString& path) {
    // Course code names skin files with backslashes; they are found case-insensitively.
    QString file = path;
    if (!QFileInfo::exists(file)) {
        QString rel = path;
        rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString app = s_strAppPath + QLatin1Char('/');
        if (rel.startsWith(app))
            rel = rel.mid(app.size());
        auto resolved = paths::resolve(s_strAppPath, rel);
        if (!resolved)
            return nullptr;
        file = *resolved;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    return decodePicture(f.readAll());
}
