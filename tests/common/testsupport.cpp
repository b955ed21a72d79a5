// Shared test fixtures.
#include "tests/common/testsupport.h"

#include "app/db.h"
#include "app/globals.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// A condition that already holds returns true at once, without running any events.
bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    // Polls `done` every 20 ms from inside the running loop. Both timers use `loop` as their
    // context, so neither can fire after this function returns.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(20);
    // Ends the wait after `timeoutMs` even if `done` never holds. The final call to `done` then
    // decides the result, so a condition that comes true as the timer fires still counts.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

// An invalid folder throws before any global is touched. Otherwise both the paths module and
// Globals::s_strAppPath are pointed at it, and their old values are kept for the destructor.
TempProgram::TempProgram() {
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_prevProgramDir = paths::programDir();
    m_prevAppPath = Globals::s_strAppPath;
    paths::setProgramDir(m_dir.path());
    Globals::s_strAppPath = m_dir.path();
    mkdir(QStringLiteral("pf_blue"));
}

// m_dir is destroyed after this body runs. So the folder goes only once nothing global points at
// it any more.
TempProgram::~TempProgram() {
    paths::setProgramDir(m_prevProgramDir);
    Globals::s_strAppPath = m_prevAppPath;
}

QStringList listing(const QString& root) {
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        // With root "/t", the entry "/t/a/b" is listed as "a/b". The mode is printed in octal, and
        // the time to the nanosecond so that a rewrite within the same second still shows.
        out << QStringLiteral("%1 uid %2 gid %3 mode %4 size %5 mtime %6.%7")
                   .arg(path.mid(root.size() + 1))
                   .arg(st.st_uid)
                   .arg(st.st_gid)
                   .arg(st.st_mode, 0, 8)
                   .arg(st.st_size)
                   .arg(st.st_mtim.tv_sec)
                   .arg(st.st_mtim.tv_nsec);
    }
    out.sort();
    return out;
}

SmallDisk::SmallDisk(const QString& dir) : m_dir(QFile::encodeName(dir)) {
    // Asks for a 512 KiB tmpfs. m_mounted is true only when mount returned 0.
    m_mounted = ::mount("tmpfs", m_dir.constData(), "tmpfs", 0, "size=512k") == 0;
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH unmounts lazily, so it still goes through while a file on the disk is open.
    if (m_mounted)
        ::umount2(m_dir.constData(), MNT_DETACH);
}

void SmallDisk::fill(qint64 leaveFree) const {
    // O_TRUNC makes a second fill start from an empty filler file. O_CLOEXEC keeps helper
    // processes from inheriting the descriptor.
    const int fd = ::open((m_dir + "/.filler").constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // After whole 4 KiB blocks stop fitting, single bytes take what is left of a partly filled
    // page.
    for (char c = 'f'; ::write(fd, &c, 1) == 1;) {
    }
    if (leaveFree > 0) {
        // A 520192-byte filler with leaveFree 8192 is cut to 512000. A leaveFree at least the
        // filler's size empties the file rather than asking for a negative length.
        const off_t size = ::lseek(fd, 0, SEEK_END);
        ASSERT_EQ(::ftruncate(fd, size > leaveFree ? size - leaveFree : 0), 0);
    }
    ::close(fd);
}

QString TempProgram::path() const {
    return m_dir.path();
}

QString TempProgram::file(const QString& rel) const {
    return m_dir.path() + QLatin1Char('/') + rel;
}

void TempProgram::mkdir(const QString& rel) const {
    QDir().mkpath(file(rel));
}

void TempProgram::writeBytes(const QString& rel, const QByteArray& bytes) const {
    QString p = file(rel);
    // Creates every missing folder of the parent path first.
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    // A failed open or a short write throws, so a test never runs on a half-written fixture.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

void TempProgram::writeText(const QString& rel, const QString& text) const {
    writeBytes(rel, textfile::toDisk(text));
}

QByteArray TempProgram::readBytes(const QString& rel) const {
    QFile f(file(rel));
    // An unopenable file gives an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

DatabaseLock::DatabaseLock(const QString& path) {
    // The constructor blocks on this promise. Once it returns, held() is final and the lock, if
    // taken, is already held.
    std::promise<bool> taken;
    std::future<bool> held = taken.get_future();
    m_thread = std::thread([this, path, taken = std::move(taken)]() mutable {
        Db db;
        // The && chain stops at the first failing step, and set_value runs either way, so the
        // constructor never waits forever.
        taken.set_value(db.open(path) && db.exec(QStringLiteral("BEGIN IMMEDIATE")) &&
                        db.exec(QStringLiteral("INSERT INTO tb_localversion (f_filename) VALUES ('other')")));
        std::unique_lock lock(m_mutex);
        // Waits whether or not the lock was taken, until a letGoIn() call sets the time.
        m_wake.wait(lock, [this] { return m_letGoAt.has_value(); });
        const auto at = *m_letGoAt;
        // Releases the mutex before sleeping so that later letGoIn() calls do not block.
        lock.unlock();
        std::this_thread::sleep_until(at);
        db.exec(QStringLiteral("COMMIT"));
    });
    m_held = held.get();
}

DatabaseLock::~DatabaseLock() {
    letGo();
}

void DatabaseLock::letGoIn(int ms) {
    std::lock_guard lock(m_mutex);
    // Only the first call sets the time. After letGoIn(500), letGo() keeps the 500 ms and waits
    // for it.
    if (!m_letGoAt)
        m_letGoAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    m_wake.notify_all();
}

void DatabaseLock::letGo() {
    letGoIn(0);
    // Skips the join if the thread has already been joined, as when the destructor runs after an
    // explicit letGo().
    if (m_thread.joinable())
        m_thread.join();
}

ScriptedMessageBoxes::ScriptedMessageBoxes(int defaultAnswer) : m_default(defaultAnswer) {
    // Each call is recorded before it is answered. Answers are used in push order, and the default
    // is used once the queue is empty.
    setMessageBoxHandler([this](const MessageBoxCall& call) {
        m_calls.push_back(call);
        if (m_answers.empty())
            return m_default;
        int a = m_answers.front();
        m_answers.pop_front();
        return a;
    });
}

ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    setMessageBoxHandler({});
}

namespace {

// Finds the path of menus leading to the action with `id`.
bool findAction(QMenu* menu, int id, std::vector<QAction*>& path) {
    // Depth-first: `path` holds the sub-menu actions on the way down and, last, the action found.
    // A branch that misses is popped again.
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            path.push_back(a);
            if (findAction(a->menu(), id, path))
                return true;
            path.pop_back();
        } else if (!a->isSeparator() && a->data().toInt() == id) {
            path.push_back(a);
            return true;
        }
    }
    return false;
}

// Answers armed before the last forgetPopupAnswers() wait no longer: a menu that never opened must not be
// answered when a later action or test opens one.
unsigned s_answerGeneration = 0;

void whenPopupOpen(std::function<void(QMenu*)> fn, unsigned generation, int triesLeft = 200) {
    // Retries every 10 ms up to 200 times, about two seconds, then gives up silently.
    QTimer::singleShot(10, [fn = std::move(fn), generation, triesLeft]() mutable {
        // A later forgetPopupAnswers() call changes the generation, which stops this answer before
        // it touches any menu.
        if (generation != s_answerGeneration)
            return;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu && menu->isVisible()) {
            fn(menu);
        } else if (triesLeft > 0) {
            whenPopupOpen(std::move(fn), generation, triesLeft - 1);
        }
    });
}

