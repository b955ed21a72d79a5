// The function dialog's opener button and category list.
#include "questions/common/functiondialog.h"

#include "questions/common/tmkit.h"

namespace tmkit {

// The button is added to both the frame's control list and its blink list. Its pictures are looked
// up under the current question's name as "btn_hanshu_in.jpg" and "btn_hanshu_out.jpg", and are
// missing when no question is current.
CButtonST* functionButton(CFrame* frame, SlotFn click) {
    return imageButton(frame, {164, 102}, QStringLiteral("hanshu"), click);
}

QStringList functionCategories() {
    return {QStringLiteral("常用函数"),       QStringLiteral("全部"), QStringLiteral("日期与时间"),
            QStringLiteral("数学与三角函数"), QStringLiteral("统计"), QStringLiteral("查找与引用"),
            QStringLiteral("文本"),           QStringLiteral("逻辑"), QStringLiteral("信息")};
}

} // namespace tmkit
