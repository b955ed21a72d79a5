// The probes' view of a process and the processes below it (the browser engine's helpers), from /proc.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <algorithm>
#include <unistd.h>
#include <utility>
#include <vector>

inline QByteArray readProcFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fields of a stat line after the command name, which is in parentheses and may hold blanks.
inline QList<QByteArray> statFields(const QByteArray& stat) {
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ');
}

// This process and every process below it.
inline std::vector<qint64> processTree() {
    QHash<qint64, qint64> parent;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number)
            continue;
        const QList<QByteArray> fields = statFields(readProcFile(QStringLiteral("/proc/%1/stat").arg(pid)));
        if (fields.size() > 1)
            parent.insert(pid, fields[1].toLongLong());
    }
    const qint64 self = getpid();
    std::vector<qint64> tree;
    for (auto it = parent.cbegin(); it != parent.cend(); ++it)
        for (qint64 p = it.key(); p > 1; p = parent.value(p, 0))
            if (p == self) {
                tree.push_back(it.key());
                break;
            }
    return tree;
}

// The proportional set size of this process and every process below it, in kilobytes: pages shared between
// them (the engine's libraries, shared memory) are counted once over the tree.
// One field of a process's smaps_rollup ("Pss", "Private_Dirty"), in kilobytes.
inline qint64 rollupKb(qint64 pid, const QByteArray& field) {
    const QByteArray head = field + ':';
    for (const QByteArray& line : readProcFile(QStringLiteral("/proc/%1/smaps_rollup").arg(pid)).split('\n'))
        if (line.startsWith(head))
            return line.mid(head.size()).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

inline qint64 pssKb(qint64 pid) {
    return rollupKb(pid, "Pss");
}

inline qint64 treePssKb() {
    qint64 total = 0;
    for (qint64 pid : processTree())
        total += pssKb(pid);
    return total;
}

// The memory the tree has written and holds for itself alone (heaps, the documents' data), in kilobytes:
// unlike the proportional set size it does not change with other programs mapping the same libraries.
inline qint64 treePrivateDirtyKb() {
    qint64 total = 0;
    for (qint64 pid : processTree())
        total += rollupKb(pid, "Private_Dirty");
    return total;
}

// Each process of the tree with its proportional set size and its private memory in kilobytes, as
// "name:pss/private", largest first.
inline QString treePssByProcess() {
    std::vector<std::pair<qint64, QString>> all;
    for (qint64 pid : processTree()) {
        QString name = QString::fromLatin1(readProcFile(QStringLiteral("/proc/%1/cmdline").arg(pid)));
        const int type = name.indexOf(QLatin1String("--type="));
        name = type < 0 ? QStringLiteral("main") : name.mid(type + 7).section(QChar(0), 0, 0);
        const qint64 pss = pssKb(pid);
        all.emplace_back(pss,
                         QStringLiteral("%1:%2/%3").arg(name).arg(pss).arg(rollupKb(pid, "Private_Dirty")));
    }
    std::sort(all.rbegin(), all.rend());
    QString out;
    for (const auto& [kb, name] : all)
        out += QLatin1Char(' ') + name;
    return out;
}
