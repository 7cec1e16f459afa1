#ifndef OZMVIDEO_LIST_EDITOR_IDS_H
#define OZMVIDEO_LIST_EDITOR_IDS_H
/* Control ids of the list-file editor "LISTFILE", read by both the resource
   compiler and C++, hence plain macros. */
#define IDL_LIST_CONTENTS 300
#define IDE_LIST_START 500
#define IDE_LIST_END 501
#define IDE_LIST_LOOPS 502
#define IDB_LIST_CLOSE 1
#define IDB_LIST_SAVE_AS 600
#define IDB_LIST_HELP 601
#define IDB_LIST_ADD 602
#define IDB_LIST_REMOVE 603
#define IDB_LIST_DUPLICATE 604
#define IDB_LIST_MOVE_UP 605
#define IDB_LIST_MOVE_DOWN 606
#endif
