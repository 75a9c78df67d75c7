// The dialog manager's internal pieces: the state each dialog window carries, creation from a
// template, and the reporting of refused templates.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "coredll/dialogs/units.h"

namespace ce::dialogs {

struct DialogState {
  BaseUnits units;
  HFONT font = nullptr;        // the dialog's font (WM_SETFONT / WM_GETFONT)
  HFONT own_font = nullptr;    // created from the template: deleted with the dialog
  bool modal = false;
  bool ended = false;          // EndDialog was called
  HWND disabled_owner = nullptr;  // the owner a modal dialog disabled, enabled again at the end
  INT_PTR result = 0;
  WORD default_id = 0;         // DM_SETDEFID; 0 until set
  HWND saved_focus = nullptr;  // the control that had the focus when the dialog was deactivated
};

std::shared_ptr<DialogState> dialog_state(HWND dialog);
// Created at WM_NCCREATE by DefDlgProcW (or by creation, for a class that does not pass its
// WM_NCCREATE there); dropped at WM_NCDESTROY.
std::shared_ptr<DialogState> ensure_dialog_state(HWND dialog);
void drop_dialog_state(HWND dialog);

// The class of every dialog that names no class of its own; registered on first use together
// with the control classes.
void register_dialog_class();

// Creates a dialog from the template bytes. On a refused template or a control that cannot be
// created, logs a line naming what and where, sets the last error and returns null; nothing of
// the dialog remains. `modal` dialogs are left hidden for the caller to show.
HWND create_dialog(HINSTANCE instance, std::span<const uint8_t> bytes, HWND parent, DLGPROC proc, LPARAM param,
                   bool modal);

// The template bytes of a dialog resource; empty (last error set) when it cannot be found.
std::span<const uint8_t> find_dialog_resource(HINSTANCE instance, LPCWSTR name);


// One line of the device log: "dialog: " and the text.
void log_line(const std::string& text);

// Gives `control` the focus as the dialog's keys do: a field that takes a selection
// (DLGC_HASSETSEL) gets all its text selected, so typing replaces it.
void focus_control(HWND control);

// The dialog's base units from its font.
BaseUnits measure_base_units(HFONT font);

}  // namespace ce::dialogs
