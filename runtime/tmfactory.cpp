// The question factory: the class registry, the archive unpacking and the frames of the course description.
#include "runtime/tmfactory.h"

#include "app/extractfiles.h"
#include "app/globals.h"
#include "app/records.h"
#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "runtime/coursedesc.h"
#include "runtime/frame.h"
#include "runtime/framemgr.h"

#include <QFile>
#include <QPixmap>
#include <QScopeGuard>
#include <array>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

std::array<TMClassFn, kLastTMID - kFirstTMID + 1>& registry() {
    static std::array<TMClassFn, kLastTMID - kFirstTMID + 1> classes{};
    return classes;
}

bool validId(int id) {
    return id >= kFirstTMID && id <= kLastTMID;
}

QString courseFile() {
    return Globals::SkinPath(QStringLiteral(".course.dat"));
}

// The size of a picture of the question's archive, as its header gave it when it is not decoded yet.
QSize imageSize(const CFrameMgr& tm, const QString& name) {
    const CDBImage* image = tm.m_mapImage.value(codepage::asciiLower(name));
    if (!image)
        return QSize();
    return image->m_hBitmap ? image->m_hBitmap->size() : image->m_size;
}

// A question load allocates a few megabytes in large blocks (its archive, each background decoded) and
// frees them with the question. glibc's sliding thresholds may leave those blocks at the top of the heap
// and hand them back to the system when the question goes, to fault every page in again at the next load:
// with the program's threads that costs more than the rest of a large question's load. Fixed thresholds
// keep such blocks on the heap and still give back any free top beyond a few questions' worth.
void keepQuestionBlocksOnTheHeap() {
#if defined(__GLIBC__)
    static const bool set = [] {
        mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(set);
#endif
}

// A frame's step note "x,y,<picture>", kept only when the archive holds the picture and its corner lies in
// the 800 x 600 frame (the course file is outside input: its numbers are bounded before any arithmetic).
void readNote(const CFrameMgr& tm, CFrameInfo& info, const QString& value) {
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() != 3)
        return;
    bool okX = false, okY = false;
    const QPoint at(parts[0].trimmed().toInt(&okX), parts[1].trimmed().toInt(&okY));
    const QString name = QStringLiteral("%1\\%2").arg(QString::number(tm.m_nTMID), parts[2].trimmed());
    if (!okX || !okY || at.x() < 0 || at.x() >= 800 || at.y() < 0 || at.y() >= 600 ||
        !tm.m_mapImage.contains(codepage::asciiLower(name)))
        return;
    info.m_strNote = name;
    info.m_ptNote = at;
}

// Reads the frames of the course description into `tm`, up to the first background the archive lacks.
void readFrames(CFrameMgr& tm) {
    // Read once: a 30-frame description has some two hundred values.
    const profile::Snapshot description(courseFile());
    tm.m_nFrameCount = 0;
    for (int n = 1; n <= kMaxFrames; ++n) {
        auto* info = new CFrameInfo;
        info->m_nIndex = n;
        const QString background = coursedesc::readValue(QStringLiteral("backG_%1").arg(n), description);
        info->m_strBackground = QStringLiteral("%1\\%2").arg(QString::number(tm.m_nTMID), background);
        // Whether the picture exists is all that counts here: it is decoded when the frame is first shown.
        if (background.isEmpty() || !tm.m_mapImage.contains(codepage::asciiLower(info->m_strBackground)))
            break;
        ++tm.m_nFrameCount;
        info->m_strFocus = coursedesc::readValue(QStringLiteral("focus_%1").arg(n), description);
        readNote(tm, *info, coursedesc::readValue(QStringLiteral("note_%1").arg(n), description));
        const coursedesc::HintBox box =
            coursedesc::parseHintBox(coursedesc::readValue(QStringLiteral("TISHI_%1").arg(n), description));
        CHelpInfo& help = info->m_helpInfo;
        help.m_nX = box.x;
        help.m_nY = box.y;
        help.m_nWidth = box.width;
        help.m_nHeight = box.height;
        const int lineCount = coursedesc::hintLineCount(n, description);
        for (int m = 1; m <= lineCount; ++m) {
            const coursedesc::HintLine parsed = coursedesc::parseHintLine(coursedesc::readValue(
                QStringLiteral("TISHI_%1_LINE_%2").arg(QString::number(n), QString::number(m)), description));
            auto* line = new CHelpLine;
            line->m_crColor = parsed.color;
            line->m_strText = parsed.text;
            help.m_arrLines.push_back(line);
        }
        tm.m_arrFrame.push_back(info);
    }
}

} // namespace

TMClassFn RegisterTMClass(int id, TMClassFn make) {
    if (!validId(id))
        return nullptr;
    TMClassFn previous = registry()[size_t(id - kFirstTMID)];
    registry()[size_t(id - kFirstTMID)] = make;
    return previous;
}

TMClassFn FindTMClass(int id) {
    return validId(id) ? registry()[size_t(id - kFirstTMID)] : nullptr;
}

