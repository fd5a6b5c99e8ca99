// The height groups where orthometric heights cannot be had, and the unit lists of a side.
#pragma once

int RunHeightAndUnitTests(int argc, char** argv);
