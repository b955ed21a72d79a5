// The function dialog's parts that several questions build: its opener beside the formula bar and its
// category list.
#pragma once

#include "runtime/frame.h"
#include "simui/bkdialog.h"

#include <QStringList>

class CButtonST;

namespace tmkit {

// The "insert function" button beside the formula bar, at (164, 102), showing the question's pictures
// "btn_hanshu_in/out.jpg"; it opens the function dialog as menu item 04_08 does, without closing the menus.
CButtonST* functionButton(CFrame* frame, SlotFn click);

// The dialog's categories, "常用函数" (0) to "信息" (8).
QStringList functionCategories();

} // namespace tmkit
