// File-list archives: the list at the end of the file is read backwards and checked before any use.
#include "app/extractfiles.h"

#include "app/globals.h"
#include "app/records.h"
#include "platform/ascii.h"
#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kTrailer[] = "This is a file list .";
constexpr qint64 kTrailerLength = sizeof(kTrailer) - 1;
// Smallest entry: offset, size, flags, an empty name and its length.
constexpr qint64 kMinEntry = 4 + 4 + 1 + 4;
constexpr quint32 kMaxName = 260;

// The first `x` in a decoded name, or its end: names being short, a plain loop beats the library's vector
// search and its call.
const char16_t* findChar(const char16_t* c, const char16_t* end, char16_t x) {
    return std::find(c, end, x);
}

// A name may hold folders (never created) but must stay inside its folder. Every entry of every archive
// passes here, so a plain file name (`plain`: without any separator) is judged on its first characters.
template <class Char> [[gnu::hot]] bool confinedName(const Char* c, qsizetype n, bool plain) {
    const auto isParent = [](const Char* p, qsizetype len) { return len == 2 && p[0] == '.' && p[1] == '.'; };
    if (plain)
        return !isParent(c, n) && !(n >= 2 && c[1] == ':');
    if (c[0] == '/' || c[0] == '\\' || (n >= 2 && c[1] == ':'))
        return false;
    int parts = 1;
    qsizetype partStart = 0;
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && c[i] != '/' && c[i] != '\\')
            continue;
        if (isParent(c + partStart, i - partStart))
            return false;
        if (i < n && ++parts > CExtractFiles::kMaxDepth)
            return false;
        partStart = i + 1;
    }
    return true;
}
bool confinedName(QStringView name) {
    const char16_t* const c = name.utf16();
    const char16_t* const end = c + name.size();
    return confinedName(c, name.size(), findChar(c, end, u'/') == end && findChar(c, end, u'\\') == end);
}

// Where the archive's file name starts in `path`: either separator ends the folder.
qsizetype stemStart(const QString& path) {
    qsizetype start = path.size();
    while (start > 0 && path[start - 1] != QLatin1Char('/') && path[start - 1] != QLatin1Char('\\'))
        --start;
    return start;
}

// The archive's file name without its folder and its last four characters ("Menu_PlixMain").
QString archiveStem(const QString& path) {
    const qsizetype start = stemStart(path);
    return path.sliced(start, std::max<qsizetype>(path.size() - start - 4, 0));
}

enum class EntryKind { Other, Description, Picture };

// A name holding ".ini" anywhere (in any case) is the course description, else one holding ".jpg" a
// picture. Only the dots are looked at: every entry of every pack is asked.
template <class Char> EntryKind entryKind(const Char* c, qsizetype n) {
    bool picture = false;
    // Only a dot with three characters after it counts.
    const Char* const last = n >= 4 ? c + n - 3 : c;
    for (const Char* dot = findChar(c, last, Char('.')); dot != last;
         dot = findChar(dot + 1, last, Char('.'))) {
        const Char x = toAsciiLower(dot[1]), y = toAsciiLower(dot[2]), z = toAsciiLower(dot[3]);
        if (x == 'i' && y == 'n' && z == 'i')
            return EntryKind::Description;
        picture = picture || (x == 'j' && y == 'p' && z == 'g');
    }
    return picture ? EntryKind::Picture : EntryKind::Other;
}
EntryKind entryKind(QStringView name) {
    return entryKind(name.utf16(), name.size());
}