void whenVisible(QMenu* menu, std::function<void()> fn, int triesLeft = 200) {
    QTimer::singleShot(10, [menu, fn = std::move(fn), triesLeft]() mutable {
        if (menu->isVisible())
            fn();
        else if (triesLeft > 0)
            whenVisible(menu, std::move(fn), triesLeft - 1);
    });
}

// `path` is taken by value and copied into each deferred step, so it outlives
// answerNextPopupMenu().
void clickPath(QMenu* menu, std::vector<QAction*> path, size_t step) {
    QAction* a = path[step];
    const QPoint c = menu->actionGeometry(a).center();
    // Input at the menu's window, not at the widget: a move to a widget sets the system pointer there
    // (QCursor::setPos), and there it would stay over whatever a later window shows at that point. Qt
    // sends enter and leave at that pointer when a widget shows or hides, so a later test would see
    // hovers its own input never made.
    QWindow* win = menu->windowHandle();
    QTest::mouseMove(win, c);
    QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, c);
    if (step + 1 < path.size()) {
        // The click opened the sub-menu; answer inside it once it shows.
        QMenu* sub = a->menu();
        whenVisible(sub, [sub, path, step] { clickPath(sub, path, step + 1); });
    }
}

} // namespace

void answerNextPopupMenu(int commandId) {
    whenPopupOpen(
        [commandId](QMenu* menu) {
            std::vector<QAction*> path;
            // Id 0 is dismissed before any search, so it never matches an action whose data
            // converts to 0.
            if (commandId == 0 || !findAction(menu, commandId, path)) {
                QTest::keyClick(menu, Qt::Key_Escape);
                return;
            }
            clickPath(menu, path, 0);
        },
        s_answerGeneration);
}

void forgetPopupAnswers() {
    ++s_answerGeneration;
}

QRect scrollBarPart(const QScrollBar* bar, QStyle::SubControl part) {
    // Fills the option from the bar's range, position, steps and direction, so the style lays the
    // bar out as it does when drawing it.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
}

QByteArray encodeImage(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, format, quality);
    return bytes;
}

QByteArray solidPicture(QSize size, QColor colour, const char* format, int quality) {
    // RGB32 has no alpha channel, so the picture is opaque whatever the colour's alpha.
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    return encodeImage(img, format, quality);
}

QString sampleCourseDir() {
    return QStringLiteral(VELMORA_BIN_DIR);
}

std::vector<qint64> helperProcesses() {
    QHash<qint64, qint64> parent;
    // Maps each numeric /proc entry to its parent. A process that ends before its stat file opens
    // is skipped.
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(name));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        // The fields after the command name, which is in parentheses and may hold blanks.
        const QByteArray line = stat.readAll();
        // For "12 (a b) S 7 ..." the text two bytes past the last ')' splits into "S", "7", …, so
        // fields[1] is the parent, 7.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parent.insert(pid, fields[1].toLongLong());
    }
    const qint64 self = getpid();
    std::vector<qint64> helpers;
    // Walks each process's ancestors until pid 1, 0 or an unknown pid, for which value() gives 0.
    // A process is kept when this one is among them. The walk starts at the parent, so this
    // process itself is never kept.
    for (auto it = parent.cbegin(); it != parent.cend(); ++it)
        for (qint64 p = it.value(); p > 1; p = parent.value(p, 0))
            if (p == self) {
                helpers.push_back(it.key());
                break;
            }
    return helpers;
}

} // namespace testsupport
