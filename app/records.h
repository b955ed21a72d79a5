// Catalogue records: subjects, chapters, knowledge points, question records, videos and papers.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CKM;
class CZhangjie;
class CZSD;
class CTM;
class CVideo;
class CTest;
class CTestTM;

// Question status.
enum {
    TMSTATUS_NOTDONE = 0,
    TMSTATUS_UNFINISHED = -1,
    TMSTATUS_FINISHED = 1,
    TMSTATUS_MASTERED = 2,
};

// State of a paper item in the running exam.
enum {
    TESTTM_UNSEEN = 0,
    TESTTM_SEEN = 1,
    TESTTM_MARKED = 2,
};

// One picture: raw bytes in the store, or a decoded bitmap handed out to the simulated interface.
class CDBImage {
public:
    // <pack>\<file>, lower-cased in the store; empty in the records of a picture pack, whose keys the pack
    // holds (CImagePack::Key()).
    QString m_strName;
    // The whole archive a question picture came from: m_hData views into it rather than holding a copy
    // (a picture pack's records view their CImagePack), so a copy of m_hData is only good while its
    // record lives.
    QByteArray m_aArchive;
    QByteArray m_hData;                 // raw file bytes (store records, question pictures not yet decoded)
    QSize m_size;                       // size given by the header (question pictures, read once)
    std::unique_ptr<QPixmap> m_hBitmap; // decoded picture (handed-out records, question pictures once shown)

    CDBImage() = default;
    ~CDBImage();
    CDBImage(const CDBImage&) = delete;
    CDBImage& operator=(const CDBImage&) = delete;
};

// One picture pack of the store: the pack's bytes, read once, and where its pictures and their names lie in
// them. Plain ASCII names are compared where the archive holds them; only names decoded from the Chinese
// code page (or given in a list) are held as text. Its index finds a picture by key, comparing the name in
// any case; the record a lookup hands out is made when a key first finds it, and views the bytes rather
// than holding a copy. A pack so costs a handful of allocations and a few bytes a picture: packs are read at
// every start, where each page of memory touched the first time costs a page fault.
class CImagePack {
public:
    QByteArray m_aBytes;
    // The names that are not plain ASCII bytes of m_aBytes, in their case in the archive.
    QString m_strNames;
    // "<pack>\" lower-cased: every key of the pack begins with it.
    QString m_strPrefix;
    struct Entry {
        quint32 nameStart; // the name's place in m_aBytes (kNameInBytes) or in m_strNames
        quint32 nameLength;
        quint32 offset; // the picture's bytes in m_aBytes
        quint32 size;
        quint32 hash; // HashKey() of the name
        quint8 flags; // kNameInBytes, and for the archive reader kDirectory
        quint8 kind;  // for the archive reader: what the name says the entry is
    };
    static constexpr quint8 kNameInBytes = 1;
    static constexpr quint8 kDirectory = 0x80;
    std::unique_ptr<Entry[]> m_arrEntries;
    size_t m_nRecords = 0;

    // The key of record i, "<pack>\<name>" lower-cased.
    QString Key(size_t i) const;
    // The record of picture i, made the first time it is asked for; good while the pack lives.
    CDBImage* Record(size_t i) const;

    // Indexes the records by their names; of two records whose names differ only in case the later is
    // found.
    void BuildIndex();
    // The record of a lower-cased key, or nullptr.
    CDBImage* Find(QStringView key) const;

    // The index's hash of a name (what follows "<pack>\" in a key), in any case: of the low bytes of its
    // characters, eight to a word, each byte with its 0x20 bit set (which all spellings of a name share).
    // The archive reader hashes an ASCII name on its bytes as it reads them, with these same steps, so the
    // index needs no pass of its own over the names.
    static quint32 HashKey(QStringView name);
    static constexpr quint64 HashStart(size_t length) { return quint64(length) * kHashMul; }
    // One word of eight bytes, the last one padded with zero bytes.
    static constexpr quint64 HashStep(quint64 h, quint64 word) {
        return (h ^ (word | 0x2020202020202020ull)) * kHashMul;
    }
    static constexpr quint32 HashEnd(quint64 h) {
        // The slots take the low bits, which the multiplications fill from the low bits only.
        h ^= h >> 32;
        h *= 0xff51afd7ed558ccdull;
        return quint32(h ^ (h >> 29));
    }

private:
    // Open addressing with linear probing: record number + 1 (0: empty) in a power of two of slots, at least
    // twice the records.
    std::unique_ptr<quint32[]> m_arrSlots;
    size_t m_nMask = 0;
    // Made by Record(): none until a key first finds its picture.
    mutable std::vector<std::unique_ptr<CDBImage>> m_arrRecords;

