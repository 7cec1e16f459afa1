#pragma once
// Slash switches of the tools' command lines (" /d400000 /m3.0"). A switch is a
// "/" at the start of the text or after a blank, followed by its letter; letters
// match without regard to case, so the shell writes " /o" and asks for 'O'.
#include <string>

bool GetSwitch(const std::string &text, char letter);
// The signed decimal value after the switch ("/l-1" gives -1); 0 when the switch
// carries no digits; fallback when the switch is absent.
int GetSwitchNum(const std::string &text, char letter, int fallback);
// Copies the value after the switch (up to the next blank, at most 255
// characters) into out, else fallback; removes the switch, its value and the
// blank in front of it from text.
void GetSwitchStr(std::string *text, char letter, std::string *out, const char *fallback);
// num / den equals the value after the switch, a whole number or a decimal
// fraction ("2.5" gives 25 / 10); else the defaults.
void GetSwitchFractional(const std::string &text, char letter, int *num, int *den, int fallbackNum, int fallbackDen);
