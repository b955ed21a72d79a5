// Reader of the file-list archives that hold the picture packs and the question archives.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class CDBImage;

// One entry of an archive's list.
class FileInfo {
public:
    // The names of all entries of a list read together, in one text held by the list's first entry only.
    QString m_strNames;
    // Entry name, decoded from the Chinese code page: a view of text the entry does not own. In a list read
    // from an archive it views the first entry's m_strNames, so it is good while that list (or a copy of
    // the whole list) lives; an entry copied out of its list, or kept past it, must copy its name first.
    QStringView m_strName;
    int m_nSize = -1;     // size of the entry's data in bytes
    int m_nOffset = -1;   // absolute file offset of the entry's data once read
    quint8 m_byFlags = 0; // bit 7: directory
    // What extraction does with the entry, worked out from the name when the list is read (0: not yet),
    // and, with it, the image store's hash of the name (CImagePack::HashKey()).
    quint8 m_byKind = 0;
    quint32 m_nHash = 0;

    bool isDirectory() const { return (m_byFlags & 0x80) != 0; }
};

// Reads one archive. Every archive is outside input: counts, offsets, sizes and names are checked
// against the file before anything is used, and a damaged archive is refused as a whole.
class CExtractFiles {
public:
    explicit CExtractFiles(const QString& path);
    ~CExtractFiles();
    CExtractFiles(const CExtractFiles&) = delete;
    CExtractFiles& operator=(const CExtractFiles&) = delete;

    QString m_strPath;
    // Set: pictures go raw into the store of Globals::s_pCurKM (picture packs).
    // Clear: pictures go raw to m_pfnAddPicture (the loaded question's image map, which decodes them
    // on first use) with the size their header gives; an entry whose header is not a picture's fails
    // the extraction. Either way a picture's bytes are a view into the archive read once.
    bool m_bKeepRaw = false;
    std::function<void(std::unique_ptr<CDBImage>)> m_pfnAddPicture;

    // Reads the top list. False when the file is missing, is not an archive, or any entry (also
    // inside directories) lies outside the data area or has a name that could leave its folder.
    bool ReadFileList(std::vector<FileInfo>& list);
    // Processes the entries in list order: the course description goes to the skin folder's
    // ".course.dat", pictures as m_bKeepRaw says, other entries are skipped. Directory entries create
    // no folders; their children are processed in place.
    bool ExtractFiles(const std::vector<FileInfo>& list, const QString& outputFolder);

    enum class PackLoad {
        Loaded,
        Unreadable, // ReadFileList() would fail: nothing was done
        Failed,     // ExtractFiles() would fail: the pictures met before the failure are stored
    };
    // Reads a picture pack into the store of Globals::s_pCurKM: the checks, the description and the store
    // of ReadFileList() followed by ExtractFiles() with m_bKeepRaw set, without making the list, whose
    // entries and names would be made only to be dropped.
    PackLoad LoadPack();

    // Why the last call failed (for tests and the run log); empty after a success.
    const QString& lastError() const { return m_strError; }
    // The last ExtractFiles() put the course description in place: wrote it, or found those bytes there
    // already (it may have failed after that).
    bool wroteDescription() const { return m_bWroteDescription; }

    // Nested directories deeper than this are refused.
    static constexpr int kMaxDepth = 8;

private:
    struct Bytes;
    struct Staging;
    struct RawEntry {
        quint8 flags = 0;
        int size = -1;
        int offset = -1; // relative to the list's base
    };
    // A list's header, at the list's end: how many entries it holds and where their offsets count from.
    struct ListHeader {
        quint32 count = 0;
        qint64 base = 0;
    };
    bool OpenArchive(Bytes& file, qint64& listEnd);
    // Reads and checks a list's header against the room below it and the entries the archive may still
    // hold, and counts the list's entries as read.
    bool ReadListHeader(const Bytes& file, qint64 listEnd, qint64 lowest, ListHeader& header);
    // One list as entries: StageList() and then ListOfStaged().
    bool ReadList(const Bytes& file, qint64 listEnd, qint64 lowest, std::vector<FileInfo>& list);
    bool ReadEntry(const Bytes& file, qint64& pos, qint64 lowest, RawEntry& entry, std::string_view& name);
    bool ReadString(const Bytes& file, qint64& pos, qint64 lowest, std::string_view& text);
    bool ProcessList(const Bytes& file, const std::vector<FileInfo>& list, const QString& outputFolder,
                     int depth);
    bool ExtractEntry(const Bytes& file, const QString& outputFolder, const FileInfo& entry);
    bool WriteDescription(const Bytes& file, qint64 offset, qint64 size);
    bool HandOverPicture(const Bytes& file, const FileInfo& entry);
    bool ExtractDirectory(const Bytes& file, const QString& outputFolder, const FileInfo& entry, int depth);
    Q_DECL_COLD_FUNCTION bool Fail(const QString& why);
    void StorePack(const Bytes& file, const QString& listNames);
    // The one reading of a list, with every check, appended to `staging`: LoadPack() keeps what it stages,
    // ReadFileList() and ExtractFiles() make their entries of it. StageTree() reads the lists of the
    // directories among `count` staged entries from `first`, and of theirs.
    bool StageList(const Bytes& file, qint64 listEnd, qint64 lowest, Staging& staging);
    bool StageTree(const Bytes& file, Staging& staging, size_t first, size_t count, int depth);
    // The entries of a list staged alone (a staging that holds only it, its directories not yet read).
    static void ListOfStaged(const Bytes& file, const Staging& staging, std::vector<FileInfo>& list);

    QString m_strError;
    bool m_bWroteDescription = false;
    // Entries still allowed to be read in this call: an archive holds each entry once, so a tree
    // whose directories share their lists (read over and over) runs out and is refused.
    qint64 m_nEntriesLeft = 0;
    // The bytes the last successful ReadFileList() read: ExtractFiles() works on them, so the file is
    // read once and the list always matches the data it describes.
    QByteArray m_aArchive;
    // Pictures of a pack met by ExtractFiles(), stored together when it ends: their entries (in the list
    // given or in m_arrChildLists, which live until then).
    std::vector<const FileInfo*> m_arrPending;
    // The lists of directories read by ExtractFiles(), kept while their names are pending.
    std::vector<std::unique_ptr<std::vector<FileInfo>>> m_arrChildLists;
};
