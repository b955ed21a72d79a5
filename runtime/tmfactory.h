// The question factory: question classes by id, and loading a question from its archive.
#pragma once

class CFrameMgr;
class QWidget;

// Question ids run from kFirstTMID to kLastTMID.
constexpr int kFirstTMID = 1001;
constexpr int kLastTMID = 1255;

// Makes a new object of one question class.
using TMClassFn = CFrameMgr* (*)();

// Makes `make` the class of question `id` and returns the class it replaces (nullptr for none). Ids
// outside kFirstTMID..kLastTMID are refused (nothing changes, nullptr). Passing nullptr removes the class.
TMClassFn RegisterTMClass(int id, TMClassFn make);
// The class of question `id`, or nullptr.
TMClassFn FindTMClass(int id);

// Registers the question class `ClassName` for question `id`; one line at the end of a question's file:
//   REGISTER_TM(1001, CTM1001);
#define REGISTER_TM(id, ClassName)                                                                           \
    [[maybe_unused]] static const bool ClassName##_registered =                                              \
        (RegisterTMClass((id), +[]() -> CFrameMgr* { return new ClassName; }), true)

// Loads question `id`: constructs its class and makes it Globals::s_pCurTM, links its catalogue record,
// unpacks its archive, reads its frames (up to 30, until the first background missing from the archive),
// builds their windows (children of pOwner at (x, y), hidden) and runs InitFrame(0). Returns the
// question with no frame shown. An id without a class gives nullptr after a message; the caller
// deletes the previous question first.
CFrameMgr* CreateTM(QWidget* pOwner, int x, int y, int id);
