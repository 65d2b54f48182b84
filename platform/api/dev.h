// Device contexts and printer devices: opening and closing contexts, their
// capabilities, the escapes that run a print job, the forms a printer
// offers and the job properties its driver keeps.
//
// Printer contexts (OD_QUEUED, OD_DIRECT, OD_INFO) stand for a spooler
// queue (platform/api/spooler.h). Their pels are the printable area of the
// current form at the job's resolution, origin at its lower left. Drawn
// pages go to the spooler as PDF; DEVESC_RAWDATA bytes go as they are.
#pragma once

#include "platform/api/base.h"

using HMF = LHANDLE;  // metafile (never produced)

// ---------------------------------------------------------------------------
// Device contexts.
constexpr LONG OD_QUEUED = 2;
constexpr LONG OD_DIRECT = 5;  // output into the file the logical address names
constexpr LONG OD_INFO = 6;    // capabilities and forms only; nothing is printed
constexpr LONG OD_METAFILE = 7;
constexpr LONG OD_MEMORY = 8;

constexpr LONG DEV_ERROR = 0;
constexpr LONG DEV_OK = 1;

// The longest device name, queue name or form name with its terminating
// zero: what the spooler's names may hold.
constexpr ULONG CCHMAXDEVICENAME = 128;
constexpr ULONG CCHMAXFORMNAME = 128;

// Driver data: the job properties a printer driver keeps for a queue. Every
// driver's record begins with this header; cb is the size of the whole
// record.
struct DRIVDATA {
    LONG cb;
    LONG lVersion;
    CHAR szDeviceName[CCHMAXDEVICENAME];
    CHAR abGeneralData[1];
};
using PDRIVDATA = DRIVDATA*;

// Device-open data: an array of string pointers in this order (as many as
// the count passed to DevOpenDC says).
struct DEVOPENSTRUC {
    PSZ pszLogAddress;       // the queue name; for OD_DIRECT the output file
    PSZ pszDriverName;       // the driver part of the queue's driver name
    PDRIVDATA pdriv;         // job properties; null: the queue's defaults
    PSZ pszDataType;         // "PM_Q_STD" or "PM_Q_RAW"; pages are PDF either way
    PSZ pszComment;
    PSZ pszQueueProcName;
    PSZ pszQueueProcParams;  // "COP=n": n copies of the job
    PSZ pszSpoolerParams;
    PSZ pszNetworkParams;
};
using PDEVOPENSTRUC = DEVOPENSTRUC*;
using PDEVOPENDATA = PSZ*;

// Device capabilities (DevQueryCaps).
constexpr LONG CAPS_FAMILY = 0;
constexpr LONG CAPS_IO_CAPS = 1;
constexpr LONG CAPS_TECHNOLOGY = 2;
constexpr LONG CAPS_DRIVER_VERSION = 3;
constexpr LONG CAPS_WIDTH = 4;                  // pels
constexpr LONG CAPS_HEIGHT = 5;                 // pels
constexpr LONG CAPS_WIDTH_IN_CHARS = 6;
constexpr LONG CAPS_HEIGHT_IN_CHARS = 7;
constexpr LONG CAPS_HORIZONTAL_RESOLUTION = 8;  // pels per metre
constexpr LONG CAPS_VERTICAL_RESOLUTION = 9;    // pels per metre
constexpr LONG CAPS_CHAR_WIDTH = 10;
constexpr LONG CAPS_CHAR_HEIGHT = 11;
constexpr LONG CAPS_COLOR_PLANES = 12;
constexpr LONG CAPS_COLOR_BITCOUNT = 13;
constexpr LONG CAPS_COLORS = 14;
constexpr LONG CAPS_COLOR_TABLE_SUPPORT = 15;
constexpr LONG CAPS_ITEM_COUNT = 16;

constexpr LONG CAPS_TECH_RASTER_DISPLAY = 2;
constexpr LONG CAPS_TECH_RASTER_PRINTER = 3;

// Escapes (DevEscape). A job runs from DEVESC_STARTDOC (input: the
// document name, its length without terminator) to DEVESC_ENDDOC or
// DEVESC_ABORTDOC; DEVESC_NEWFRAME ends a page. DEVESC_ENDDOC puts the
// spooler's job id (a LONG) into the output data when there is room.
constexpr LONG DEVESC_ERROR = -1;
constexpr LONG DEVESC_NOTIMPLEMENTED = 0;
constexpr LONG DEVESC_STARTDOC = 8150;
constexpr LONG DEVESC_ENDDOC = 8151;
constexpr LONG DEVESC_ABORTDOC = 8153;
constexpr LONG DEVESC_NEWFRAME = 16300;
constexpr LONG DEVESC_RAWDATA = 16303;

