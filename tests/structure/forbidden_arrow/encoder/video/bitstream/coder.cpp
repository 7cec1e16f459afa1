#include "encoder/video/analysis/search.h"
