// A page of the skin folder as the program's page host serves it, copied for a bare browser view.
#pragma once

#include "platform/skinscheme.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

// Writes the text the page host serves for `page` (in UTF-8, marked so, with the conditional blocks
// resolved, which shows the buttons the program's window shows) beside it as "<name>.bare.htm", and
// returns that file's path; empty when `page` cannot be read or the copy written. A bare engine reading
// the file itself would take its buttons for comments and never draw them.
inline QString servedCopy(const QString& page) {
    QFile in(page);
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    const skinscheme::Reply reply = skinscheme::prepare(page, in.readAll());
    const QFileInfo info(page);
    const QString copy =
        info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".bare.htm");
    QFile out(copy);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(QByteArray("\xEF\xBB\xBF") + reply.body) != reply.body.size() + 3)
        return QString();
    return copy;
}
