// The Coding and Add LCS tab tests, run by main.cpp after the window tests.
#pragma once

int RunCodingTabTests(int argc, char** argv);
