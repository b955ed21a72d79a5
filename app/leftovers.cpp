// What a run that was killed left unfinished in the program's folders, told by the shapes of the names
// its unfinished work makes.
#include "app/leftovers.h"

#include "app/globals.h"
#include "platform/ascii.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QStringView>
#include <algorithm>
#include <functional>

namespace leftovers {

namespace {

// The six letters and digits a replacement's new copy is named with.
bool isRandomTag(QStringView tag) {
    return tag.size() == 6 &&
           std::all_of(tag.begin(), tag.end(), [](QChar c) { return isAsciiLetterOrDigit(c.unicode()); });
}

// Files a killed run leaves in `dir`, told by their names.
struct Shape {
    QString dir;
    std::function<bool(QStringView name)> leftover;
};

} // namespace

// What a killed run leaves behind, found by the shapes of the names its unfinished work makes and nothing
// else does: new files of replacements (in each folder the program replaces files in), and the updater
// downloads it had not yet checked.
void removeUnfinishedFiles() {
    const QString program = Globals::s_strAppPath;
    auto folder = [&](const QString& name) { return paths::resolve(program, name).value_or(QString()); };
    const QString downloads = folder(QStringLiteral("update\\AutoUpdate"));
    const QString skin = folder(Globals::s_strSkin);
    for (const QString& dir : {program, skin, folder(QStringLiteral("update")), downloads})
        if (!dir.isEmpty())
            textfile::removeUnfinishedReplacements(dir);

    // Checked by hand, not by patterns: compiling those costs more than the whole check, at every start.
    const Shape shapes[] = {
        {downloads, [](QStringView name) { return name.size() > 5 && name.endsWith(u".part"); }},
        // The kept-writes journal's new copy and the status files' new copies as builds before the one
        // checked replace named them.
        {program,
         [](QStringView name) {
             constexpr QStringView head = u"oprecord.mdb.pending.";
             return name.startsWith(head) && isRandomTag(name.mid(head.size()));
         }},
        {skin,
         [](QStringView name) {
             for (QStringView head : {u".tm.st.", u".video.st.", u".test.st."})
                 if (name.startsWith(head))
                     return isRandomTag(name.mid(head.size()));
             return false;
         }},
    };
    for (const Shape& shape : shapes) {
        if (shape.dir.isEmpty())
            continue;
        const QDir dir(shape.dir);
        for (const QString& name :
             dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks))
            if (shape.leftover(name))
                QFile::remove(dir.filePath(name));
    }
}

} // namespace leftovers
