// DevPostDeviceModes: the job-properties dialog of the layer's printer
// driver, a modal dialog built on the spot from the predefined controls
// like the file dialog. It edits a copy of the driver data: the form, the
// orientation, the resolution and the copies; OK writes the copy back,
// Cancel (or Esc, or closing the dialog) leaves the caller's record as it
// was.
#include "platform/api/ctl.h"
#include "platform/api/dev.h"
#include "platform/api/filedlg.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"
#include "platform/controls/dialogbuild.h"
#include "platform/controls/framestate.h"
#include "platform/controls/look.h"
#include "platform/print/jobprops.h"
#include "platform/print/server.h"
#include "platform/print/spooler.h"

#include <cups/cups.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The dialog's strings, with ~ before the mnemonic letter, since the labels are drawn with
// DT_MNEMONIC.
struct Texts {
    const char* title;
    const char* form;
    const char* orientation;
    const char* portrait;
    const char* landscape;
    const char* resolution;
    const char* copies;
    const char* ok;
    const char* cancel;
};

constexpr Texts kEnglish{"Job properties", "~Form:",      "Orientation:", "~Portrait", "~Landscape",
                         "~Resolution:",   "~Copies:",    "OK",           "Cancel"};
// Code page 850: \x94 is "o with diaeresis".
constexpr Texts kGerman{"Auftragseigenschaften", "~Format:", "Ausrichtung:", "~Hochformat", "~Querformat",
                        "~Aufl\x94sung:",        "~Kopien:", "OK",           "Abbrechen"};

// Window ids for the four static labels; the fields use the JPID_ ids.
constexpr ULONG kFormLabel = 0x2E11;
constexpr ULONG kOrientationLabel = 0x2E12;
constexpr ULONG kResolutionLabel = 0x2E13;
constexpr ULONG kCopiesLabel = 0x2E14;
// The spin button's upper limit, lowered to the queue's maxCopies when the queue gives one.
constexpr LONG kMostCopies = 999;

// A form as people know it: "A4 (210 x 297 mm)".
std::string formLabel(const plat::print::Form& f)
{
    std::string name = f.name;
    // Where CUPS knows a PPD name for a standard media name, that name is shown. The size is
    // rounded to whole millimetres, so 21590 by 27940 hundredths shows as 216 x 279.
    if (pwg_media_t* pwg = pwgMediaForPWG(f.name.c_str()); pwg && pwg->ppd)
        name = pwg->ppd;
    char size[64];
    std::snprintf(size, sizeof size, " (%.0f x %.0f mm)", f.width / 100.0, f.length / 100.0);
    return name + size;
}

std::string resolutionLabel(const plat::print::Resolution& r)
{
    // 300 by 300 shows as "300 dpi", and 600 by 300 as "600 x 300 dpi".
    return r.x == r.y ? std::to_string(r.x) + " dpi" : std::to_string(r.x) + " x " + std::to_string(r.y) + " dpi";
}

// The state of one dialog: the choices it offers, in list order, and the settings it starts from
// and, on OK, ends with.
struct Dialog {
    HWND hwnd = 0;
    const Texts* texts = nullptr;
    std::vector<plat::print::Form> forms;
    std::vector<plat::print::Resolution> resolutions;
    plat::print::JobSettings settings;
    LONG mostCopies = kMostCopies;

