// Course texts placed into generated pages as markup: the formatting they carry, never script.
#pragma once

#include <QString>

// A course text (a chapter name, a description) as it is written into a generated page where the course's
// own markup shows. Formatting elements (line breaks, fonts, colours, bold, tables, pictures of the skin
// folder) and their formatting attributes stay; everything else goes: script and style elements, frames,
// plugins, forms and their controls, links, head elements (meta, base, title), comments, event
// attributes, ids and classes, URLs that leave the skin folder, and styles that do more than format the
// text's own box (fetch anything, or place, layer, hide or resize it over the page). A "<"
// that starts no kept tag shows as the character. What is kept is written again from its parts, so the
// page's parser reads exactly the kept tags, whatever the text held.
QString courseMarkup(const QString& text);
