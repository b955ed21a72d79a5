// Window styles, scroll codes and colour values with which question scripts create the dialog controls.
#pragma once

#include <QColor>
#include <QRect>
#include <cstdint>

// A colour as 0x00BBGGRR.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int r, int g, int b) {
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}
inline QColor colorFromRef(COLORREF cr) {
    return QColor(int(cr & 0xFF), int((cr >> 8) & 0xFF), int((cr >> 16) & 0xFF));
}

// A rectangle given as left, top, right, bottom (right and bottom outside), as the scripts write them.
constexpr QRect rectLTRB(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

// A callback slot of the simulated interface: called without arguments, result ignored.
using SlotFn = int (*)();

// Styles. Only the bits the controls act on matter; the others are accepted and ignored.
enum : std::uint32_t {
    WS_CHILD = 0x40000000,
    WS_VISIBLE = 0x10000000,
    WS_CLIPSIBLINGS = 0x04000000,
    WS_VSCROLL = 0x00200000,
    WS_TABSTOP = 0x00010000,

    ES_MULTILINE = 0x0004,
    ES_PASSWORD = 0x0020,
    ES_AUTOHSCROLL = 0x0080,

    BS_PUSHBUTTON = 0x0,
    BS_CHECKBOX = 0x2,
    BS_AUTOCHECKBOX = 0x3,
    BS_RADIOBUTTON = 0x4,
    BS_AUTORADIOBUTTON = 0x9,
    BS_TYPEMASK = 0xF,

    CBS_DROPDOWN = 0x2,

    UDS_SETBUDDYINT = 0x2,

    SBS_HORZ = 0x0,
    SBS_VERT = 0x1,
    SBS_LEFTALIGN = 0x2,

    SS_LEFT = 0x0,
    SS_CENTER = 0x1,
    SS_RIGHT = 0x2,
};

// Scroll notification codes.
enum : unsigned {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

// Check states.
enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1 };
