// Fuzz target: tag lines read as the catalogue and then as the three learning-status files.
#include "app/catalog.h"
#include "app/globals.h"
#include "app/records.h"
#include "tests/fuzz/fuzzsupport.h"

#include <algorithm>

using fuzzsupport::check;

namespace {

// The links the loader makes must point at records that exist and match them.
void checkLinks() {
    for (const auto& tm : Globals::s_arrTM) {
        if (!tm->m_pZSD)
            continue;
        const auto& linked = tm->m_pZSD->m_arrTM;
        check(std::find(linked.begin(), linked.end(), tm.get()) != linked.end(),
              "a question points at a knowledge point that does not list it");
        check(tm->m_pZSD->m_nID == tm->m_nZSDID, "a question linked to another knowledge point");
    }
    for (const auto& km : Globals::s_arrKM) {
        for (const auto& zj : km->m_arrZhangjie) {
            check(zj->m_pKM == km.get(), "a chapter with another subject");
            for (const auto& zsd : zj->m_arrZSD)
                check(zsd->m_pZhangjie == zj.get(), "a knowledge point with another chapter");
        }
        for (const auto& paper : km->m_arrTest)
            for (const auto& item : paper->m_arrTestTM)
                check(!item->m_pTM || item->m_pTM->m_nID == item->m_nTMID,
                      "a paper item with another question");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzsupport::Environment& env = fuzzsupport::environment();
    catalog::loadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    checkLinks();

    // The same lines as status files, in text-file mode.
    Globals::s_pConnection = nullptr;
    for (const char* name : {"/pf_blue/.tm.st", "/pf_blue/.video.st", "/pf_blue/.test.st"})
        fuzzsupport::writeFile(env.programDir + QLatin1String(name), data, size);
    Globals::loadTMStatus();
    Globals::loadVideoStatus();
    Globals::loadTestStatus();

    Globals::s_arrTM.clear();
    Globals::s_arrKM.clear();
    Globals::s_pCurKM = nullptr;
    return 0;
}
