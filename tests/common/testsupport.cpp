// Shared test fixtures.
#include "tests/common/testsupport.h"

#include "app/globals.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace testsupport {

TempProgram::TempProgram() {
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_prevProgramDir = paths::programDir();
    m_prevAppPath = Globals::s_strAppPath;
    paths::setProgramDir(m_dir.path());
    Globals::s_strAppPath = m_dir.path();
    mkdir(QStringLiteral("pf_blue"));
}

TempProgram::~TempProgram() {
    paths::setProgramDir(m_prevProgramDir);
    Globals::s_strAppPath = m_prevAppPath;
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
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

void TempProgram::writeText(const QString& rel, const QString& text) const {
    writeBytes(rel, textfile::toDisk(text));
}

QByteArray TempProgram::readBytes(const QString& rel) const {
    QFile f(file(rel));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

ScriptedMessageBoxes::ScriptedMessageBoxes(int defaultAnswer) : m_default(defaultAnswer) {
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

QString sampleCourseDir() {
    return QStringLiteral(VELMORA_BIN_DIR);
}

} // namespace testsupport