// What one pass over a name's bytes, sixteen at a time where the buffer allows and eight otherwise, tells:
// whether they are all ASCII, whether they hold a folder separator, and the kind entryKind() gives. Every
// entry of every pack is read here, so each byte is looked at once, without a call per character searched.
struct NameBytes {
    bool ascii = true;
    bool separator = false;
    EntryKind kind = EntryKind::Other;
    quint32 hash = 0; // CImagePack::HashKey() of the name, when it is ASCII
};
[[gnu::hot]] NameBytes scanName(std::string_view name, const char* bufferEnd) {
    constexpr quint64 kLow7 = 0x7f7f7f7f7f7f7f7full;
    constexpr quint32 kIni = '.' | 'i' << 8 | 'n' << 16 | quint32('i') << 24;
    constexpr quint32 kJpg = '.' | 'j' << 8 | 'p' << 16 | quint32('g') << 24;
    const char* const c = name.data();
    const size_t n = name.size();
    bool description = false;
    bool picture = false;
    // The extensions after the dots of sixteen bytes from `at`, given as a bit mask of their places.
    const auto dots = [&](size_t at, quint32 dotMask) {
        for (; dotMask != 0; dotMask &= dotMask - 1) {
            const size_t dot = at + size_t(std::countr_zero(dotMask));
            // Only a dot with three characters after it counts; the dots come in order.
            if (dot + 3 >= n)
                break;
            // The dot and the three characters, those lower-cased by their 0x20 bit: no other byte than
            // 'I' and 'i' (and so on) gives 'i', 'n', 'j', 'p' or 'g' with it set.
            const quint32 extension = qFromLittleEndian<quint32>(c + dot) | 0x20202000u;
            description = description || extension == kIni;
            picture = picture || extension == kJpg;
        }
    };
    NameBytes out;
    quint64 hash = CImagePack::HashStart(n);
    quint32 separators = 0;
    const auto finish = [&] {
        out.hash = CImagePack::HashEnd(hash);
        out.separator = separators != 0;
        out.kind = description ? EntryKind::Description : picture ? EntryKind::Picture : EntryKind::Other;
        return out;
    };
    // A name in an archive is followed by its length at least (the top list by the trailer, too): whole
    // chunks are read past its end where the buffer has them, and the bytes after it cleared.
#if defined(__SSE2__) && defined(__x86_64__)
    if (bufferEnd - c >= qint64((n + 15) / 16 * 16)) {
        // Sixteen bytes of ones, then sixteen of zeros: the mask that keeps the first k bytes of a chunk
        // starts 16 - k bytes in.
        alignas(16) static constexpr char kKeep[32] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                       -1, -1, -1, -1, -1, 0,  0,  0,  0,  0,  0};
        int nonAscii = 0;
        for (size_t at = 0; at < n; at += 16) {
            const size_t left = std::min<size_t>(n - at, 16);
            const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeep + 16 - left));
            // Cleared bytes equal none of the characters looked for.
            const __m128i chunk =
                _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c + at)), keep);
            nonAscii |= _mm_movemask_epi8(chunk);
            hash = CImagePack::HashStep(hash, quint64(_mm_cvtsi128_si64(chunk)));
            if (left > 8)
                hash = CImagePack::HashStep(hash, quint64(_mm_cvtsi128_si64(_mm_srli_si128(chunk, 8))));
            const __m128i slash = _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('/')),
                                               _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\')));
            separators |= quint32(_mm_movemask_epi8(slash));
            dots(at, quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('.')))));
        }
        out.ascii = nonAscii == 0;
        return finish();
    }
#endif
    quint64 high = 0;
    for (size_t at = 0; at < n; at += 8) {
        quint64 w = 0;
        for (size_t k = 0; k < 8 && at + k < n; ++k)
            w |= quint64(uchar(c[at + k])) << (8 * k);
        high |= w;
        hash = CImagePack::HashStep(hash, w);
    }
    out.ascii = (high & ~kLow7) == 0;
    for (size_t at = 0; at < n; at += 16) {
        quint32 dotMask = 0;
        for (size_t k = 0; k < 16 && at + k < n; ++k) {
            separators |= c[at + k] == '/' || c[at + k] == '\\';
            dotMask |= quint32(c[at + k] == '.') << k;
        }
        dots(at, dotMask);
    }
    return finish();
}

// Widens `name`'s Latin-1 bytes to `dst`, sixteen at a time where both the text being written (up to
// `dstEnd`) and the buffer the name lies in have room for whole chunks past its end.
inline void widenLatin1(char16_t* dst, const char16_t* dstEnd, std::string_view name, const char* bufferEnd) {
    const char* const c = name.data();
    const size_t n = name.size();
#if defined(__SSE2__) && defined(__x86_64__)
    const qint64 whole = qint64((n + 15) / 16 * 16);
    if (bufferEnd - c >= whole && dstEnd - dst >= whole) {
        const __m128i zero = _mm_setzero_si128();
        for (size_t at = 0; at < n; at += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + at));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at), _mm_unpacklo_epi8(chunk, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at + 8), _mm_unpackhi_epi8(chunk, zero));
        }
        return;
    }
