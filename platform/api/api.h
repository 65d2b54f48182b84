// The whole platform API.
#pragma once

#include "platform/api/base.h"
#include "platform/api/dos.h"
#include "platform/api/dosipc.h"
#include "platform/api/dosproc.h"
#include "platform/api/win.h"
#include "platform/api/ctl.h"
#include "platform/api/gpi.h"
#include "platform/api/picture.h"
#include "platform/api/shell.h"
#include "platform/api/dosfile.h"
#include "platform/api/profile.h"
#include "platform/api/filedlg.h"
#include "platform/api/clipboard.h"
#include "platform/api/drag.h"
#include "platform/api/track.h"
