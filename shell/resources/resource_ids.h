#ifndef OZMVIDEO_RESOURCE_IDS_H
#define OZMVIDEO_RESOURCE_IDS_H
/* Control ids of the ToolPanel, read by both the resource compiler and C++,
   hence plain macros. */
#define IDG_TOOLS 200
#define IDB_QUARV 149
#define IDB_DROV 150
#define IDB_HELP 151
#define IDB_FAQS 152
#define IDB_BATCH 153
#define IDB_FILE_INFO 154
#define IDB_CONVERT 155
#define IDB_LIST_FILES 156
#define IDB_MIX_IN_SOUND 157
#define IDB_SYSTEM_INFO 158
#define IDB_ADVANCED_PLAY 159
#define IDB_ANALYZE 160
#define IDB_NEW_VERSION 161
#define IDB_ABOUT_ALSO 100
#define IDB_ABOUT 101
#endif