// Hard-copy forms (DevQueryHardcopyCaps). Sizes and clip limits are whole
// millimetres from the form's lower left corner; the clip limits are the
// printable area, rounded inwards.
struct HCINFO {
    CHAR szFormname[CCHMAXFORMNAME];  // the spooler's media name
    LONG cx;            // millimetres
    LONG cy;
    LONG xLeftClip;
    LONG yBottomClip;
    LONG xRightClip;
    LONG yTopClip;
    LONG xPels;         // printable width and height at the context's resolution
    LONG yPels;
    LONG flAttributes;
};
using PHCINFO = HCINFO*;
constexpr LONG HCAPS_CURRENT = 0x0001;
constexpr LONG HCAPS_SELECTABLE = 0x0002;
constexpr LONG DQHC_ERROR = -1;

// Job properties (DevPostDeviceModes).
constexpr ULONG DPDM_POSTJOBPROP = 0;   // the job-properties dialog
constexpr ULONG DPDM_CHANGEPROP = 1;    // the same
constexpr ULONG DPDM_QUERYJOBPROP = 2;  // the queue's defaults into the record, no dialog
constexpr LONG DPDM_ERROR = -1;
constexpr LONG DPDM_NONE = 0;
constexpr LONG DPDM_CANCELLED = 2;      // the user cancelled the dialog; the record is as it was

// The driver data of the layer's printer driver ("CUPS"): the header, then
// the job properties. A record of another size or version is taken as
// empty, so that its fields give the queue's defaults.
constexpr LONG JOBPROPS_VERSION = 0x5A500001;
constexpr LONG JP_PORTRAIT = 0;
constexpr LONG JP_LANDSCAPE = 1;
struct JOBPROPS {
    LONG cb;                             // sizeof(JOBPROPS)
    LONG lVersion;                       // JOBPROPS_VERSION
    CHAR szDeviceName[CCHMAXDEVICENAME];
    CHAR szFormName[CCHMAXFORMNAME];     // the spooler's media name; empty: the queue's default
    LONG lOrientation;                   // JP_PORTRAIT or JP_LANDSCAPE
    LONG lXResolution;                   // dots per inch; 0: the queue's default
    LONG lYResolution;
    LONG lCopies;                        // 1 or more
};
using PJOBPROPS = JOBPROPS*;

// Opens a device context; 0 when it cannot be opened (an unknown queue, a
// missing queue name, a direct context without an output file).
HDC DevOpenDC(HAB hab, LONG lType, PCSZ pszToken, LONG lCount, PDEVOPENDATA pdopData, HDC hdcComp);
// DEV_OK, or DEV_ERROR for an unknown handle. A job still running is
// cancelled: the spooler keeps no page of it.
HMF DevCloseDC(HDC hdc);
BOOL DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray);
// DEV_OK when the escape succeeded; DEVESC_ERROR when it failed (a job the
// spooler refused, an escape out of order); DEVESC_NOTIMPLEMENTED for
// escapes the context does not know.
LONG DevEscape(HDC hdc, LONG lCode, LONG lInCount, PBYTE pbInData, PLONG plOutCount, PBYTE pbOutData);
// lForms 0: the number of forms. Otherwise fills up to lForms records from
// lStartForm and returns how many it filled. DQHC_ERROR for a context that
// is not a printer's.
LONG DevQueryHardcopyCaps(HDC hdc, LONG lStartForm, LONG lForms, PHCINFO phciHcInfo);
// Without driver data: the size of the driver's record (sizeof(JOBPROPS)).
// With it: shows the job-properties dialog for the queue pszName on the
// calling thread (which needs a message queue) and edits a copy of the
// record; OK writes it back and returns DEV_OK, Cancel leaves the record as
// it was and returns DPDM_CANCELLED. DPDM_ERROR for an unknown driver or
// queue, a record smaller than the driver's, or a dialog that cannot run.
LONG DevPostDeviceModes(HAB hab, PDRIVDATA pdrivDriverData, PCSZ pszDriverName, PCSZ pszDeviceName, PCSZ pszName,
                        ULONG flOptions);

// Window ids of the job-properties dialog (values of our own); OK and
// Cancel are DID_OK and DID_CANCEL. Its labels follow the language of the
// file dialog (WinSetFileDlgLanguage).
constexpr ULONG JPID_DIALOG = 0x2E00;
constexpr ULONG JPID_FORM = 0x2E01;        // drop-down list of the queue's forms
constexpr ULONG JPID_PORTRAIT = 0x2E02;    // radio button
constexpr ULONG JPID_LANDSCAPE = 0x2E03;   // radio button
constexpr ULONG JPID_RESOLUTION = 0x2E04;  // drop-down list of resolutions
constexpr ULONG JPID_COPIES = 0x2E05;      // numeric spin button