#else
    Q_UNUSED(dstEnd);
    Q_UNUSED(bufferEnd);
#endif
    for (size_t i = 0; i < n; ++i)
        dst[i] = uchar(c[i]);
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

enum class Rewrite { Done, Failed, NotInPlace };

// The course description is a handover file that lives from one question load to the next and that nothing
// else reads, so the description of the question before is overwritten in its own file rather than
// replaced by a new one: a file renamed over another is written out to disk at once by the file system,
// which costs more than all the rest of the load's file work. The same question loaded again (an exam going
// back to an entry, a learner repeating a question) finds its bytes in place and writes nothing. A failed
// rewrite leaves the file damaged; the caller reports it and the question loader then removes the file, as
// after a failed replacement. Only a plain file of that one name is rewritten so: a symbolic link, a file
// with other names too, or anything that is no plain file gives NotInPlace, and the checked replace takes it.
Rewrite rewriteInPlace(const QString& path, const QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Rewrite::NotInPlace;
    struct stat st {};
    QFile f;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
        !f.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Rewrite::NotInPlace;
    }
    if (f.size() == bytes.size() && f.readAll() == bytes)
        return Rewrite::Done;
    bool ok = f.seek(0) && f.write(bytes) == bytes.size() && f.resize(bytes.size());
    f.close();
    ok = ok && f.error() == QFileDevice::NoError;
    return ok ? Rewrite::Done : Rewrite::Failed;
}

} // namespace

// The whole archive, read at once. Not mapped: mapping, faulting in and unmapping every page of a
// pack costs far more than one read of it.
struct CExtractFiles::Bytes {
    QByteArray bytes;
    const uchar* data = nullptr;
    qint64 size = 0;
    QString stem; // archiveStem() of the path for question pictures, made once rather than once per picture

    bool open(const QString& path) {
        std::optional<QByteArray> all = textfile::readBytes(path);
        if (!all)
            return false;
        use(std::move(*all));
        return true;
    }
    void use(QByteArray all) {
        bytes = std::move(all);
        data = reinterpret_cast<const uchar*>(bytes.constData());
        size = bytes.size();
    }
    quint32 u32(qint64 pos) const { return qFromLittleEndian<quint32>(data + pos); }
    std::string_view text(qint64 pos, qint64 len) const {
        return std::string_view(reinterpret_cast<const char*>(data + pos), size_t(len));
    }
    // The bytes of an entry without a copy: valid while `bytes` (or a copy of it) lives.
    QByteArray view(qint64 pos, qint64 len) const {
        return QByteArray::fromRawData(reinterpret_cast<const char*>(data + pos), len);
    }
};

// What has been read of an archive's lists: the entries of each list together, a directory's
// children after all the entries of its list; the names not held as plain ASCII bytes, decoded.
struct CExtractFiles::Staging {
    std::unique_ptr<CImagePack::Entry[]> entries;
    size_t count = 0;
    size_t capacity = 0;
    QString names;
    bool directories = false;

    // Room for `more` entries after those staged: the top list is staged in an array of its size, which
    // the pack then keeps; the lists of directories, rare in packs, grow it.
    CImagePack::Entry* append(size_t more) {
        if (count + more > capacity) {
            capacity = std::max(count + more, 2 * capacity);
            auto grown = std::make_unique_for_overwrite<CImagePack::Entry[]>(capacity);
            std::copy_n(entries.get(), count, grown.get());
            entries = std::move(grown);
        }
        CImagePack::Entry* const at = entries.get() + count;
        count += more;
        return at;
    }
};

// Start-up reads every pack in a process that has run little of this code yet, where the first call of each
// function whose code has not been run costs a page fault: the functions of LoadPack() are marked hot, which
// keeps them together with the file read, in one part of the program's code.
[[gnu::hot]] CExtractFiles::CExtractFiles(const QString& path) : m_strPath(path) {}

[[gnu::hot]] CExtractFiles::~CExtractFiles() = default;

bool CExtractFiles::Fail(const QString& why) {
    m_strError = why;
    return false;
}