    static constexpr quint64 kHashMul = 0x9e3779b97f4a7c15ull;
};

// Decodes picture file bytes (JPEG, BMP and the other formats Qt reads); nullptr when they are not a
// whole picture. A JPEG cut short is refused rather than shown with a grey remainder.
std::unique_ptr<QPixmap> decodePicture(const QByteArray& bytes);
// `image` with every pixel of exactly the colour `transparent` (its alpha aside) made transparent, as
// premultiplied pixels: every other pixel stays opaque, so its premultiplied value is its own and a painter
// draws the picture as it is, with no conversion left to it.
QPixmap keyedPicture(QImage image, QRgb transparent);
// False for picture bytes that decodePicture() refuses as cut short; reads no pixels.
bool isWholePicture(const QByteArray& bytes);
// The size the header of whole picture bytes gives (a JPEG's from its frame header, other formats through
// Qt's reader); an empty size for bytes that are no picture or that decodePicture() refuses as cut short.
// No pixels are decoded.
QSize pictureSize(const QByteArray& bytes);

// Stores `image` under its name: `map` finds it from now on, `list` owns it. A record it replaces in
// the map stays in the list, so pointers handed out earlier remain valid.
void addImageRecord(QHash<QString, CDBImage*>& map, std::vector<std::unique_ptr<CDBImage>>& list,
                    std::unique_ptr<CDBImage> image);

class CKM {
public:
    int m_nID = 0;
    QString m_strName;
    int m_nVersion = 0;
    std::vector<std::unique_ptr<CZhangjie>> m_arrZhangjie;
    std::vector<std::unique_ptr<CVideo>> m_arrVideo;
    std::vector<std::unique_ptr<CTest>> m_arrTest;

    // Image store: the picture packs (m_arrPack, each with its own index) and single records added by
    // addImageRecord() (m_mapImage: lower-cased key -> record of m_arrImage, which keeps records later
    // replaced in the map). A key is looked up in m_mapImage first, then in the packs from the last loaded
    // to the first. m_arrPicture holds the decoded pictures handed out, and m_mapPicture finds them again
    // by lower-cased key, so a picture is decoded once per question.
    QHash<QString, CDBImage*> m_mapImage;
    std::vector<std::unique_ptr<CImagePack>> m_arrPack;
    std::vector<std::unique_ptr<CDBImage>> m_arrImage;
    std::vector<std::unique_ptr<CDBImage>> m_arrPicture;
    QHash<QString, CDBImage*> m_mapPicture;
    // Pictures KeptImage() has given, by lower-cased key and the transparent colour asked for (0: none,
    // otherwise the colour with its alpha set), kept until the store is freed: the menus, toolbars and
    // panels of the next question are the same pictures question after question, and the callers' copies
    // share them.
    mutable QHash<std::pair<QString, QRgb>, QPixmap> m_mapKept;

    CKM();
    ~CKM();

