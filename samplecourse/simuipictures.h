// Every picture the simulated menu bar, popups, toolbars and start menu ask the image store for.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

namespace samplecourse {

class Pack;

struct SimuiPicture {
    QString pack;     // pack base name: "Menu_PlixMain", "popup_plix", "gjl_plix", "menu_smenu"
    QString entry;    // file name inside the pack, e.g. "btn_02_04_in.jpg"
    QSize size;       // sized so that every panel lines up under its opener
    QString caption;  // what the placeholder shows
    bool hot = false; // an _in picture: drawn highlighted
    // The image store's name of the picture: pack, a backslash, entry.
    QString name() const { return pack + QLatin1Char('\\') + entry; }
};

// All of them, pack by pack, the checked-state variants included.
const std::vector<SimuiPicture>& simuiPictures();

// The placeholder a person sees: the caption on a plain ground, highlighted for an _in picture.
QImage simuiPlaceholder(const SimuiPicture& picture);

// Adds every picture of the pack `packName` ("menu_smenu", ...) to `pack`.
void addSimuiPictures(Pack& pack, const QString& packName);

} // namespace samplecourse
