#include "encoder/plan.h"
