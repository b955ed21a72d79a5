// The subject's image store: raw picture bytes of the packs by name, decoded on demand.
#include "app/extractfiles.h"
#include "app/globals.h"
#include "app/records.h"
#include "platform/ascii.h"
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

// What the segments before a JPEG's first scan tell: the size its frame header (SOF0 to SOF15 but DHT, JPG
// and DAC) gives, and where the first scan starts; an empty size and -1 where the markers do not lead there
// within the bytes.
struct JpegHeader {
    QSize size;
    qsizetype firstScan = -1;
};
JpegHeader jpegHeader(const QByteArray& bytes) {
    JpegHeader out;
    const auto* c = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype at = 2;
    while (at + 4 <= n) {
        if (c[at] != 0xFF)
            return out;
        const uchar marker = c[at + 1];
        // Fill bytes, and markers that stand alone without a length.
        if (marker == 0xFF || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (marker == 0xDA) {
            out.firstScan = at;
            return out;
        }
        const qsizetype length = qsizetype(c[at + 2]) << 8 | c[at + 3];
        if (length < 2)
            return out;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && out.size.isEmpty() && length >= 7 && at + 9 <= n)
            out.size = QSize(c[at + 7] << 8 | c[at + 8], c[at + 5] << 8 | c[at + 6]);
        at += 2 + length;
    }
    return out;
}

} // namespace

