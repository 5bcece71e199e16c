#pragma once
// The help topic of every window of the program that has no Help button of
// its own: one table, given to F1 (HelpKey.h) by RegisterAppLibrary.

void RegisterWindowHelpTopics();
