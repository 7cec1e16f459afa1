/*
 * Joins a fixed table of description and pattern pairs into the single text the open-file dialog
 * takes as its filter. Each part is followed by a NUL, and one more NUL closes the list. The
 * result holds embedded NULs, so it must be handed on by pointer through c_str or data. Copying it
 * as a C string would stop after the first description.
 */
#include "shell/main/media_filters.h"

namespace {

struct MediaFilter {
    const char *description;
    const char *pattern;
};

// The order counts: the first pair is filter entry 1, which the main dialog selects at start.
const MediaFilter kMediaFilters[] = {
    {"All media files (*.qvx;*.drl;*.wav;*.avi;*.mov;*.qt*;*.lst;*.flc;*.fli;*.bmp;*.gif;*.psd;*.tga;*.pcx;*.tif*;"
     "*.sgi;*.png;*.pic*;*.jpg;*.jpeg;*.mp4;*.dv*;*.mpg;*.mpeg;*.wmv;*.wma;*.asf;*.mjpg;*.mjpeg;*.aiff;*.au;*.rla;"
     "*.swf;*.mp3;*.raw)",
     "*.qvx;*.drl;*.wav;*.mp3;*.avi;*.mov;*.qt*;*.flc;*.fli;*.bmp;*.gif;*.psd;*.tga;*.pcx;*.tif*;*.lst;*.list;*.sgi;"
     "*.png;*.pic*;*.jpg;*.jpeg;*.mp4;*.dv*;*.mpg;*.mpeg;*.wmv;*.wma;*.asf;*.mjpg;*.mjpeg;*.aiff;*.au;*.rla;*.swf;"
     "*.exe;*.scr;*.avs;*.olst;*.raw;"},
    {"All graphics files (*.qvx;*.drl;*.avi;*.mov;*.qt*;*.lst;*.flc;*.fli;*.bmp;*.gif;*.psd;*.tga;*.pcx;*.tif*;"
     "*.sgi;*.png;*.pic*;*.jpg;*.jpeg;*.mp4;*.dv*;*.mpg;*.mpeg;*.wmv;*.asf;*.mjpg;*.mjpeg;*.rla;*.swf)",
     "*.qvx;*.drl;*.avi;*.mov;*.qt*;*.flc;*.fli;*.bmp;*.gif;*.psd;*.tga;*.pcx;*.tif*;*.sgi;*.png;*.lst;*.list;"
     "*.pic*;*.jpg;*.jpeg;*.mp4;*.dv*;*.mpg;*.mpeg;*.wmv;*.asf;*.mjpg;*.mjpeg;*.rla;*.swf;*.exe;*.scr;"},
    {"All sound files (*.qvx;*.drl;*.wav;*.mp3;*.avi;*.mov;*.qt*;*.mpg;*.mpeg;*.wma;*.wmv;*.asf;*.mjpg;*.mjpeg;"
     "*.aiff;*.au;*.lst;*.mp4;*.dv*;*.raw)",
     "*.qvx;*.drl;*.wav;*.mp3;*.avi;*.mov;*.qt*;*.mpg;*.mpeg;*.wma;*.wmv;*.asf;*.mjpg;*.mjpeg;*.aiff;*.au;*.lst;"
     "*.list;*.mp4;*.dv*;*.raw;*.exe;*.scr"},
    {"Quarv files (*.qvx)", "*.qvx;*.exe;*.scr"},
    {"Drovel files (*.drl)", "*.drl;*.exe"},
    {"All files (*.*)", "*.*"},
};

}  // namespace

std::string MediaFilterList() {
    std::string list;
    for (const MediaFilter &f : kMediaFilters) {
        list += f.description;
        list += '\0';
        list += f.pattern;
        list += '\0';
    }
    // With "All files (*.*)" and "*.*" as the last pair, the text ends "*.*\0\0".
    return list + '\0';
}
