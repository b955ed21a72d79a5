// Popup menu resources: each holds one top-level popup whose first sub-menu is the one shown.
#include "res/popupmenus.h"

#include <map>

namespace {

// Builds a command item. checked marks it ticked, as the sum item of 276 and the first item of 272
// are.
PopupItem cmd(int id, const char* text, bool checked = false) {
    PopupItem i;
    i.id = id;
    i.text = QString::fromUtf8(text);
    i.checked = checked;
    return i;
}

// A separator carries no id or text.
PopupItem sep() {
    PopupItem i;
    i.separator = true;
    return i;
}

// A sub-menu item has no id of its own, only the children it holds by value.
PopupItem sub(const char* text, std::vector<PopupItem> children) {
    PopupItem i;
    i.text = QString::fromUtf8(text);
    i.children = std::move(children);
    return i;
}

// Keys are resource ids, and each vector holds the tracked sub-menu's items in display order. Ids
// can repeat across menus, as 32792 does in 201 and 273.
std::map<int, std::vector<PopupItem>> build() {
    std::map<int, std::vector<PopupItem>> m;
    m[201] = {cmd(32833, "还原(&R)"),
              cmd(33083, "移动(&M)"),
              cmd(33420, "大小(&S)"),
              cmd(33421, "最小化(&N)"),
              cmd(33422, "最大化(&X)"),
              sep(),
              cmd(32792, "关闭(&C)        ALT+F4")};
    // 225 is the only menu with nested sub-menus.
    m[225] = {cmd(32794, "打开(&O)"),
              cmd(33292, "运行方式(&A)..."),
              cmd(33293, "用记事本打开"),
              cmd(33309, "附到[开始]菜单(I)"),
              sub("用 CuteFTP 上传", {cmd(33302, "连接向导"), sep()}),
              sep(),
              sub("发送到(&N)",
                  {cmd(33303, "压缩(zipped)文件夹"), cmd(33304, "我的文档"), cmd(33305, "桌面快捷方式"),
                   cmd(33306, "邮件接收者"), cmd(33307, "3.5 软盘 (A:)")}),
              sep(),
              cmd(33296, "剪切(&T)"),
              cmd(33297, "复制(&C)"),
              sep(),
              cmd(33298, "创建快捷方式(&S)"),
              cmd(33299, "删除(&D)"),
              cmd(33300, "重命名(&M)"),
              sep(),
              cmd(33301, "属性(R)")};
    m[272] = {cmd(33679, "新建工作簿", true), cmd(33680, "剪贴画")};
    // The window menu of a workbook: the fifth item maximises (its resource text said "minimise" twice).
    m[273] = {cmd(33681, "还原(&R)"),
              cmd(33682, "移动(&M)"),
              cmd(33683, "大小(&S)"),
              cmd(33684, "最小化(&N)"),
              cmd(33685, "最大化(&X)"),
              sep(),
              cmd(32792, "关闭(&C)    Ctrl+F4"),
              sep(),
              cmd(33687, "下一个(&T)   Ctrl+F6")};
    m[274] = {cmd(33688, "公式(&F)"), cmd(33689, "无边框(&B)"), cmd(33690, "值(&V)"), cmd(33694, "转置(&T)"),
              cmd(33696, "选择性粘贴(&S)...")};
    m[275] = {cmd(33699, "总成绩"), cmd(33700, "学生名单")};
    // The status bar summary menu holds "none", a separator, then the six functions with sum
    // ticked. The questions take 33708, 33711 and 33712 from here.
    m[276] = {cmd(33701, "无(&N)"),     sep(),
              cmd(33708, "平均值(&A)"), cmd(33709, "计数(&C)"),
              cmd(33710, "计数值(&O)"), cmd(33711, "最小值(&I)"),
              cmd(33712, "最大值(&M)"), cmd(33713, "求和(&S)", true)};
    m[277] = {cmd(33722, "升序排序"), cmd(33723, "降序排序"),    sep(),
              cmd(33724, "(全  部)"), cmd(33725, "(前10个...)"), cmd(33488, "(自定义...)"),
              cmd(33719, "318"),      cmd(33720, "325"),         cmd(33721, "315")};
    return m;
}

} // namespace

// The map is built once, on the first call, and kept for the program's life, so the returned
// reference stays valid. C++ makes that first initialisation thread-safe.
const std::vector<PopupItem>& MenuResource(int resourceId) {
    static const std::map<int, std::vector<PopupItem>> menus = build();
    static const std::vector<PopupItem> none;
    auto it = menus.find(resourceId);
    // find inserts nothing, so an unknown id such as 300 gets the shared empty vector.
    return it == menus.end() ? none : it->second;
}
