// File-list archive layout: data, entries (offset, size, flags, name, name length), base, count, trailer.
#include "app/archivewriter.h"

#include "platform/codepage.h"
#include "platform/textfile.h"

namespace {

// Writes v as four bytes, least significant first: 0x01020304 becomes 04 03 02 01.
void putU32(QByteArray& out, quint32 v) {
    const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    out.append(b, 4);
}

// The byte count follows the bytes instead of preceding them.
void putString(QByteArray& out, const QByteArray& text) {
    out.append(text);
    putU32(out, quint32(text.size()));
}

} // namespace

ArchiveWriter::ArchiveWriter() = default;
ArchiveWriter::~ArchiveWriter() = default;
ArchiveWriter::ArchiveWriter(ArchiveWriter&&) noexcept = default;
ArchiveWriter& ArchiveWriter::operator=(ArchiveWriter&&) noexcept = default;

void ArchiveWriter::setLeadingBytes(const QByteArray& bytes) {
    m_leading = bytes;
}

void ArchiveWriter::addFile(const QString& name, const QByteArray& data) {
    addFileRaw(codepage::toGbk(name), data);
}

void ArchiveWriter::addFileRaw(const QByteArray& nameBytes, const QByteArray& data) {
    // A null children pointer is what marks this entry as a file rather than a directory.
    m_nodes.push_back(Node{nameBytes, data, nullptr});
}

ArchiveWriter& ArchiveWriter::addDirectory(const QString& name) {
    m_nodes.push_back(Node{codepage::toGbk(name), QByteArray(), std::make_unique<ArchiveWriter>()});
    // The reference is to the heap object the unique_ptr holds, so adding more nodes to m_nodes
    // does not move it.
    return *m_nodes.back().children;
}

void ArchiveWriter::appendTree(QByteArray& out, qint64 base) const {
    struct Placed {
        qint64 offset;
        qint64 size;
    };
    std::vector<Placed> placed;
    placed.reserve(m_nodes.size());
    for (const Node& n : m_nodes) {
        // start is a position in the whole output, and each entry's offset is stored as start -
        // base. With 10 leading bytes and files of 5 and 3 bytes, the files get offsets 0 and 5.
        const qint64 start = out.size();
        if (n.children)
            n.children->appendTree(out, start); // a directory's nested base is its own data start
        else
            out.append(n.data);
        // A directory's size spans its children's data, their list, and its nested base and count.
        placed.push_back({start - base, out.size() - start});
    }
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        putU32(out, quint32(placed[i].offset));
        putU32(out, quint32(placed[i].size));
        // 0x80 flags a directory and 0 a file.
        out.append(char(m_nodes[i].children ? 0x80 : 0x00));
        putString(out, m_nodes[i].name);
    }
    // Each list ends with its base and its entry count, so a nested list ends exactly at the end
    // of its directory's span.
    putU32(out, quint32(base));
    putU32(out, quint32(m_nodes.size()));
}

QByteArray ArchiveWriter::build() const {
    QByteArray out = m_leading;
    // Top-level offsets count from the first byte after the leading bytes.
    appendTree(out, m_leading.size());
    putString(out, QByteArrayLiteral("This is a file list ."));
    return out;
}

bool ArchiveWriter::write(const QString& path) const {
    return textfile::replaceBytes(path, build(), false);
}
