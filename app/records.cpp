// Constructors and destructors of the catalogue records that own resources.
#include "app/records.h"

#include <QPixmap>

CDBImage::CDBImage() = default;
CDBImage::~CDBImage() = default;

CKM::CKM() = default;

CKM::~CKM() {
    FreeImageStore();
    ReleaseImages();
}
