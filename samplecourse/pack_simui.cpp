// Picture packs of the simulated menu bar, popups and toolbars, drawn as labelled placeholders.
#include "samplecourse/generator.h"
#include "samplecourse/simuipictures.h"

namespace samplecourse {

QImage simuiPlaceholder(const SimuiPicture& picture) {
    // Backgrounds pale, normal items light, hovered (_in) items in a strong highlight; none of them is
    // the colour image buttons draw transparent.
    const bool background = picture.entry.startsWith(QLatin1String("bk_"));
    const QColor ground = background    ? QColor(0xf4, 0xf4, 0xf0)
                          : picture.hot ? QColor(0xff, 0xc8, 0x4a)
                                        : QColor(0xdd, 0xe6, 0xf2);
    return placeholder(picture.size, picture.caption, ground);
}

void addSimuiPictures(Pack& pack, const QString& packName) {
    for (const SimuiPicture& picture : simuiPictures())
        if (picture.pack.compare(packName, Qt::CaseInsensitive) == 0)
            pack.addPicture(picture.entry, simuiPlaceholder(picture));
}

} // namespace samplecourse

namespace {

void buildMenuBar(samplecourse::Pack& pack) {
    samplecourse::addSimuiPictures(pack, QStringLiteral("Menu_PlixMain"));
}
void buildPopups(samplecourse::Pack& pack) {
    samplecourse::addSimuiPictures(pack, QStringLiteral("popup_plix"));
}
void buildToolbars(samplecourse::Pack& pack) {
    samplecourse::addSimuiPictures(pack, QStringLiteral("gjl_plix"));
}

const samplecourse::RegisterPack menuBar("Menu_PlixMain", &buildMenuBar);
const samplecourse::RegisterPack popups("popup_plix", &buildPopups);
const samplecourse::RegisterPack toolbars("gjl_plix", &buildToolbars);

} // namespace