Q_ALWAYS_INLINE bool CExtractFiles::ReadString(const Bytes& file, qint64& pos, qint64 lowest,
                                               std::string_view& text) {
    if (Q_UNLIKELY(pos - 4 < lowest))
        return Fail(QStringLiteral("name length outside the list"));
    const quint32 len = file.u32(pos - 4);
    if (Q_UNLIKELY(len >= kMaxName))
        return Fail(QStringLiteral("name of %1 bytes").arg(len));
    if (Q_UNLIKELY(pos - 4 - qint64(len) < lowest))
        return Fail(QStringLiteral("name outside the list"));
    pos -= 4 + qint64(len);
    text = file.text(pos, len);
    return true;
}

Q_ALWAYS_INLINE bool CExtractFiles::ReadEntry(const Bytes& file, qint64& pos, qint64 lowest, RawEntry& entry,
                                              std::string_view& name) {
    if (!ReadString(file, pos, lowest, name))
        return false;
    if (Q_UNLIKELY(pos - 9 < lowest))
        return Fail(QStringLiteral("entry outside the list"));
    entry.flags = file.data[pos - 1];
    const quint32 size = file.u32(pos - 5);
    const quint32 offset = file.u32(pos - 9);
    pos -= 9;
    // Offsets are relative until the list's base is known; both fit an int once checked.
    entry.size = size > quint32(std::numeric_limits<int>::max()) ? -1 : int(size);
    entry.offset = offset > quint32(std::numeric_limits<int>::max()) ? -1 : int(offset);
    if (Q_UNLIKELY(entry.size < 0 || entry.offset < 0))
        return Fail(QStringLiteral("entry offset or size out of range"));
    return true;
}

[[gnu::hot]] bool CExtractFiles::ReadListHeader(const Bytes& file, qint64 listEnd, qint64 lowest,
                                                ListHeader& header) {
    if (listEnd - 8 < lowest)
        return Fail(QStringLiteral("no room for the list header"));
    header.count = file.u32(listEnd - 4);
    header.base = file.u32(listEnd - 8);
    if (qint64(header.count) > (listEnd - 8 - lowest) / kMinEntry)
        return Fail(QStringLiteral("entry count %1 does not fit the list").arg(header.count));
    if (qint64(header.count) > m_nEntriesLeft)
        return Fail(QStringLiteral("directories share their entries"));
    m_nEntriesLeft -= header.count;
    return true;
}

[[gnu::hot]] bool CExtractFiles::OpenArchive(Bytes& file, qint64& listEnd) {
    if (!file.open(m_strPath))
        return Fail(QStringLiteral("cannot open %1").arg(m_strPath));
    const qint64 trailerEnd = file.size - 4;
    if (trailerEnd < kTrailerLength || file.u32(trailerEnd) != kTrailerLength ||
        file.text(trailerEnd - kTrailerLength, kTrailerLength) != kTrailer)
        return Fail(QStringLiteral("no file list trailer"));
    listEnd = trailerEnd - kTrailerLength;
    m_nEntriesLeft = file.size / kMinEntry;
    return true;
}

bool CExtractFiles::ReadFileList(std::vector<FileInfo>& list) {
    m_strError.clear();
    m_aArchive.clear();
    list.clear();
    Bytes file;
    qint64 listEnd = 0;
    if (!OpenArchive(file, listEnd))
        return false;
    Staging staging;
    if (!StageList(file, listEnd, 0, staging))
        return false;
    // The top list is taken before its directories are looked into, which puts their children in place of
    // their data.
    std::vector<FileInfo> read;
    ListOfStaged(file, staging, read);
    if (staging.directories && !StageTree(file, staging, 0, read.size(), 0))
        return false;
    list = std::move(read);
    m_aArchive = file.bytes;
    return true;
}

