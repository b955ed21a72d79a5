// Message boxes: one service for the whole program, answered by a script in tests.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Button sets, icons and answers with the numeric values course texts and callers expect.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

struct MessageBoxCall {
    QString text;
    QString caption;
    unsigned type = MB_OK;
};

// Shows a modal message box and returns the answer (IDOK, IDCANCEL, IDYES, IDNO).
// An empty caption becomes the application title "PLIX".
int messageBox(QWidget* parent, const QString& text, const QString& caption = QString(), unsigned type = MB_OK);

// The application title that boxes without a caption of their own carry.
QString applicationTitle();

// Replaces the real boxes with `handler` (tests); an empty function restores them.
void setMessageBoxHandler(std::function<int(const MessageBoxCall&)> handler);
