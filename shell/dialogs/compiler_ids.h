/*
 * Control identifiers of the compiler dialog, guarded against double inclusion; IDG_EXE_OUTPUT is
 * the group whose caption batch mode rewrites, and IDO_EXE_WIN32 to IDO_EXE_DOS follow kTargets'
 * order.
 */
#ifndef OZMVIDEO_COMPILER_IDS_H
#define OZMVIDEO_COMPILER_IDS_H
/* Controls of the video-to-executable compiler "OZM2EXE". */
#include "shell/dialogs/options_ids.h"

#define IDI_EXE_QUARV 100
#define IDI_EXE_DROVEL 101
#define IDE_EXE_INPUT 500
#define IDB_EXE_INPUT_BROWSE 501
#define IDE_EXE_OUTPUT 502
#define IDB_EXE_OUTPUT_BROWSE 503
#define IDX_EXE_OVERWRITE 504
#define IDE_EXE_SWITCHES 505
#define IDB_EXE_LIST 506
#define IDO_EXE_WIN32 507
#define IDO_EXE_WIN16 508
#define IDO_EXE_DOS 509
#define IDX_EXE_SCREEN_SAVER 510
#define IDG_EXE_OUTPUT 1502
#endif