bool CExtractFiles::ExtractFiles(const std::vector<FileInfo>& list, const QString& outputFolder) {
    m_strError.clear();
    m_bWroteDescription = false;
    // The bytes ReadFileList() read are the archive its list describes: the file is not looked at again.
    Bytes file;
    if (!m_aArchive.isNull())
        file.use(m_aArchive);
    else if (m_strPath.isEmpty() || !QFileInfo(m_strPath).isFile())
        return Fail(QStringLiteral("no archive %1").arg(m_strPath));
    else if (!file.open(m_strPath))
        return Fail(QStringLiteral("cannot open %1").arg(m_strPath));
    // The list may come from anywhere: nothing outside the file is ever touched.
    for (const FileInfo& e : list)
        if (e.m_nOffset < 0 || e.m_nSize < 0 || qint64(e.m_nOffset) + e.m_nSize > file.size)
            return Fail(QStringLiteral("data of %1 lies outside the archive").arg(e.m_strName));
    if (!m_bKeepRaw)
        file.stem = archiveStem(m_strPath);
    m_nEntriesLeft = file.size / kMinEntry;
    m_arrPending.clear();
    if (m_bKeepRaw)
        m_arrPending.reserve(list.size());
    const bool ok = ProcessList(file, list, outputFolder, 0);
    // Pictures met before a failure stay in the store, as they would one by one.
    if (!m_arrPending.empty())
        StorePack(file, list.front().m_strNames);
    m_arrChildLists.clear();
    return ok;
}

namespace {

// The lower-cased "<stem>\\" every key of the archive's pictures begins with, made in one text.
[[gnu::hot]] QString keyPrefix(const QString& path) {
    const qsizetype start = stemStart(path);
    const qsizetype length = std::max<qsizetype>(path.size() - start - 4, 0);
    QString prefix(length + 1, Qt::Uninitialized);
    char16_t* const c = reinterpret_cast<char16_t*>(prefix.data());
    const char16_t* const from = reinterpret_cast<const char16_t*>(path.constData()) + start;
    for (qsizetype i = 0; i < length; ++i)
        c[i] = toAsciiLower(from[i]);
    c[length] = u'\\';
    return prefix;
}

} // namespace

void CExtractFiles::StorePack(const Bytes& file, const QString& listNames) {
    auto pack = std::make_unique<CImagePack>();
    pack->m_aBytes = file.bytes;
    pack->m_strPrefix = keyPrefix(m_strPath);
    const size_t count = m_arrPending.size();
    pack->m_nRecords = count;
    pack->m_arrEntries = std::make_unique_for_overwrite<CImagePack::Entry[]>(count);
    // The names stay in the text the list given was read into when they all lie in it, as those of a pack
    // without folders do; else (names in the lists of folders, a list made by hand) they are copied into
    // one text of the pack's own. A text that does not own its characters is never kept.
    const auto start = quintptr(listNames.constData());
    const auto end = start + sizeof(char16_t) * quintptr(listNames.size());
    const auto within = [start, end](QStringView name) {
        const auto at = quintptr(name.utf16());
        return name.isEmpty() || (at >= start && at + sizeof(char16_t) * quintptr(name.size()) <= end);
    };
    const bool shared = listNames.capacity() > 0 &&
                        std::all_of(m_arrPending.begin(), m_arrPending.end(),
                                    [&within](const FileInfo* e) { return within(e->m_strName); });
    qsizetype length = 0;
    if (!shared)
        for (const FileInfo* e : m_arrPending)
            length += e->m_strName.size();
    QString names = shared ? listNames : QString(length, Qt::Uninitialized);
    char16_t* const copy = shared ? nullptr : reinterpret_cast<char16_t*>(names.data());
    const char16_t* const text = reinterpret_cast<const char16_t*>(names.constData());
    qsizetype copied = 0;
    for (size_t i = 0; i < count; ++i) {
        const FileInfo* e = m_arrPending[i];
        const QStringView name = e->m_strName;
        qsizetype at = 0;
        if (copy) {
            std::copy_n(name.utf16(), name.size(), copy + copied);
            at = copied;
            copied += name.size();
        } else if (!name.isEmpty()) {
            at = name.utf16() - text;
        }
        CImagePack::Entry& entry = pack->m_arrEntries[i];
        entry.nameStart = quint32(at);
        entry.nameLength = quint32(name.size());
        entry.offset = quint32(e->m_nOffset);
        entry.size = quint32(e->m_nSize);
        // A list made by hand has not been read from an archive, which works the hash out.
        entry.hash = e->m_byKind ? e->m_nHash : CImagePack::HashKey(name);
        entry.flags = 0;
        entry.kind = quint8(EntryKind::Picture);
    }
    pack->m_strNames = std::move(names);
    pack->BuildIndex();
    Globals::s_pCurKM->m_arrPack.push_back(std::move(pack));
    m_arrPending.clear();
}

