// qvxdec: decodes a Quarv file to a Y4M stream (alpha to a second one) or to
// numbered BMP pictures, and its audio tracks to one WAV file each.
#include "tools/qvxdec/qvxdec_tool.h"

int main(int argc, char **argv) { return QvxdecToolMain(argc, argv); }
