// What only the system can tell SystemText: memory and the toolkit's folder
// (that of the running program). One implementation per system.
#pragma once

#include "tools/ozmsiw/system_text.h"

SystemFacts ReadSystemFacts();
