#ifndef OZMVIDEO_OPTIONS_IDS_H
#define OZMVIDEO_OPTIONS_IDS_H
/* Controls that every options dialog shares, read by both the resource
   compiler and C++, hence plain macros. Ids 500 to 599 are options; 1 starts
   and 2 cancels (the system's IDOK and IDCANCEL). */
#define IDB_START 1
#define IDB_CANCEL 2
#define IDB_DEFAULTS 600
#define IDB_HELP_PAGE 601
#define IDB_FAQ_PAGE 602
#define IDB_SEND_BATCH 620
#define IDG_OUTPUT_INFO 1500

/* The picture filters of the compressor and the converter, same ids in both. */
#define IDB_SCALING_TYPE 575
#define IDE_CONTRAST 583
#define IDE_SMOOTH 585
#define IDE_BLACK_CLAMP 587
#define IDO_EVEN_LINES 589
#define IDO_ODD_LINES 590
#define IDX_BLENDED 591
#define IDE_BRIGHTNESS 593
#define IDE_GAMMA 595
#define IDX_DENOISE 599
#endif
