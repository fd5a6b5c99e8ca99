// The windows on small and scaled screens, and the main window's position kept across starts.
#pragma once

int RunScreenFitTests(int argc, char** argv);
