// Constructors and destructors of the catalogue records that own resources, and the task text of a question.
#include "app/records.h"

#include <QPixmap>

CDBImage::~CDBImage() = default;

CKM::CKM() = default;

CKM::~CKM() {
    FreeImageStore();
    ReleaseImages();
}

QString taskText(const CTM& tm) {
    QString desc = tm.m_strTMDesc;
    desc.replace(QStringLiteral("<BR>"), QStringLiteral("\r\n"));
    desc.replace(QStringLiteral("<br>"), QStringLiteral("\r\n"));
    return tm.m_strLabel + QLatin1Char('.') + desc;
}
