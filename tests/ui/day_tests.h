// The window through a working day: file names checked before a run, the keyboard, help.
#pragma once

int RunDayTests(int argc, char** argv);