[[gnu::hot]] bool CExtractFiles::StageList(const Bytes& file, qint64 listEnd, qint64 lowest,
                                           Staging& staging) {
    ListHeader header;
    if (!ReadListHeader(file, listEnd, lowest, header))
        return false;
    const quint32 count = header.count;
    const qint64 base = header.base;
    qint64 pos = listEnd - 8;
    CImagePack::Entry* const entries = staging.append(count);
    const char* const bytes = reinterpret_cast<const char*>(file.data);
    const char* const bufferEnd = bytes + file.size;
    for (quint32 i = 0; i < count; ++i) {
        CImagePack::Entry& e = entries[i];
        RawEntry read;
        std::string_view name;
        if (!ReadEntry(file, pos, lowest, read, name))
            return false;
        const NameBytes scan = scanName(name, bufferEnd);
        e.nameStart = quint32(name.data() - bytes);
        e.nameLength = quint32(name.size());
        e.offset = quint32(read.offset);
        e.size = quint32(read.size);
        e.hash = scan.hash;
        e.kind = quint8(scan.kind);
        e.flags = quint8((read.flags & CImagePack::kDirectory) | (scan.ascii ? CImagePack::kNameInBytes : 0));
        staging.directories = staging.directories || (read.flags & CImagePack::kDirectory);
        if (scan.ascii && !confinedName(name.data(), qsizetype(name.size()), !scan.separator))
            return Fail(QStringLiteral("entry name leaves its folder: %1")
                            .arg(QLatin1StringView(name.data(), qsizetype(name.size()))));
    }
    for (quint32 i = 0; i < count; ++i) {
        CImagePack::Entry& e = entries[i];
        // A name that is not plain ASCII is decoded from the Chinese code page, and judged on its text.
        if (!(e.flags & CImagePack::kNameInBytes)) {
            const QString name = codepage::fromGbk(std::string_view(bytes + e.nameStart, e.nameLength));
            e.kind = quint8(entryKind(name));
            e.hash = CImagePack::HashKey(name);
            if (!confinedName(name))
                return Fail(QStringLiteral("entry name leaves its folder: %1").arg(name));
            e.nameStart = quint32(staging.names.size());
            e.nameLength = quint32(name.size());
            staging.names += name;
        }
        const qint64 start = qint64(e.offset) + base;
        if (start < lowest || start + qint64(e.size) > pos) {
            const QString name = (e.flags & CImagePack::kNameInBytes)
                                     ? QString::fromLatin1(bytes + e.nameStart, e.nameLength)
                                     : staging.names.sliced(e.nameStart, e.nameLength);
            return Fail(QStringLiteral("data of %1 lies outside the data area").arg(name));
        }
        e.offset = quint32(start);
    }
    return true;
}

bool CExtractFiles::StageTree(const Bytes& file, Staging& staging, size_t first, size_t count, int depth) {
    for (size_t i = first; i < first + count; ++i) {
        if (!(staging.entries[i].flags & CImagePack::kDirectory))
            continue;
        if (depth >= kMaxDepth)
            return Fail(QStringLiteral("directories nested deeper than %1").arg(kMaxDepth));
        const qint64 start = staging.entries[i].offset;
        const size_t children = staging.count;
        if (!StageList(file, start + staging.entries[i].size, start, staging))
            return false;
        // The directory's data is its list, read now: the entry keeps where its children were staged instead.
        staging.entries[i].offset = quint32(children);
        staging.entries[i].size = quint32(staging.count - children);
        if (!StageTree(file, staging, children, staging.count - children, depth + 1))
            return false;
    }
    return true;
}

bool CExtractFiles::ReadList(const Bytes& file, qint64 listEnd, qint64 lowest, std::vector<FileInfo>& list) {
    list.clear();
    Staging staging;
    if (!StageList(file, listEnd, lowest, staging))
        return false;
    ListOfStaged(file, staging, list);
    return true;
}

