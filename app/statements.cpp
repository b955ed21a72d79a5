// The program's statements as the run log names them, with their values written in.
#include "app/statements.h"

#include <QVariant>

namespace statements {

// Walks the text once and writes each '?' outside quotes as the next value in order; a '?' left
// over after the values run out stays as it is. For example, "f_id = ? AND f_userid = ?" with 7
// and "ab" gives "f_id = 7 AND f_userid = 'ab'".
QString logText(const QString& sql, const QVariantList& values) {
    QString out;
    qsizetype next = 0;
    bool quoted = false;
    for (QChar c : sql) {
        // A doubled quote flips the state twice, so it leaves the state as it was.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (c != QLatin1Char('?') || quoted || next >= values.size()) {
            out += c;
            continue;
        }
        const QVariant& v = values[next++];
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            out += QStringLiteral("NULL");
            break;
        case QMetaType::QByteArray:
            // Written as an SQL hex literal in upper case.
            out += QStringLiteral("X'") + QString::fromLatin1(v.toByteArray().toHex().toUpper()) +
                   QLatin1Char('\'');
            break;
        case QMetaType::QString: {
            QString text = v.toString();
            text.replace(QLatin1Char('\''), QStringLiteral("''"));
            out += QLatin1Char('\'') + text + QLatin1Char('\'');
            break;
        }
        case QMetaType::Float:
        case QMetaType::Double:
            // 17 significant digits, so the logged number reads back as the same double.
            out += QString::number(v.toDouble(), 'g', 17);
            break;
        default:
            // Bools and integers are written as numbers, and so is any other type, through
            // toLongLong().
            out += QString::number(v.toLongLong());
            break;
        }
    }
    return out;
}

} // namespace statements