    LONG selection(ULONG id) const
    {
        // The index is read as a signed short, so a negative answer fails the range checks in
        // take.
        return static_cast<SHORT>(
            SHORT1FROMMR(WinSendDlgItemMsg(hwnd, id, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
    }

    // The controls' values into the settings.
    void take()
    {
        const LONG form = selection(JPID_FORM);
        if (form >= 0 && static_cast<size_t>(form) < forms.size())
            settings.form = forms[static_cast<size_t>(form)];
        settings.landscape = WinSendDlgItemMsg(hwnd, JPID_LANDSCAPE, BM_QUERYCHECK, nullptr, nullptr) != nullptr;
        const LONG res = selection(JPID_RESOLUTION);
        if (res >= 0 && static_cast<size_t>(res) < resolutions.size())
            settings.resolution = resolutions[static_cast<size_t>(res)];
        // copies starts as the current setting, so that value stands if the spin button does not
        // fill it. Whatever comes back is kept within 1..mostCopies.
        LONG copies = settings.copies;
        WinSendDlgItemMsg(hwnd, JPID_COPIES, SPBM_QUERYVALUE, &copies, MPFROM2SHORT(0, SPBQ_ALWAYSUPDATE));
        settings.copies = std::clamp<LONG>(copies, 1, mostCopies);
    }
};

MRESULT jobPropsProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // d is null once the pointer has been cleared before the window is destroyed; any messages
    // after that go to the default procedure alone.
    auto* d = static_cast<Dialog*>(WinQueryWindowPtr(hwnd, QWL_USER));
    if (d && msg == WM_COMMAND) {
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            // Values are read before dismissing, while the controls still exist. Cancel reads
            // nothing, so settings keep their starting values.
            d->take();
            WinDismissDlg(hwnd, DID_OK);
            break;
        case DID_CANCEL:
            WinDismissDlg(hwnd, DID_CANCEL);
            break;
        default:
            break;
        }
        // Every WM_COMMAND is answered here, including those from other controls, which are not
        // passed on.
        return nullptr;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

HWND control(HWND box, ULONG classId, const char* text, ULONG style, const RECTL& r, ULONG id)
{
    // The rectangle's corners become a position and a size. The box parents and owns each control,
    // which is placed at the bottom of the z-order.
    return WinCreateWindow(box, WC_ID(classId), text, WS_VISIBLE | style, r.xLeft, r.yBottom, r.xRight - r.xLeft,
                           r.yTop - r.yBottom, box, HWND_BOTTOM, id, nullptr, nullptr);
}

void fill(HWND box, ULONG id, const std::vector<std::string>& items, LONG selected)
{
    for (const std::string& item : items)
        WinSendDlgItemMsg(box, id, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(item.c_str()));
    // A negative selection is clamped to the first item.
    WinSendDlgItemMsg(box, id, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(std::max<LONG>(selected, 0))),
                      MPFROMLONG(TRUE));
}

// Makes, places and fills the controls; false when one cannot be made.
bool build(Dialog& d)
{
    HWND box = d.hwnd;
    const Texts& t = *d.texts;
    // Row height follows the font's text height but is at least 12. With h = 12, a field is 20
    // high and a button 22, so cy = 10 + 4 * 26 + 6 + 22 + 10 = 152.
    const LONG h = std::max<LONG>(plat::look::textExtent(box, "Xg").cy, 12);
    const LONG m = 10, gap = 6, fieldH = h + 8, buttonH = h + 10;
    LONG labelW = 0;
    for (const char* label : {t.form, t.orientation, t.resolution, t.copies})
        labelW = std::max<LONG>(labelW, plat::look::textExtent(box, label).cx + 8);
    LONG buttonW = 80;
    for (const char* text : {t.ok, t.cancel})
        buttonW = std::max<LONG>(buttonW, plat::look::textExtent(box, text).cx + 24);
    const LONG cx = 420;
    const LONG cy = m + 4 * (fieldH + gap) + gap + buttonH + m;
    plat::dialog::placeFrame(box, 0, 0, cx, cy);
    const plat::frame::Insets in = plat::frame::frameInsets(box);
    // Coordinates grow upward from the frame's lower left, so rows are laid out from the top down
    // by lowering top after each one.
    const LONG left = in.left + m, right = in.left + cx - m, fieldLeft = left + labelW;
    LONG top = in.bottom + cy - m;
    bool ok = true;
    // made records whether every control was created, so a single failed creation makes build
    // return false before anything is filled.
    auto made = [&](HWND w) { ok = ok && w != 0; };
    auto label = [&](const char* text, ULONG id) {
        made(control(box, WC_STATIC, text, SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC,
                     RECTL{left, top - fieldH, fieldLeft, top}, id));
    };

    label(t.form, kFormLabel);
    // A drop-down list's rectangle reaches 8 text lines below its field, leaving room for the
    // opened list.
    made(control(box, WC_COMBOBOX, "", WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST,
                 RECTL{fieldLeft, top - fieldH - 8 * h, right, top}, JPID_FORM));
    top -= fieldH + gap;
    label(t.orientation, kOrientationLabel);
    const LONG half = (right - fieldLeft) / 2;
    // WS_GROUP on Portrait starts the radio group, and Landscape, without it, joins that group, so
    // the two exclude each other.
    made(control(box, WC_BUTTON, t.portrait, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON,
                 RECTL{fieldLeft, top - fieldH, fieldLeft + half, top}, JPID_PORTRAIT));
    made(control(box, WC_BUTTON, t.landscape, BS_AUTORADIOBUTTON, RECTL{fieldLeft + half, top - fieldH, right, top},
                 JPID_LANDSCAPE));
    top -= fieldH + gap;
    label(t.resolution, kResolutionLabel);
    made(control(box, WC_COMBOBOX, "", WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST,
                 RECTL{fieldLeft, top - fieldH - 6 * h, right, top}, JPID_RESOLUTION));
    top -= fieldH + gap;
    label(t.copies, kCopiesLabel);
    made(control(box, WC_SPINBUTTON, "", WS_TABSTOP | WS_GROUP | SPBS_MASTER | SPBS_NUMERICONLY | SPBS_JUSTRIGHT,
                 RECTL{fieldLeft, top - fieldH, fieldLeft + 90, top}, JPID_COPIES));
    const LONG by = in.bottom + m;
    made(WinCreateWindow(box, WC_ID(WC_BUTTON), t.ok, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT,
                         left, by, buttonW, buttonH, box, HWND_BOTTOM, DID_OK, nullptr, nullptr));
    made(WinCreateWindow(box, WC_ID(WC_BUTTON), t.cancel, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, left + buttonW + gap,
                         by, buttonW, buttonH, box, HWND_BOTTOM, DID_CANCEL, nullptr, nullptr));
    if (!ok)
        return false;

    std::vector<std::string> items;
    LONG selected = 0;
    // The form is selected by name. If the settings' form is not among those listed, the first
    // item is shown.
    for (size_t i = 0; i < d.forms.size(); ++i) {
        items.push_back(formLabel(d.forms[i]));
        if (d.forms[i].name == d.settings.form.name)
            selected = static_cast<LONG>(i);
    }
    fill(box, JPID_FORM, items, selected);
    items.clear();
    selected = 0;
    for (size_t i = 0; i < d.resolutions.size(); ++i) {
        items.push_back(resolutionLabel(d.resolutions[i]));
        if (d.resolutions[i].x == d.settings.resolution.x && d.resolutions[i].y == d.settings.resolution.y)
            selected = static_cast<LONG>(i);
    }
    fill(box, JPID_RESOLUTION, items, selected);
    WinSendDlgItemMsg(box, d.settings.landscape ? JPID_LANDSCAPE : JPID_PORTRAIT, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    // The limits are set before the value, and the starting copies are clamped to the same range,
    // so the value always fits.
    WinSendDlgItemMsg(box, JPID_COPIES, SPBM_SETLIMITS, MPFROMLONG(static_cast<ULONG>(d.mostCopies)), MPFROMLONG(1));
    WinSendDlgItemMsg(box, JPID_COPIES, SPBM_SETCURRENTVALUE,
                      MPFROMLONG(static_cast<ULONG>(std::clamp<LONG>(d.settings.copies, 1, d.mostCopies))), nullptr);
    return true;
}

} // namespace

LONG DevPostDeviceModes(HAB /*hab*/, PDRIVDATA pdrivDriverData, PCSZ pszDriverName, PCSZ /*pszDeviceName*/,
                        PCSZ pszName, ULONG flOptions)
{
    using namespace plat::print;
    // Only this layer's driver is served, and the queue name must end within CCHMAXDEVICENAME
    // bytes.
    if (!pszDriverName || std::strcmp(pszDriverName, kDriver) != 0 || !pszName ||
        strnlen(pszName, CCHMAXDEVICENAME) >= CCHMAXDEVICENAME)
        return DPDM_ERROR;
    // Without a record, the caller is asking for the record's size.
    if (!pdrivDriverData)
        return sizeof(JOBPROPS);
    if (pdrivDriverData->cb < static_cast<LONG>(sizeof(JOBPROPS)) ||
        (flOptions != DPDM_POSTJOBPROP && flOptions != DPDM_CHANGEPROP && flOptions != DPDM_QUERYJOBPROP))
        return DPDM_ERROR;
    Capabilities caps;
    if (!queryCapabilities(pszName, caps))
        return DPDM_ERROR;
    JOBPROPS props;
    const bool ours = readJobProperties(pdrivDriverData, props);
    // readJobProperties has left the empty record in props; only the device name is taken from the
    // queue's own default record.
    if (!ours) {
        // A record of another driver: the device name of the queue's.
        for (const Destination& dest : listDestinations())
            if (dest.name == pszName)
                std::memcpy(props.szDeviceName, defaultJobProperties(dest).szDeviceName, sizeof props.szDeviceName);
    }
    Dialog d;
    d.settings = resolveSettings(props, caps);
    // The caller's cb is kept and the version is set. cb was checked to be at least
    // sizeof(JOBPROPS), so the copy stays inside the caller's record.
    auto writeBack = [&] {
        JOBPROPS out = props;
        storeSettings(d.settings, out);
        out.cb = pdrivDriverData->cb;
        out.lVersion = JOBPROPS_VERSION;
        std::memcpy(pdrivDriverData, &out, sizeof out);
    };
    // A query returns the settings the record comes to on this queue, without showing anything.
    if (flOptions == DPDM_QUERYJOBPROP) {
        writeBack();
        return DEV_OK;
    }
    // The modal dialog needs a message queue on the calling thread.
    if (!WinQueryQueueOfThread())
        return DPDM_ERROR;
    d.forms = formsOf(caps);
    d.resolutions = caps.resolutions.empty()
                        ? std::vector<Resolution>{Resolution{300, 300}, Resolution{600, 600}}
                        : caps.resolutions;
    // A resolution the queue does not list is put first in the list, so the dialog can show it as
    // selected.
    if (std::none_of(d.resolutions.begin(), d.resolutions.end(), [&](const Resolution& r) {
            return r.x == d.settings.resolution.x && r.y == d.settings.resolution.y;
        }))
        d.resolutions.insert(d.resolutions.begin(), d.settings.resolution);
    if (caps.maxCopies > 0)
        d.mostCopies = std::min<LONG>(caps.maxCopies, kMostCopies);
    d.texts = WinQueryFileDlgLanguage() == FDLANG_GERMAN ? &kGerman : &kEnglish;
    const std::string title = std::string(d.texts->title) + " - " + pszName;
    d.hwnd = plat::dialog::createFrame(HWND_DESKTOP, 0, title.c_str(), 0, FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
                                       0, JPID_DIALOG, nullptr);
    if (!d.hwnd || !build(d)) {
        if (d.hwnd)
            WinDestroyWindow(d.hwnd);
        return DPDM_ERROR;
    }
    SWP swp{};
    WinQueryWindowPos(d.hwnd, &swp);
    const POINTL at = plat::dialog::centreOn(0, swp.cx, swp.cy);
    WinSetWindowPos(d.hwnd, HWND_TOP, at.x, at.y, 0, 0, SWP_MOVE | SWP_ZORDER);
    // The pointer is stored before subclassing, so the procedure finds d from its first message.
    WinSetWindowPtr(d.hwnd, QWL_USER, &d);
    WinSubclassWindow(d.hwnd, jobPropsProc);
    if (plat::frame::State* st = plat::frame::stateOf(d.hwnd))
        st->dialogFocus = WinWindowFromID(d.hwnd, JPID_FORM);
    const ULONG result = WinProcessDlg(d.hwnd);
    // The window may already be gone when WinProcessDlg returns. If it is still there, the pointer
    // to the stack-held d is cleared before the window is destroyed.
    if (WinIsWindow(0, d.hwnd)) {
        WinSetWindowPtr(d.hwnd, QWL_USER, nullptr);
        WinDestroyWindow(d.hwnd);
    }
    if (result != DID_OK)
        return DPDM_CANCELLED;
    writeBack();
    return DEV_OK;
}
