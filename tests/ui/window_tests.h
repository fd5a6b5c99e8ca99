// The window test classes, run one after another by main.cpp.
#pragma once

int RunWindowTests(int argc, char** argv);
int RunScreenshots(int argc, char** argv);