// Qt's decoders make a picture of a file cut short, filling the rest; course pictures must be whole.
bool isWholePicture(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xD8")) {
        // A whole JPEG ends its last scan with the end-of-image marker: a scan starts before the last
        // end marker and none after it. Searched from the ends, not through the whole scan data.
        const qsizetype end = bytes.lastIndexOf("\xFF\xD9");
        if (end < 0)
            return false;
        // The segments lead to the first scan in a few steps; only a header they do not lead through is
        // searched byte by byte.
        const bool scan = jpegHeader(bytes).firstScan >= 0 || bytes.indexOf("\xFF\xDA") >= 0;
        return scan && bytes.indexOf("\xFF\xDA", end) < 0;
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

namespace {

// Every image plug-in is loaded to find the one that reads the bytes unless the format is named and looked
// up alone: course pictures are JPEG or BMP, which their first bytes tell.
void nameFormat(QImageReader& reader, const QByteArray& bytes) {
    const char* format = bytes.startsWith("\xFF\xD8") ? "jpg" : bytes.startsWith("BM") ? "bmp" : nullptr;
    if (format) {
        reader.setFormat(format);
        reader.setAutoDetectImageFormat(false);
    }
}

QImage decodedImage(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    nameFormat(reader, bytes);
    return reader.read();
}

} // namespace

QSize pictureSize(const QByteArray& bytes) {
    if (!isWholePicture(bytes))
        return QSize();
    // Course pictures are JPEGs, read by the hundred while a question is built: their size is read straight
    // from the frame header; anything else goes through Qt's reader, as decodePicture() does.
    QSize size = bytes.startsWith("\xFF\xD8") ? jpegHeader(bytes).size : QSize();
    if (size.isEmpty()) {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        QImageReader reader(&buffer);
        nameFormat(reader, bytes);
        if (!reader.canRead())
            return QSize();
        size = reader.size();
    }
    return size.isValid() && !size.isEmpty() ? size : QSize();
}

std::unique_ptr<QPixmap> decodePicture(const QByteArray& bytes) {
    if (!isWholePicture(bytes))
        return nullptr;
    QImage image = decodedImage(bytes);
    if (image.isNull())
        return nullptr;
    auto pixmap = std::make_unique<QPixmap>(QPixmap::fromImage(std::move(image)));
    if (pixmap->isNull())
        return nullptr;
    return pixmap;
}

QPixmap keyedPicture(QImage image, QRgb transparent) {
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const QRgb key = transparent & 0x00FFFFFFu;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            if ((line[x] & 0x00FFFFFFu) == key)
                line[x] = 0;
    }
    return QPixmap::fromImage(std::move(image));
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

namespace {

// Calls `f` with the characters of a pack entry's name and their count: the archive's bytes of a plain ASCII
// name, or the text of any other.
template <class F> auto withName(const CImagePack& pack, const CImagePack::Entry& e, F&& f) {
    if (e.flags & CImagePack::kNameInBytes)
        return f(reinterpret_cast<const uchar*>(pack.m_aBytes.constData()) + e.nameStart,
                 qsizetype(e.nameLength));
    return f(reinterpret_cast<const char16_t*>(pack.m_strNames.constData()) + e.nameStart,
             qsizetype(e.nameLength));
}

// The `n` characters of `a` and `b` are equal once the ASCII capitals of `a` (and of `b`, unless it is
// lowered already) are lowered.
template <bool kLoweredB, class A, class B> bool equalLowered(const A* a, const B* b, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (toAsciiLower(char16_t(a[i])) != (kLoweredB ? char16_t(b[i]) : toAsciiLower(char16_t(b[i]))))
            return false;
    return true;
}

} // namespace

QString CImagePack::Key(size_t i) const {
    const QString name = withName(*this, m_arrEntries[i], [](const auto* c, qsizetype n) {
        QString text(n, Qt::Uninitialized);
        std::copy_n(c, n, reinterpret_cast<char16_t*>(text.data()));
        return text;
    });
    return m_strPrefix + codepage::asciiLower(name);
}

CDBImage* CImagePack::Record(size_t i) const {
    if (m_arrRecords.empty())
        m_arrRecords.resize(m_nRecords);
    std::unique_ptr<CDBImage>& record = m_arrRecords[i];
    if (!record) {
        record = std::make_unique<CDBImage>();
        record->m_hData =
            QByteArray::fromRawData(m_aBytes.constData() + m_arrEntries[i].offset, m_arrEntries[i].size);
    }
    return record.get();
}

[[gnu::hot]] void CImagePack::BuildIndex() {
    size_t count = 16;
    while (count < 2 * m_nRecords)
        count *= 2;
    m_arrSlots = std::make_unique<quint32[]>(count);
    m_nMask = count - 1;
    for (size_t i = 0; i < m_nRecords; ++i) {
        const Entry& e = m_arrEntries[i];
        for (size_t at = e.hash & m_nMask;; at = (at + 1) & m_nMask) {
            quint32& slot = m_arrSlots[at];
            if (slot == 0) {
                slot = quint32(i + 1);
                break;
            }
            const Entry& other = m_arrEntries[slot - 1];
            const bool same = other.hash == e.hash && other.nameLength == e.nameLength &&
                              withName(*this, other, [&](const auto* a, qsizetype n) {
                                  return withName(*this, e, [&](const auto* b, qsizetype) {
                                      return equalLowered<false>(a, b, n);
                                  });
                              });
            if (same) {
                slot = quint32(i + 1);
                break;
            }
        }
    }
}

CDBImage* CImagePack::Find(QStringView key) const {
    if (!m_arrSlots || m_nRecords == 0)
        return nullptr;
    // A key of another pack is told at its first characters.
    const qsizetype prefix = m_strPrefix.size();
    if (key.size() < prefix || key.first(prefix) != m_strPrefix)
        return nullptr;
    const QStringView name = key.sliced(prefix);
    const quint32 hash = HashKey(name);
    for (size_t at = hash & m_nMask;; at = (at + 1) & m_nMask) {
        const quint32 slot = m_arrSlots[at];
        if (slot == 0)
            return nullptr;
        const Entry& e = m_arrEntries[slot - 1];
        if (e.hash == hash && qsizetype(e.nameLength) == name.size() &&
            withName(*this, e,
                     [&](const auto* c, qsizetype n) { return equalLowered<true>(c, name.utf16(), n); }))
            return Record(slot - 1);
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

std::vector<CKM::RawImage> CKM::RawImages() const {
    std::vector<RawImage> out;
    for (auto it = m_mapImage.cbegin(); it != m_mapImage.cend(); ++it)
        out.push_back({it.value()->m_strName, it.value()});
    for (const auto& pack : m_arrPack)
        for (size_t i = 0; i < pack->m_nRecords; ++i) {
            QString key = pack->Key(i);
            const CDBImage* record = pack->Record(i);
            if (FindRaw(key) == record)
                out.push_back({std::move(key), record});
        }
    return out;
}

// Hot, as the functions of CExtractFiles::LoadPack() it calls are: see there.
[[gnu::hot]] void CKM::LoadImagePacks() {
    // A pack read now may hold a key anew: nothing decoded before stands for it.
    m_mapKept.clear();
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
        switch (reader.LoadPack()) {
        case CExtractFiles::PackLoad::Loaded:
            break;
        case CExtractFiles::PackLoad::Unreadable:
            // One damaged pack must not blank the pictures of every pack after it.
            Globals::WriteLog(pack + QStringLiteral(": ") + reader.lastError());
            messageBox(nullptr, QStringLiteral("读取文件列表失败，请与技术支持联系！"));
            break;
        case CExtractFiles::PackLoad::Failed:
            Globals::WriteLog(pack + QStringLiteral(": ") + reader.lastError());
            messageBox(nullptr, QStringLiteral("Extra files error ."));
            break;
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
    // The key found it: it is the record's own, lower-cased.
    picture->m_strName = key;
    picture->m_hBitmap = std::move(pixmap);
    QPixmap* out = picture->m_hBitmap.get();
    addImageRecord(m_mapPicture, m_arrPicture, std::move(picture));
    return out;
}

QPixmap CKM::KeptImage(const QString& name, std::optional<QRgb> transparent) const {
    const std::pair<QString, QRgb> key(codepage::asciiLower(name),
                                       transparent ? *transparent | 0xFF000000u : 0);
    if (const auto kept = m_mapKept.constFind(key); kept != m_mapKept.cend())
        return kept.value();
    QImage image;
    if (const CDBImage* handed = m_mapPicture.value(key.first)) {
        image = handed->m_hBitmap->toImage();
    } else {
        const CDBImage* raw = FindRaw(key.first);
        if (!raw || !isWholePicture(raw->m_hData))
            return QPixmap();
        image = decodedImage(raw->m_hData);
    }
    if (image.isNull())
        return QPixmap();
    QPixmap picture =
        transparent ? keyedPicture(std::move(image), *transparent) : QPixmap::fromImage(std::move(image));
    if (!picture.isNull())
        m_mapKept.insert(key, picture);
    return picture;
}

QSize CKM::ImageSize(const QString& name) const {
    const QString key = codepage::asciiLower(name);
    if (const CDBImage* handed = m_mapPicture.value(key))
        return handed->m_hBitmap->size();
    const CDBImage* raw = FindRaw(key);
    return raw ? pictureSize(raw->m_hData) : QSize();
}

void CKM::ReleaseImages() {
    m_mapPicture.clear();
    m_arrPicture.clear();
}

void CKM::FreeImageStore() {
    m_mapKept.clear();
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
