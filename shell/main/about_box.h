#pragma once
// The About box: product and version texts, then our contact line and credits.
#include <string>

std::string AboutText();
extern const char kAboutCaption[];  // "About Ozm Video Tools..."