    // Reads every picture pack of dat\common (in name order) into the store of Globals::s_pCurKM.
    // A pack that cannot be read is reported and skipped; the others still load.
    void LoadImagePacks();
    // A decoded picture of the store (the name in any case), or nullptr when it is missing or cannot
    // be decoded. Valid until ReleaseImages(). Every caller asking for one name gets the same
    // picture: never free or modify it (copy it first, QPixmap copies are cheap).
    QPixmap* GetImage(const QString& name);
    // The picture GetImage() would give for the name (a null picture when it is missing or cannot be
    // decoded), with `transparent` made transparent by keyedPicture() when one is given: for the pictures
    // that components draw. Nothing is handed out; the picture is kept, so asking again, in this question
    // or a later one, decodes and converts nothing. The caller's copy shares it: painting on the copy
    // detaches the copy and leaves the kept one as it is.
    QPixmap KeptImage(const QString& name, std::optional<QRgb> transparent = std::nullopt) const;
    // The size of the picture GetImage() would give for the name, from its header: nothing is decoded.
    // Empty when the store has no such picture or it is cut short.
    QSize ImageSize(const QString& name) const;
    // Frees every picture handed out by GetImage().
    void ReleaseImages();
    // Frees the raw store.
    void FreeImageStore();
    // The raw record of a lower-cased key, or nullptr.
    const CDBImage* FindRaw(const QString& key) const;
    // Every raw record a key finds (one per key, the one FindRaw() gives), in no particular order, with its
    // key.
    struct RawImage {
        QString key;
        const CDBImage* record;
    };
    std::vector<RawImage> RawImages() const;
};

class CZhangjie {
public:
    int m_nID = 0;
    int m_nKMID = 0;
    QString m_strName;
    qint64 m_spanVideo = 0; // seconds
    qint64 m_spanExer = 0;  // seconds
    CKM* m_pKM = nullptr;
    std::vector<std::unique_ptr<CZSD>> m_arrZSD;
};

class CZSD {
public:
    int m_nID = 0;
    int m_nKMID = 0;
    int m_nZJID = 0;
    QString m_strDesc;
    int m_nRequire = 0;
    CZhangjie* m_pZhangjie = nullptr;
    std::vector<CTM*> m_arrTM; // not owned
};

class CTM {
public:
    int m_nID = 0;
    int m_nSeq = 0;
    QString m_strLabel;
    int m_nKMID = 0;
    int m_nZJID = 0;
    int m_nZSDID = 0;
    int m_nDiff = 0;
    int m_nJifen = 0;
    QString m_strZSDDesc;
    QString m_strTMDesc;
    CZSD* m_pZSD = nullptr;
    CKM* m_pKM = nullptr;
    int m_nDone = 0;
    int m_nStatus = TMSTATUS_NOTDONE;
    bool m_bInDB = false;
    bool m_bDirty = false;
    // The read of the stored statuses failed before it came to this record: what is stored is unknown, and
    // only a status this run changes may replace it.
    bool m_bUnread = false;
    int m_nResult = 0;
};

// The label and requirement text of a question as the players show the learner the task: "<label>.<text>",
// each "<BR>" (or "<br>") of the catalogue text a line break.
QString taskText(const CTM& tm);

class CVideo {
public:
    int m_nKMID = 0;
    int m_nZJID = 0;
    int m_nZSDID = 0;
    QString m_strFileName;
    int m_nLength = 0;
    int m_nJifen = 0;
    QString m_strDesc;
    qint64 m_tStart = 0;
    qint64 m_tEnd = 0;
    int m_nStartPos = 0;
    int m_nEndPos = 0;
    int m_nTimeUsed = 0;
    qint64 m_tLastChange = 0;
    int m_nStatus = 0;
    bool m_bInDB = false;
    bool m_bDirty = false;
    bool m_bUnread = false; // as CTM::m_bUnread
};

class CTestTM {
public:
    int m_nState = TESTTM_UNSEEN;
    int m_nKMID = 0;
    int m_nTestID = 0;
    int m_nIndex = 0;
    int m_nTMID = 0;
    CTM* m_pTM = nullptr;
    // Result in the running exam (1 completed), the entry's own: a question may stand in a paper twice.
    int m_nResult = 0;
};

class CTest {
public:
    int m_nKMID = 0;
    int m_nID = 0;
    int m_nKind = 0; // 0 catalogue paper, 2 random paper
    qint64 m_tStart = 0;
    qint64 m_tEnd = 0;
    int m_nScore = 0;
    bool m_bInDB = false;
    bool m_bDirty = false;
    bool m_bUnread = false; // as CTM::m_bUnread
    int m_nLastScore = -1;
    int m_nTimeUsed = -1;
    qint64 m_spanTest = 0; // seconds
    qint64 m_tLastChange = 0;
    std::vector<std::unique_ptr<CTestTM>> m_arrTestTM;
};
