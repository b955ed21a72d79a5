// Picture pack menu_smenu: the start-menu pictures, with the finish panel's background.
#include "samplecourse/generator.h"
#include "samplecourse/simuipictures.h"

namespace {

void buildMenuSmenu(samplecourse::Pack& pack) {
    samplecourse::addSimuiPictures(pack, QStringLiteral("menu_smenu"));
    pack.addPicture(QStringLiteral("bk_finish.jpg"),
                    samplecourse::placeholder({400, 100}, QStringLiteral("本题已完成"),
                                              QColor(0xf2, 0xee, 0xd8)));
}

const samplecourse::RegisterPack registration("menu_smenu", &buildMenuSmenu);

} // namespace
