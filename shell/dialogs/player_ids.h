#ifndef OZMVIDEO_PLAYER_IDS_H
#define OZMVIDEO_PLAYER_IDS_H
/* Controls of the player options "QUARVPLAY" and "DRLPLAY". The two share
   most ids; the Drovel-only ones carry DPLAY. The player's buttons differ from
   the other options dialogs: 601 makes an executable, 602 and 603 are help. */
#include "shell/dialogs/options_ids.h"

#define IDX_PLAY_LOOP 500
#define IDE_PLAY_LOOP 501
#define IDX_PLAY_RATE 502
#define IDE_PLAY_RATE 503
#define IDX_PLAY_SUMMARY 504
#define IDX_PLAY_STATISTICS 505
#define IDX_PLAY_NO_SKIP 506
#define IDX_PLAY_NO_PAUSE 507
#define IDX_PLAY_CLEAR_OUTSIDE 508
#define IDC_PLAY_FULL_SCREEN 509
#define IDC_PLAY_DEPTH 510
#define IDC_PLAY_BLIT 511
#define IDE_PLAY_TRACK 512
#define IDX_PLAY_WAVEOUT 513
#define IDX_PLAY_PRELOAD 514
#define IDX_PLAY_NO_THREADS 515
#define IDE_PLAY_READ_AHEAD 516
#define IDX_PLAY_NO_FILL 517
#define IDE_PLAY_READ_SPEED 518
#define IDE_PLAY_LEFT 519
#define IDE_PLAY_TOP 520
#define IDE_PLAY_WIDTH 521
#define IDE_PLAY_HEIGHT 522
#define IDX_PLAY_HIDE_CURSOR 523
#define IDC_PLAY_PLANES 524
#define IDO_PLAY_FRAMED 526
#define IDO_PLAY_THICK_BORDER 527
#define IDO_PLAY_NO_BORDER 528
#define IDX_PLAY_PAUSE_KEY 529
#define IDX_PLAY_SKIP_KEY 530
#define IDX_PLAY_CANCEL_KEY 531
#define IDC_PLAY_SCALING 537
#define IDX_PLAY_ON_TOP 576
#define IDB_PLAY_MAKE_EXE 601
#define IDB_PLAY_HELP 602
#define IDB_PLAY_FAQ 603
#define IDB_PLAY_QUICK 604

/* Drovel player only; 509, 511 and 537 hold other items there, 510 is a
   check box and 505, 513 and 517 carry other labels. */
#define IDX_DPLAY_NO_ACCELERATION 510
#define IDC_DPLAY_PALETTE 532
#define IDC_DPLAY_ZOOM 533
#define IDO_DPLAY_THIN_BORDER 534
#define IDX_DPLAY_SOUND_ONLY 535
#endif