void CExtractFiles::ListOfStaged(const Bytes& file, const Staging& staging, std::vector<FileInfo>& list) {
    const size_t count = staging.count;
    list.resize(count);
    if (count == 0)
        return;
    // The names go into one text held by the list's first entry: one allocation per list, and no reference
    // count touched per entry.
    qsizetype length = 0;
    for (size_t i = 0; i < count; ++i)
        length += qsizetype(staging.entries[i].nameLength);
    QString names(length, Qt::Uninitialized);
    char16_t* const text = reinterpret_cast<char16_t*>(names.data());
    const char* const bytes = reinterpret_cast<const char*>(file.data);
    const char* const bufferEnd = bytes + file.size;
    const char16_t* const decoded = reinterpret_cast<const char16_t*>(staging.names.constData());
    qsizetype at = 0;
    for (size_t i = 0; i < count; ++i) {
        const CImagePack::Entry& staged = staging.entries[i];
        FileInfo& e = list[i];
        const qsizetype n = qsizetype(staged.nameLength);
        if (staged.flags & CImagePack::kNameInBytes)
            widenLatin1(text + at, text + length, std::string_view(bytes + staged.nameStart, size_t(n)),
                        bufferEnd);
        else
            std::copy_n(decoded + staged.nameStart, n, text + at);
        e.m_strName = QStringView(names).sliced(at, n);
        at += n;
        e.m_byFlags = staged.flags & CImagePack::kDirectory;
        e.m_nSize = int(staged.size);
        e.m_nOffset = int(staged.offset);
        e.m_byKind = quint8(1 + staged.kind);
        e.m_nHash = staged.hash;
    }
    list[0].m_strNames = std::move(names);
}

namespace {

struct StagedDescription {
    size_t picturesBefore;
    quint32 offset, size;
};

// The staged entries of one list in the order ExtractFiles() processes them (a directory's children in its
// place): the pictures appended to `pictures` (`pictureCount` of them so far), the descriptions to
// `descriptions`.
void processingOrder(const CImagePack::Entry* staged, size_t first, size_t count, CImagePack::Entry* pictures,
                     size_t& pictureCount, std::vector<StagedDescription>& descriptions) {
    for (size_t i = first; i < first + count; ++i) {
        const CImagePack::Entry& e = staged[i];
        if (e.flags & CImagePack::kDirectory)
            processingOrder(staged, e.offset, e.size, pictures, pictureCount, descriptions);
        else if (EntryKind(e.kind) == EntryKind::Description)
            descriptions.push_back({pictureCount, e.offset, e.size});
        else if (EntryKind(e.kind) == EntryKind::Picture)
            pictures[pictureCount++] = e;
    }
}

} // namespace

