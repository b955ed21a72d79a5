// The subject's image store: raw picture bytes by name, decoded on demand.
#include "app/globals.h"
#include "app/records.h"
#include "platform/codepage.h"

#include <QPixmap>

QPixmap* CKM::GetImage(const QString& name) {
    auto it = m_mapImage.constFind(codepage::asciiLower(name));
    if (it == m_mapImage.constEnd() || !it.value())
        return nullptr;
    auto pic = std::make_unique<CDBImage>();
    pic->m_strName = it.value()->m_strName;
    auto pixmap = std::make_unique<QPixmap>();
    if (!pixmap->loadFromData(it.value()->m_hData))
        return nullptr;
    pic->m_hBitmap = std::move(pixmap);
    QPixmap* out = pic->m_hBitmap.get();
    m_arrPicture.push_back(std::move(pic));
    return out;
}

void CKM::ReleaseImages() {
    m_arrPicture.clear();
}

void CKM::FreeImageStore() {
    m_mapImage.clear();
    m_arrImage.clear();
}