void CFrameMgr::LoadArchive() {
    // The previous question's description must never stand in for a description this archive fails to give:
    // it goes unless the archive put its own in place (or found it there already).
    bool wroteDescription = false;
    const auto dropStaleDescription = qScopeGuard([&wroteDescription] {
        if (!wroteDescription)
            QFile::remove(courseFile());
    });
    const QString name = QStringLiteral("dat\\tmdb\\%1.dat").arg(m_nTMID);
    const QString path = paths::inProgram(name);
    if (path.isEmpty() || !paths::fileExists(path)) {
        m_bArchiveFailed = true;
        messageBox(m_pOwner,
                   paths::join(Globals::s_strAppPath, QStringLiteral("dat/tmdb/%1.dat").arg(m_nTMID)) +
                       QStringLiteral(" 不存在，请与技术支持联系！"));
        return;
    }
    CExtractFiles reader(path);
    std::vector<FileInfo> list;
    if (!reader.ReadFileList(list)) {
        m_bArchiveFailed = true;
        Globals::WriteLog(QStringLiteral("%1: %2").arg(path, reader.lastError()));
        messageBox(m_pOwner, QStringLiteral("读取文件列表失败，请与技术支持联系！"));
        return;
    }
    reader.m_pfnAddPicture = [this](std::unique_ptr<CDBImage> image) {
        image->m_strName = codepage::asciiLower(image->m_strName);
        addImageRecord(m_mapImage, m_arrImage, std::move(image));
    };
    const bool extracted = reader.ExtractFiles(list, QStringLiteral("notused"));
    wroteDescription = reader.wroteDescription();
    if (!extracted) {
        m_bArchiveFailed = true;
        Globals::WriteLog(QStringLiteral("%1: %2").arg(path, reader.lastError()));
        messageBox(m_pOwner, QStringLiteral("Extra files error ."));
    }
}

void CFrameMgr::CreateFrames() {
    for (size_t k = 0; k < m_arrFrame.size(); ++k) {
        CFrameInfo* info = m_arrFrame[k];
        auto* frame = new CFrame;
        frame->m_pMgr = this;
        frame->m_pInfo = info;
        info->m_pFrame = frame;
        frame->Create(IDD_CHILDPANEL, m_pOwner);
        const QSize size = imageSize(*this, info->m_strBackground);
        if (size.isValid())
            frame->resize(size);
        frame->hide();
        frame->move(m_nX, m_nY);

        if (k + 1 == m_arrFrame.size()) {
            auto* finish = new CFinishDlg;
            finish->Create(IDD_CHILDPANEL, frame);
            finish->setGeometry(200, 200, 400, 100);
            // Shown only when the question is done: its picture is decoded then.
            finish->SetStoreBitmap(QStringLiteral("menu_smenu\\bk_finish.jpg"));
            finish->SizeToBitmap();
            finish->hide();
            frame->m_pFinishDlg = finish;
        }

        for (const coursedesc::Outline& o : coursedesc::parseOutlines(info->m_strFocus)) {
            auto* figure = new CFigure;
            figure->m_nKind = o.kind;
            figure->m_crColor = o.color;
            figure->m_rect = o.rect;
            figure->m_pPoints = o.points;
            frame->m_figures.push_back(figure);
        }
    }

    InitFrame(0);
    for (CFrameInfo* info : m_arrFrame) {
        info->m_bVisited = false;
        if (info->m_pFrame)
            info->m_pFrame->RepositionPopups();
    }

    std::vector<int> hintLines;
    for (const CFrameInfo* info : m_arrFrame)
        hintLines.push_back(int(info->m_helpInfo.m_arrLines.size()));
    for (const MethodMark& mark : Globals::loadTMMethodStatus(m_nTMID, hintLines)) {
        if (mark.frame < 1 || mark.frame > int(m_arrFrame.size()))
            continue;
        const std::vector<CHelpLine*>& lines = m_arrFrame[size_t(mark.frame - 1)]->m_helpInfo.m_arrLines;
        if (mark.method < 1 || mark.method > int(lines.size()))
            continue;
        lines[size_t(mark.method - 1)]->m_bDone = true;
        lines[size_t(mark.method - 1)]->m_bSaved = true;
    }
}

CFrameMgr* CreateTM(QWidget* pOwner, int x, int y, int id) {
    TMClassFn make = FindTMClass(id);
    if (!make) {
        Globals::WriteLog(QStringLiteral("CreateTM: no question class for id %1").arg(id));
        messageBox(pOwner, QStringLiteral("题目%1无法加载，请与技术支持联系！").arg(id));
        return nullptr;
    }
    if (Globals::s_pCurTM)
        Globals::WriteLog(QStringLiteral("CreateTM %1: the previous question is still loaded").arg(id));

    keepQuestionBlocksOnTheHeap();
    CFrameMgr* tm = make();
    Globals::s_pCurTM = tm;
    tm->m_nTMID = id;
    tm->m_pOwner = pOwner;
    tm->m_nX = x;
    tm->m_nY = y;
    for (const std::unique_ptr<CTM>& record : Globals::s_arrTM) {
        if (record->m_nID == id) {
            tm->m_pTM = record.get();
            break;
        }
    }
    tm->m_strName = QString::number(id);
    tm->LoadArchive();
    readFrames(*tm);
    tm->CreateFrames();
    return tm;
}
