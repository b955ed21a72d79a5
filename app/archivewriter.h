// Writer of file-list archives (picture packs, question archives) for the sample course and test fixtures.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

// Builds an archive in memory: the entries' data in the order added, then the list (entries in
// the same order, so the reader processes the last one added first), then the trailer.
class ArchiveWriter {
public:
    ArchiveWriter();
    ~ArchiveWriter();
    ArchiveWriter(ArchiveWriter&&) noexcept;
    ArchiveWriter& operator=(ArchiveWriter&&) noexcept;

    // Bytes placed before the data area. Their length becomes the list's base, so entry offsets
    // are relative to the first byte after them.
    void setLeadingBytes(const QByteArray& bytes);

    // A file entry; the name is written in the Chinese code page.
    void addFile(const QString& name, const QByteArray& data);
    // A file entry whose name bytes are written exactly as given.
    void addFileRaw(const QByteArray& nameBytes, const QByteArray& data);
    // A directory entry; add its children to the returned writer (valid while this one lives).
    ArchiveWriter& addDirectory(const QString& name);

    QByteArray build() const;
    // Replaces `path` with build() through the checked replace; false on failure.
    bool write(const QString& path) const;

private:
    struct Node {
        QByteArray name;
        QByteArray data;
        std::unique_ptr<ArchiveWriter> children; // set for directories
    };
    // Appends the entries' data and then their list to `out`; `base` is the file offset that
    // entry offsets are relative to.
    void appendTree(QByteArray& out, qint64 base) const;

    QByteArray m_leading;
    std::vector<Node> m_nodes;
};
