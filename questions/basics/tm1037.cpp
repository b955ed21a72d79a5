// Question 1037: select two ranges at once by typing both into the name box.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1037 {

class CTM1037 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);

    CEditEx* m_pNameBox = nullptr;

    // The name box holds both ranges in any letter case, parted by a full-width comma and no blank.
    static bool RangesNamed();
};

namespace {

constexpr tmkit::Dialog kNameBox{.frame = 1, .holds = &CTM1037::RangesNamed, .byEnter = 1};

} // namespace

void CTM1037::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown});
    if (frame && n == 1)
        m_pNameBox = tmkit::nameBox(frame, QStringLiteral("A1"));
}

bool CTM1037::RangesNamed() {
    return tmkit::lower(tmkit::text(tmkit::member(&CTM1037::m_pNameBox))) ==
           QStringLiteral("a1:a6\uFF0Cc2:d5");
}

void CTM1037::OnKeyDown(unsigned vk, unsigned, unsigned) {
    tmkit::confirmByEnter(kNameBox, vk);
}

REGISTER_TM(1037, CTM1037);

} // namespace q1037
