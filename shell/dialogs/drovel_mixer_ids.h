#ifndef OZMVIDEO_DROVEL_MIXER_IDS_H
#define OZMVIDEO_DROVEL_MIXER_IDS_H
/* Controls of the Drovel mixer "DROVMIX": the Quarv mixer's and one more. */
#include "shell/dialogs/mixer_ids.h"

#define IDX_DMIX_QUARV_AUDIO 576
#endif
