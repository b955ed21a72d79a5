// What a run that was killed left unfinished in the program's folders, told by the whole names its
// unfinished work makes.
#include "app/leftovers.h"

#include "app/globals.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>

namespace leftovers {

// What a killed run leaves behind, found by the whole names its unfinished work makes and nothing else does:
// new files of replacements (in each folder the program replaces files in), and the updater downloads it
// had not yet checked. A name of any other shape may be the learner's (a copy "pf_blue/.tm.st.backup") and
// stays, whatever it looks like.
void removeUnfinishedFiles() {
    const QString program = Globals::s_strAppPath;
    auto folder = [&](const QString& name) { return paths::resolve(program, name).value_or(QString()); };
    const QString downloads = folder(QStringLiteral("update\\AutoUpdate"));
    for (const QString& dir :
         {program, folder(Globals::s_strSkin), folder(QStringLiteral("update")), downloads})
        if (!dir.isEmpty())
            textfile::removeUnfinishedReplacements(dir);
    if (downloads.isEmpty())
        return;
    // The updater's download and its signature, kept beside their final names until the signature holds;
    // the folder's names are matched as the program resolves them, whatever their case.
    const QDir dir(downloads);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks))
        if (name.compare(u"AutoUpdate.exe.part", Qt::CaseInsensitive) == 0 ||
            name.compare(u"AutoUpdate.exe.sig.part", Qt::CaseInsensitive) == 0)
            QFile::remove(dir.filePath(name));
}

} // namespace leftovers
