// A dialog loaded from a dialog template of a resource module, shown
// modeless or run modally.
#pragma once

#include "framework/core/OModule.h"
#include "framework/core/OPointerHandle.h"
#include "framework/core/OWindow.h"

class ODialog : public OWindow {
public:
    // No window.
    ODialog();
    // Loads template `id` with the parent as parent and owner.
    ODialog(ULONG id, OWindow* parent, const OModuleHandle& module);
    // The same, keeping a value for derived classes.
    ODialog(ULONG id, OWindow* parent, const OModuleHandle& module, ULONG creationValue);
    // No window is loaded: for derived classes that create their own.
    ODialog(ULONG id, OWindow* parent, OWindow* owner);
    // Parent and owner apart. A template that cannot be loaded beeps twice.
    ODialog(ULONG id, OWindow* parent, OWindow* owner, const OModuleHandle& module);
    // A dialog still in its modal run is dismissed with 0 first.
    ~ODialog() override;

    // Non-zero runs the dialog modally until it is dismissed and returns the
    // dismissal result; 0 shows and activates it and returns 0. The dialog
    // may be deleted during its own modal run: the run then ends and the
    // object is not touched again.
    virtual SHORT displayDialog(ULONG modal);
    virtual BOOL dismissDialog(SHORT result);

    BOOL setIcon(const OPointerHandle& icon);
    // Called after a successful load; does nothing.
    void initializeDialog() {}

    ULONG queryModal() const { return modal_; }
    ULONG queryShown() const { return shown_; }
    ULONG queryCreationValue() const { return creationValue_; }

private:
    BOOL load(ULONG id, const OModuleHandle& module);

    ULONG modal_ = 0;
    ULONG shown_ = 0;
    ULONG creationValue_ = 0;
    // While a modal run is under way: its flag, which the destructor raises.
    bool* deletedDuringRun_ = nullptr;
};