[[gnu::hot]] CExtractFiles::PackLoad CExtractFiles::LoadPack() {
    m_strError.clear();
    m_aArchive = QByteArray();
    m_bWroteDescription = false;
    // Everything ReadFileList() checks, before anything is done.
    Bytes file;
    qint64 listEnd = 0;
    Staging staging;
    if (!OpenArchive(file, listEnd) || !StageList(file, listEnd, 0, staging))
        return PackLoad::Unreadable;
    const size_t topCount = staging.count;
    if (staging.directories && !StageTree(file, staging, 0, topCount, 0))
        return PackLoad::Unreadable;
    // Then what ExtractFiles() does, in its order.
    std::unique_ptr<CImagePack::Entry[]> pictures;
    size_t pictureCount = 0;
    std::vector<StagedDescription> descriptions;
    if (staging.directories) {
        pictures = std::make_unique_for_overwrite<CImagePack::Entry[]>(staging.count);
        processingOrder(staging.entries.get(), 0, topCount, pictures.get(), pictureCount, descriptions);
    } else {
        // The list's own order: its pictures are kept where they were staged.
        for (size_t i = 0; i < staging.count; ++i) {
            const CImagePack::Entry& e = staging.entries[i];
            if (EntryKind(e.kind) == EntryKind::Description)
                descriptions.push_back({pictureCount, e.offset, e.size});
            else if (EntryKind(e.kind) == EntryKind::Picture)
                staging.entries[pictureCount++] = e;
        }
        pictures = std::move(staging.entries);
    }
    // The first picture fails when no subject holds the store; a description that cannot be written fails
    // where it stands. The pictures met before a failure are stored.
    const bool noStore = !Globals::s_pCurKM;
    size_t stored = pictureCount;
    bool ok = true;
    for (const StagedDescription& d : descriptions) {
        if (noStore && d.picturesBefore > 0)
            break;
        if (!WriteDescription(file, d.offset, d.size)) {
            stored = d.picturesBefore;
            ok = false;
            break;
        }
    }
    if (ok && noStore && pictureCount > 0)
        ok = Fail(QStringLiteral("no subject holds the image store"));
    if (noStore)
        stored = 0;
    if (stored > 0) {
        auto pack = std::make_unique<CImagePack>();
        pack->m_aBytes = std::move(file.bytes);
        pack->m_strNames = std::move(staging.names);
        pack->m_strPrefix = keyPrefix(m_strPath);
        pack->m_nRecords = stored;
        pack->m_arrEntries = std::move(pictures);
        pack->BuildIndex();
        Globals::s_pCurKM->m_arrPack.push_back(std::move(pack));
    }
    return ok ? PackLoad::Loaded : PackLoad::Failed;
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

Q_ALWAYS_INLINE bool CExtractFiles::ExtractEntry(const Bytes& file, const QString& outputFolder,
                                                 const FileInfo& entry) {
    if (outputFolder.isEmpty() || entry.isDirectory())
        return Fail(QStringLiteral("no output folder"));
    const EntryKind kind = entry.m_byKind ? EntryKind(entry.m_byKind - 1) : entryKind(entry.m_strName);
    if (kind == EntryKind::Description)
        return WriteDescription(file, entry.m_nOffset, entry.m_nSize);
    if (kind != EntryKind::Picture)
        return true;
    if (!m_bKeepRaw)
        return HandOverPicture(file, entry);
    // Pictures are not copied: their records view the archive's bytes.
    if (!Globals::s_pCurKM)
        return Fail(QStringLiteral("no subject holds the image store"));
    // Its key is made with the others when the pack is stored.
    m_arrPending.push_back(&entry);
    return true;
}

bool CExtractFiles::WriteDescription(const Bytes& file, qint64 offset, qint64 size) {
    const QByteArray bytes = toTextMode(file.view(offset, size));
    const QString path = Globals::SkinPath(QStringLiteral(".course.dat"));
    switch (rewriteInPlace(path, bytes)) {
    case Rewrite::Done:
        m_bWroteDescription = true;
        return true;
    case Rewrite::Failed:
        break;
    case Rewrite::NotInPlace:
        // The first question of a run on a new skin folder, or something other than a plain file there:
        // not synced, as that flush to disk would cost more than the whole rest of the extraction.
        if (textfile::replaceBytes(path, bytes, false)) {
            m_bWroteDescription = true;
            return true;
        }
        break;
    }
    messageBox(nullptr, QStringLiteral("创建course.dat失败，请与技术支持联系！"));
    return Fail(QStringLiteral("cannot write .course.dat"));
}

bool CExtractFiles::HandOverPicture(const Bytes& file, const FileInfo& entry) {
    // A question shows one frame at a time: its pictures are decoded when first shown. Only the header
    // is read here, once, so that what is not a picture at all still fails the load, and the frames
    // take their size from it. The record keeps the archive alive for the bytes it views.
    auto image = std::make_unique<CDBImage>();
    image->m_aArchive = file.bytes;
    image->m_hData = file.view(entry.m_nOffset, entry.m_nSize);
    image->m_size = pictureSize(image->m_hData);
    if (image->m_size.isEmpty())
        return Fail(QStringLiteral("picture %1 cannot be decoded").arg(entry.m_strName));
    image->m_strName = file.stem + QLatin1Char('\\') + codepage::asciiLower(entry.m_strName.toString());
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
    // Kept until the pack is stored: its pictures' names view into it.
    std::vector<FileInfo>& children =
        *m_arrChildLists.emplace_back(std::make_unique<std::vector<FileInfo>>());
    if (!ReadList(file, qint64(entry.m_nOffset) + entry.m_nSize, entry.m_nOffset, children))
        return false;
    return ProcessList(file, children, folder, depth);
}
