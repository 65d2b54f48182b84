// Predefined controls, dialogs, menus, message boxes, pointers and the
// cursor. Each control's constants and calls live in its own header.
#pragma once

#include "platform/api/base.h"
#include "platform/api/ctl_button.h"
#include "platform/api/ctl_combo.h"
#include "platform/api/ctl_container.h"
#include "platform/api/ctl_dialog.h"
#include "platform/api/ctl_entry.h"
#include "platform/api/ctl_frame.h"
#include "platform/api/ctl_input.h"
#include "platform/api/ctl_listbox.h"
#include "platform/api/ctl_menu.h"
#include "platform/api/ctl_notebook.h"
#include "platform/api/ctl_scroll.h"
#include "platform/api/ctl_slider.h"
#include "platform/api/ctl_spin.h"
#include "platform/api/ctl_static.h"
