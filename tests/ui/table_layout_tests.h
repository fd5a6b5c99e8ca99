// The Source data tab's file layout: a table run through the window against the command line, the
// layout remembered in the settings file, columns that do not fit refused before anything is written.
#pragma once

int RunTableLayoutTests(int argc, char** argv);
