/*
 * Defines Answer, which takes no arguments and returns 42.
 */
#include "x.h"
int Answer( ){return 42 ;}
